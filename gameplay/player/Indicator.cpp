/*
 * Turns a container so that its marker points at a target, and hides it on arrival. Show stores
 * the target, Update re-aims each frame, and Hide clears both target and state. SetMarkerOffset
 * sets the marker's distance and also the arrival distance.
 */
#include "gameplay/player/Indicator.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelObject.h"

ENG_COMPONENT(cIndicator);

bool cIndicator::LevelShowsMarker() {
  const cLevelManager* lm = Main::LevelManager.Get();
  return lm && lm->CurrentLevelData && lm->CurrentLevelData->m_ShowMarker;
}

void cIndicator::Start() { Hide(); }

void cIndicator::Show(eng::Transform* targetTransform) {
  if (!LevelShowsMarker()) return;
  m_TargetTransform = targetTransform;
  m_Active = true;
  if (eng::Transform* c = m_ContainerTransform.Get()) c->GetGameObject().SetActive(true);
}

void cIndicator::Hide() {
  m_TargetTransform = nullptr;
  m_Active = false;
  if (eng::Transform* c = m_ContainerTransform.Get()) c->GetGameObject().SetActive(false);
}

void cIndicator::SetMarkerOffset(float radius) {
  m_CurrentOffset = radius + kMarkerMargin;
  if (eng::Transform* m = m_MarkerTransform.Get()) m->SetLocalPosition(glm::vec3(0.0f, 0.0f, m_CurrentOffset));
}

void cIndicator::Update() {
  if (!m_Active || !LevelShowsMarker()) return;
  eng::Transform* container = m_ContainerTransform.Get();
  const eng::Transform* target = m_TargetTransform.Get();
  if (!container || !target) {
    // A target that is gone cannot be pointed at.
    if (!target) Hide();
    return;
  }
  const glm::vec3 d = target->Position() - container->Position();
  // Yaw only, measured from +z: a target straight along +x gives atan2(d.x, 0), a quarter turn.
  // Directly above or below there is no heading, so the old rotation stays.
  if (d.x != 0.0f || d.z != 0.0f)
    container->SetRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f)));
  // Height counts here: with a radius of 4 the marker hides within 5.5 m in space.
  if (glm::length(d) <= m_CurrentOffset) Hide();
}
