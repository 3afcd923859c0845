/*
 * Three page scripts that register or poll through the Main globals. The title screen redraws its
 * advert holder on waking, on enabling and whenever ownership changes. The tap script polls input
 * every frame: its delay must run out first, then the tap must pass the open-page, button and
 * screen-edge checks before play starts. The hint screen only switches its two objects on request.
 */
#include "ui/menu/TitleScreen.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "gameplay/input/InputManager.h"
#include "ui/UIHaptics.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"
#include "ui/state/AdvertRemovalLink.h"
#include "ui/state/GameManager.h"

// ================================================================== title

void cTitleScreen::OnAwake() {
  Main::TitleScreen = this;
  eng::Ref<cTitleScreen> self(this);
  // A token of 0 means not subscribed, so waking twice does not subscribe twice. The event is
  // static and can outlive this screen, hence the weak reference in the callback and the
  // unsubscribe in OnDestroy.
  if (!m_NoAdsToken)
    m_NoAdsToken = cAdvertRemovalLink::Changed.Subscribe([self](bool) { if (cTitleScreen* t = self.Get()) t->Refresh(); });
  if (eng::Button* upgrades = m_UpgradesButton.Get(); upgrades && !m_UpgradesToken)
    m_UpgradesToken = upgrades->onClick.Subscribe([] {
      if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(ePage::UPGRADES_SCREEN);
    });
  Refresh();
}

void cTitleScreen::OnEnable() { Refresh(); }

void cTitleScreen::OnDestroy() {
  if (m_NoAdsToken) cAdvertRemovalLink::Changed.Unsubscribe(m_NoAdsToken);
  m_NoAdsToken = 0;
  if (eng::Button* upgrades = m_UpgradesButton.Get(); upgrades && m_UpgradesToken)
    upgrades->onClick.Unsubscribe(m_UpgradesToken);
  m_UpgradesToken = 0;
  // Cleared only if it still points here, so a screen that registered later is not wiped out by
  // the end of an older one.
  if (Main::TitleScreen == this) Main::TitleScreen = nullptr;
}

void cTitleScreen::Refresh() {
  // Hidden while nothing sells advert removal, as well as once it is owned.
  const bool forSale = static_cast<bool>(cAdvertRemovalLink::owned);
  if (eng::GameObject* holder = m_NoAdsHolder.Get()) holder->SetActive(forSale && !cAdvertRemovalLink::Owned());
}

// ================================================================== tap to play

void cTapToPlay::OnEnable() {
  m_fDelayTimer = m_fInputDelayTime;
  m_nPageCount = static_cast<int>(m_Pages.size());
}

void cTapToPlay::Update() {
  const cUIManager* ui = Main::UIManager.Get();
  // InputTriggered comes last because it also counts the delay down: during a page transition the
  // delay stands still.
  if (!ui || ui->IsTransitioning() || !InputTriggered()) return;
  for (ePage page : m_Pages) {
    // The game's title page is TITLE_SCREEN; the generic id stands for it too.
    if (page != ePage::GENERIC_TITLE_SCREEN && page != ePage::TITLE_SCREEN) continue;
    // The level-starting state has no entry of its own: a tap plays as the play button does.
    if (cGameManager* gm = Main::GameManager.Get()) gm->StartState(cGameManager::eState::PLAYING);
    else eng::Log::Warning("cTapToPlay: no app state machine to start a level with");
    break;
  }
}

bool cTapToPlay::InputTriggered() {
  if (m_fDelayTimer > 0.0f) {
    m_fDelayTimer -= eng::Time::UnscaledDeltaTime();
    // The frame in which the delay runs out goes on to read input at once.
    if (m_fDelayTimer > 0.0f) return false;
  }
  const cInputManager* input = Main::InputManager.Get();
  if (!input) return false;
  glm::vec2 position;
  // The start is stored separately because the edge check judges where the touch began, while the
  // buttons are tested against the current position.
  if (input->IsPressed(position, true)) m_InputStart = position;
  if (input->IsPressed(position, false)) return TappedToPlay(position);
  return false;
}

bool cTapToPlay::TappedToPlay(glm::vec2 inputPos) {
  const cUIManager* ui = Main::UIManager.Get();
  if (!ui) return false;
  // With two listed pages up to two may be active, or three while the framerate overlay is on; one
  // more blocks the tap.
  int allowed = m_nPageCount;
  if (ui->TryGetPage(ePage::FRAMERATE_OVERLAY_SCREEN) && ui->IsPageActive(ePage::FRAMERATE_OVERLAY_SCREEN)) ++allowed;
  if (ui->GetActivePageCount() > allowed) return false;  // another page is open over this one

  if (!m_ButtonsCollected) {
    // Set before the search, so the pages are searched, and a missing one logged, only once.
    m_ButtonsCollected = true;
    std::vector<eng::RectTransform*> rects;
    for (ePage page : m_Pages) {
      if (const cPage* p = ui->TryGetPage(page)) p->GetButtonsRectTransforms(rects);
      else eng::Log::Error("Page not found -> " + PageName(page));
    }
    for (eng::RectTransform* r : rects) m_Buttons.emplace_back(r);
    if (m_Buttons.empty()) return true;
  }
  for (const auto& ref : m_Buttons) {
    const eng::RectTransform* rect = ref.Get();
    // Buttons hidden at the moment do not block a tap, though they stay in the list.
    if (rect && rect->GetGameObject().ActiveInHierarchy() && eng::RectangleContainsScreenPoint(*rect, inputPos, nullptr))
      return false;  // the button takes this tap
  }
  const int height = eng::Canvas::ScreenSize().y;
  const int band = EdgeBand(height);
  // At a height of 1920 the band is 120 pixels: touches starting at y 120 to 1799 pass, while 119
  // and 1800 are refused.
  if (m_InputStart.y < static_cast<float>(band) || static_cast<float>(height) - m_InputStart.y <= static_cast<float>(band))
    return false;
  cUIHaptics::Transient(0.5f, 0.5f);
  return true;
}

// ================================================================== first-time hints

void cFTUEScreen::OnAwake() { Main::FTUEScreen = this; }

void cFTUEScreen::OnDestroy() {
  if (Main::FTUEScreen == this) Main::FTUEScreen = nullptr;
}

// Does nothing when the hint object is not set.
void cFTUEScreen::SetTapToStartActive(bool bActive) {
  if (eng::GameObject* hint = m_TapToStart.Get()) hint->SetActive(bActive);
}

void cFTUEScreen::SetTapToRetryActive(bool bActive) {
  if (eng::GameObject* hint = m_TapToRetry.Get()) hint->SetActive(bActive);
}

ENG_COMPONENT(cTitleScreen);
ENG_COMPONENT(cTapToPlay);
ENG_COMPONENT(cFTUEScreen);
