#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }
const std::string& Component::Name() const { return m_gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  if (m_gameObject && m_gameObject->m_inWorld) m_gameObject->GetWorld().OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && Alive();
}

std::string Component::TypeName() const { return m_type ? m_type->name : std::string(typeid(*this).name()); }

std::string Component::ToString() const { return (m_gameObject ? m_gameObject->Name() : std::string("?")) + " (" + TypeName() + ")"; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || !Alive()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + (m_gameObject ? m_gameObject->Name() : std::string()) + "' is inactive!");
    return {};
  }
  return m_gameObject->GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle.Valid() && m_gameObject) m_gameObject->GetWorld().Routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() {
  if (m_gameObject) m_gameObject->GetWorld().Routines().StopAll(this);
}

}  // namespace eng
