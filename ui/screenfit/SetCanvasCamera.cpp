/*
 * Both Start and LateUpdate give the object's canvas a snapshot of the main camera: its
 * view-projection matrix, the inverse of its world-to-camera matrix and its pixel size. The camera
 * is looked up on each call, so a replaced main camera is picked up by the next LateUpdate.
 */
#include "ui/screenfit/SetCanvasCamera.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "gameplay/camera/CameraManager.h"

eng::CameraComponent* cSetCanvasCamera::MainCamera() {
  const cCameraManager* rig = Main::CameraManager.Get();
  return rig ? rig->m_MainCamera.Get() : nullptr;
}

void cSetCanvasCamera::BindCamera() {
  eng::Canvas* canvas = GetComponent<eng::Canvas>();
  eng::CameraComponent* main = MainCamera();
  if (!canvas || !main) return;
  eng::Camera& cam = main->GetCamera();
  // The canvas keeps a copy, so it is refreshed every frame as the camera moves.
  canvas->SetCamera(eng::CanvasCamera::From(cam.ViewProjection(), glm::inverse(cam.WorldToCamera()),
                                            {cam.PixelWidth(), cam.PixelHeight()}));
}

void cSetCanvasCamera::Start() { BindCamera(); }

void cSetCanvasCamera::LateUpdate() {
  BindCamera();
  if (!m_RotateToCam) return;
  // Copying the direction instead of aiming at the camera's position keeps the canvas square to
  // the view, even off centre.
  if (eng::CameraComponent* main = MainCamera()) GetTransform().SetForward(main->GetTransform().Forward());
}

ENG_COMPONENT(cSetCanvasCamera);
