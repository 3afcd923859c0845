/*
 * Keeps the per-class tables behind ComponentCast and carries out what a component asks of its
 * object and world. A lookup that misses in the table runs dynamic_cast and hands the result to
 * RecordCast; after that the same class and id are answered without a lock. Table writers share
 * one mutex. The other methods go through m_gameObject to the world, which runs the routines and
 * hears of enabled changes.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

namespace detail {

namespace {
std::mutex& CastMutex() {
  static std::mutex m;
  return m;
}
std::atomic<int> g_nextLookupId{0};
}  // namespace

int NextLookupId() { return g_nextLookupId.fetch_add(1, std::memory_order_relaxed); }

// The map holds pointers so that the returned address stays valid when it rehashes; entries are
// never removed.
const ComponentClass* ClassOf(const std::type_info& type) {
  std::lock_guard lock(CastMutex());
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  auto& k = classes[std::type_index(type)];
  if (!k) k = std::make_unique<ComponentClass>();
  return k.get();
}

void RecordCast(const Component& c, int id, int32_t offset) {
  // Only an attached component is known to be whole: one asked while its own
  // constructor runs would record what its base classes are.
  auto* k = const_cast<ComponentClass*>(c.m_class.load(std::memory_order_relaxed));
  if (!k) return;
  std::lock_guard lock(CastMutex());
  // Tables are only ever replaced by larger copies and never freed, so a lookup
  // holding an older one (another thread) still reads valid memory; they are a few
  // hundred bytes per component class.
  const CastTable* table = k->table.load(std::memory_order_acquire);
  if (!table || static_cast<uint32_t>(id) >= table->size) {
    auto* grown = new CastTable;
    // Id 70 against a table of 64 gives 141 slots, so the ids that follow seldom force another
    // copy.
    grown->size = std::max<uint32_t>(64, static_cast<uint32_t>(id) * 2 + 1);
    grown->offsets = new std::atomic<int32_t>[grown->size];
    for (uint32_t i = 0; i < grown->size; ++i)
      grown->offsets[i].store(table && i < table->size ? table->offsets[i].load(std::memory_order_relaxed) : CastTable::kUnknown,
                              std::memory_order_relaxed);
    // Published last, with release order: a reader that acquires the new pointer also sees its
    // filled slots.
    k->table.store(grown, std::memory_order_release);
    table = grown;
  }
  table->offsets[id].store(offset, std::memory_order_relaxed);
}

}  // namespace detail

// Needs an attached component, unlike ToString, which copes without an object.
Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }
const std::string& Component::Name() const { return m_gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // The flag has already changed here, so the world sees the new state. Outside a world only the
  // flag is kept.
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
  // Reset even when nothing was stopped, so the caller is not left with a stale handle.
  handle = {};
}

void Component::StopAllRoutines() {
  if (m_gameObject) m_gameObject->GetWorld().Routines().StopAll(this);
}

}  // namespace eng
