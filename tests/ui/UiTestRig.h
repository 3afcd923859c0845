#pragma once
// A main-scene-like UI for the ui tests: the "UI" canvas (reference 1080 x 1920),
// the UI manager with a draw order of page templates, a main camera, and an
// app-state stand-in bound to the pop-up manager's state slots.

#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "foundation/Main.h"
#include "foundation/platform/PlatformUtils.h"
#include "gameplay/run/RunServices.h"
#include "tests/support/TestSupport.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/Page.h"
#include "ui/pages/PageInputBlocker.h"
#include "ui/pages/UIManager.h"
#include "ui/screenfit/SafeRegionHelper.h"
#include "ui/screenfit/VerticalClipping.h"
#include "tests/support/Globals.h"

// eng::Image names both the canvas image and the render image; this header
// stays clear of the render side so canvas tests can include it.
namespace eng { class CameraComponent; }

namespace uitest {

inline std::string PageTemplate(ePage page) {
  switch (page) {
    case ePage::HUD_SCREEN: return "templates/ui/pages/HUDPage.json";
    case ePage::RESULTS_SCREEN: return "templates/ui/pages/ResultsPage.json";
    case ePage::TRANSITION_SCREEN: return "templates/ui/pages/TransitionPage.json";
    case ePage::NO_ADVERTS_SCREEN: return "templates/ui/pages/NoAdvertsPage.json";
    case ePage::ALLOW_NOTIFICATIONS_SCREEN: return "templates/ui/pages/AllowNotificationsPage.json";
    case ePage::TITLE_SCREEN: return "templates/ui/pages/TitlePage.json";
    case ePage::UPGRADES_SCREEN: return "templates/ui/pages/UpgradesPage.json";
    case ePage::JOYSTICK_SCREEN: return "templates/ui/JoystickPage.json";
    case ePage::PAUSE_SCREEN: return "templates/ui/pages/PausePage.json";
    default: return "";
  }
}

void ResetStatics();
// A camera component on an object tagged "MainCamera".
eng::CameraComponent* MakeMainCamera(eng::World& world);
float FieldOfView(const eng::CameraComponent& camera);

struct UiRig {
  eng::World world;
  eng::GameObject* ui = nullptr;
  eng::CanvasScaler* scaler = nullptr;
  cUIManager* manager = nullptr;
  eng::CameraComponent* camera = nullptr;
  int appState = 10;  // PLAYING
  std::vector<std::pair<std::string, ePage>> reports;

  // draw order: page ids whose template is known; an entry with an empty path
  // stands for a missing template.
  explicit UiRig(std::vector<cUIManager::sPageResource> order, glm::ivec2 screen = {1080, 2400},
                 float matchHeight = 0.0f) {
    ResetStatics();
    eng::Assets::SetRoot(test::AssetsDir());
    eng::Canvas::SetScreenSize(screen);
    camera = MakeMainCamera(world);
    ui = world.CreateGameObjectWith<eng::RectTransform>("UI");
    ui->AddComponent<eng::Canvas>();
    scaler = ui->AddComponent<eng::CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    scaler->SetMatchWidthOrHeight(matchHeight);
    ui->GetComponent<eng::Canvas>()->Refresh();
    manager = world.CreateGameObject("UIManager")->AddComponent<cUIManager>();
    manager->m_PageDrawOrder = std::move(order);
    cAppStateLink::GetState = [this] { return appState; };
    cAppStateLink::SetState = [this](int s) { appState = s; };
    cAppStateLink::PageTransitionInStarted.Subscribe([this](ePage p) { reports.emplace_back("InStarted", p); });
    cAppStateLink::PageTransitionInEnded.Subscribe([this](ePage p) { reports.emplace_back("InEnded", p); });
    cAppStateLink::PageTransitionOutStarted.Subscribe([this](ePage p) { reports.emplace_back("OutStarted", p); });
    cAppStateLink::PageTransitionOutEnded.Subscribe([this](ePage p) { reports.emplace_back("OutEnded", p); });
    Tick();  // Start: the pages are made
  }
  ~UiRig() {
    eng::Canvas::ResetScreenSize();
    test::ResetGlobals();
  }

  static std::vector<cUIManager::sPageResource> Order(std::initializer_list<ePage> pages) {
    std::vector<cUIManager::sPageResource> out;
    for (ePage p : pages) out.push_back({p, PageTemplate(p)});
    return out;
  }

  void Tick(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
  // Ticks until no page transitions (at most `limit` frames); the frames taken.
  int SettleTransitions(int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      if (!manager->IsTransitioning()) return i;
      Tick();
    }
    return limit;
  }
  int Count(const std::string& kind, ePage page) const {
    int n = 0;
    for (const auto& r : reports) n += r.first == kind && r.second == page;
    return n;
  }
};

}  // namespace uitest
