#include "tests/ui/UiTestRig.h"

#include "engine/render/RenderComponents.h"

namespace uitest {

void ResetStatics() {
  Main::Reset();
  cAppStateLink::Reset();
  cPageInputBlocker::Reset();
  cSafeRegionHelper::ResetStatics();
  VerticalClipping::ResetAll();
  cRunServices::Reset();
  cUIManager::s_NativeResolution = nullptr;
  Ventrix::Base::Runtime::PlatformUtils::ResetStatics();
  eng::MainThread::Clear();
  eng::Time::Reset();
}

eng::CameraComponent* MakeMainCamera(eng::World& world) {
  eng::GameObject* cam = world.CreateGameObject("MainCamera");
  cam->SetTag("MainCamera");
  return cam->AddComponent<eng::CameraComponent>();
}

float FieldOfView(const eng::CameraComponent& camera) { return camera.fieldOfView; }

}  // namespace uitest
