/*
 * Puts the UI's static state back for each new rig and makes its tagged main camera.
 */
#include "tests/ui/UiTestRig.h"

#include "engine/render/RenderComponents.h"
#include "engine/services/PublisherSdk.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/state/GameManager.h"
#include "tests/support/Globals.h"

namespace uitest {

// The UiRig constructor calls this before it sets the screen size or creates objects, so none of
// its own set-up is wiped.
void ResetStatics() {
  test::ResetGlobals();
  cSafeRegionHelper::ResetStatics();
  VerticalClipping::ResetAll();
  cUIManager::s_NativeResolution = nullptr;
  Ventrix::Base::Runtime::PlatformUtils::ResetStatics();
  eng::MainThread::Clear();
  cGameManager::m_Adverts = {};
  cLoadingScreen::ResetStatics();
}

eng::CameraComponent* MakeMainCamera(eng::World& world) {
  eng::GameObject* cam = world.CreateGameObject("MainCamera");
  cam->SetTag("MainCamera");
  return cam->AddComponent<eng::CameraComponent>();
}

// The header only forward-declares the camera type, so tests read the field through here.
float FieldOfView(const eng::CameraComponent& camera) { return camera.fieldOfView; }

}  // namespace uitest
