#include "tests/ui/UiTestRig.h"

#include "engine/render/RenderComponents.h"
#include "engine/services/PublisherSdk.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/state/GameManager.h"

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
  cButtonActions::Reset();
  cGameManager::m_Adverts = {};
  cLoadingScreen::ResetStatics();
  eng::services::PublisherSdk::Reset();
}

eng::CameraComponent* MakeMainCamera(eng::World& world) {
  eng::GameObject* cam = world.CreateGameObject("MainCamera");
  cam->SetTag("MainCamera");
  return cam->AddComponent<eng::CameraComponent>();
}

float FieldOfView(const eng::CameraComponent& camera) { return camera.fieldOfView; }

}  // namespace uitest
