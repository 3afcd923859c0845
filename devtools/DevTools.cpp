/*
 * Connects one lazily made debug bar to the app: router buttons and a key open it, and the
 * per-frame calls sample and draw it only while it is open. Install also gives the advert
 * read-outs their query source, passes advert reports to the location page and logs button taps to
 * the user history. The handlers look up scene objects through Main when an event arrives, so they
 * cope with a page that is absent at that moment.
 */
#include "devtools/DevTools.h"

#include <chrono>
#include <string>

#include "commerce/ads/AdFrameworkManager.h"
#include "devtools/adverts/AdDiagnostics.h"
#include "devtools/adverts/AdFrameworkQueries.h"
#include "devtools/menu/DebugMenu.h"
#include "devtools/history/UserHistoryManager.h"
#include "devtools/skin/GUISkinSizeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/UIManager.h"

namespace devtools {

namespace {

using Ventrix::Base::Helpers::cGuiSkin;
using Ventrix::Base::Helpers::GUISkinSizeHelper;

cIMGUIBar* g_bar = nullptr;
cGuiSkin* g_skin = nullptr;
GUISkinSizeHelper* g_skinScaler = nullptr;
// The text scale the GUI itself sets up (engine/gui) for its alerts.
constexpr float kGuiBaseScale = 2.0f;
std::chrono::steady_clock::time_point g_last{};

void Open(eModes mode) {
  cIMGUIBar& bar = Bar();
  // Both tests are needed: a closed bar may still hold the requested mode and has to be opened all
  // the same.
  if (bar.IsOpen() && bar.m_eCurrentMode == mode) return;
  bar.OpenMenuBar(mode);
}

// The frame rate, the console and the history are pages where the scene has them
// (the router toggles those); elsewhere the debug buttons open the bar's window.
void OpenUnlessPage(eModes mode, ePage page) {
  const cUIManager* ui = Main::UIManager.Get();
  // A missing UI manager counts as a missing page, so the window still opens.
  if (!ui || !ui->TryGetPage(page)) Open(mode);
}

// Needs static lifetime, because Install passes its address to SetAdQueries, which keeps the bare
// pointer.
cAdFrameworkPacingQueries g_adQueries;

}  // namespace

cIMGUIBar& Bar() {
  // Made on first use and kept for the process: the bar holds no scene objects.
  if (!g_bar) g_bar = new cIMGUIBar();
  return *g_bar;
}

void Install() {
  cButtonActions::Register(eButton::SHOW_DEBUG_INFO,
                           [](cButton*) { OpenUnlessPage(eModes::FPS_Graph, ePage::FRAMERATE_OVERLAY_SCREEN); });
  cButtonActions::Register(eButton::SHOW_DEBUG_VISUALISERS, [](cButton*) { Open(eModes::FPS_Graph); });
  cButtonActions::Register(eButton::SHOW_DEBUG_CONSOLE,
                           [](cButton*) { OpenUnlessPage(eModes::Console, ePage::DEBUG_CONSOLE_SCREEN); });
  cButtonActions::Register(eButton::SHOW_DEBUG_HISTORY,
                           [](cButton*) { OpenUnlessPage(eModes::History, ePage::DEBUG_USER_HISTORY_SCREEN); });
  SetAdQueries(&g_adQueries);
  Main::DebugHandler = [](eng::Object& obj, const std::type_info& type, bool all) {
    cDebugMenu::AddDebugClass(type, obj, all);
  };
  cButtonActions::Register(eButton::DEBUG_AD_LOCATIONS_TOGGLE, [](cButton*) {
    if (cDebugAdLocationScreen* screen = Main::AdLocationsScreen.Get()) screen->Toggle();
    else eng::Log::Warning("Consider adding the AdLocationScreen to the UIManager");
  });
  // The location page's last request of each side, as the front reports them.
  static eng::EventToken s_reports = 0;
  // The static token keeps a repeated Install from subscribing again, which would deliver each
  // report twice.
  if (s_reports == 0)
    s_reports = AdFrameworkManager::AdvertReported.Subscribe([](const AdFrameworkManager::sAdvertReport& r) {
      cDebugAdLocationScreen* screen = Main::AdLocationsScreen.Get();
      if (!screen) return;
      if (r.m_Interstitial) r.m_Shown ? screen->OnShowInterstitial(r.m_Location) : screen->FailedInterstitlial(r.m_Reason);
      else r.m_Shown ? screen->OnShowVideo(r.m_Location) : screen->FailedVideo(r.m_Reason);
    });
  cButtonActions::SetPressObserver([](cButton* button) {
    cUserHistoryManager* history = Main::UserHistoryManager.Get();
    if (!history || !button) return;
    history->LogMenu("Tap " + ButtonName(button->m_Button) + " (" + button->GetGameObject().Name() + ")");
  });
}

bool OnKey(int sdlKey) {
  if (sdlKey != kToggleKey) return false;
  cIMGUIBar& bar = Bar();
  if (bar.IsOpen()) bar.HideMenuBar();
  else bar.OpenMenuBar(bar.m_eCurrentMode == eModes::Hide ? eModes::FPS_Graph : bar.m_eCurrentMode);
  return true;
}

void Tick() {
  const auto now = std::chrono::steady_clock::now();
  // A zero time point means there was no earlier call, so the first step is 0 s instead of the
  // whole clock reading.
  const float real = g_last.time_since_epoch().count() ? std::chrono::duration<float>(now - g_last).count() : 0.0f;
  // Stored before the open test, so time spent closed does not reach the bar as one long step when
  // it opens.
  g_last = now;
  if (!g_bar || !g_bar->IsOpen()) return;
  // The second value is game time: at a time scale of 0.5, 0.016 s of real time gives 0.008 s.
  g_bar->Tick(real, real * eng::Time::TimeScale());
}

void OnGui() {
  if (!g_bar || !g_bar->IsOpen()) return;
  if (!g_skinScaler) {
    g_skin = new cGuiSkin(cGuiSkin::MakeDefault());
    g_skinScaler = new GUISkinSizeHelper(g_skin);
  }
  g_skinScaler->OnGUI();
  g_skinScaler->Update(int(cIMGUIBar::ScreenWidth()), int(cIMGUIBar::ScreenHeight()));
  // Read after Update has taken in the current screen size. The result is relative to the GUI's
  // base scale, so a helper scale of 3 gives a font scale of 1.5.
  g_bar->m_fFontScale = g_skinScaler->Scale() / kGuiBaseScale;
  g_bar->OnGUI();
}

}  // namespace devtools
