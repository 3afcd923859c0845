/*
 * Copies the main camera's rotation onto the object in LateUpdate, writing only on a difference;
 * without a camera nothing changes.
 */
#include "gameplay/visual/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"

void cBillboard::LateUpdate() {
  const eng::CameraComponent* camera = eng::CameraComponent::Main();
  if (!camera) return;
  const glm::quat facing = camera->GetTransform().Rotation();
  if (GetTransform().Rotation() != facing) GetTransform().SetRotation(facing);
}

ENG_COMPONENT(cBillboard);
