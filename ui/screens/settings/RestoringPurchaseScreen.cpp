/*
 * The button's Press opens the restore page and then calls the store's Request; the answer comes
 * back through the Completed event, which the page subscribes to in OnAwake. One timer serves both
 * phases of the page, with m_bComplete telling Update which limit applies, so each change of phase
 * sets it back to zero.
 */
#include "ui/screens/settings/RestoringPurchaseScreen.h"

#include "engine/canvas/Selectable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"
#include "ui/screens/settings/RestoreService.h"

ENG_COMPONENT(cRestoringPurchaseScreen);
ENG_COMPONENT(cRestorePurchasesButton);

eng::Event<bool>& cRestoreService::Completed() {
  static eng::Event<bool> event;
  return event;
}

// Drops the subscribers as well as the request function, so a page that subscribed earlier hears
// no later answer.
void cRestoreService::Reset() {
  Request = nullptr;
  Completed().Clear();
}

namespace {
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// ============================================================== restore page

void cRestoringPurchaseScreen::OnAwake() {
  Main::RestoringPurchaseScreen = this;
  // Zero means not subscribed, which keeps a second OnAwake from handling the answer twice. The
  // handler captures this, so OnDestroy has to remove it.
  if (m_Token == 0) m_Token = cRestoreService::Completed().Subscribe([this](bool ok) { OnRestoreTransactionsFinished(ok); });
}

void cRestoringPurchaseScreen::OnDestroy() {
  cRestoreService::Completed().Unsubscribe(m_Token);
  m_Token = 0;
}

void cRestoringPurchaseScreen::ShowRestore() {
  if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(ePage::RESTORE_IN_PROGRESS_SCREEN);
  m_bComplete = false;
  m_bSucceded = false;
  m_fTimer = 0.0f;
  SetActive(m_RestoringHolder, true);
  SetActive(m_SuccededHolder, false);
  SetActive(m_FailedHolder, false);
}

void cRestoringPurchaseScreen::HideRestore() {
  if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(ePage::RESTORE_IN_PROGRESS_SCREEN);
}

void cRestoringPurchaseScreen::OnRestoreTransactionsFinished(bool success) {
  m_bComplete = true;
  m_bSucceded = success;
  m_fTimer = 0.0f;
  SetActive(m_RestoringHolder, false);
  SetActive(m_SuccededHolder, success);
  SetActive(m_FailedHolder, !success);
}

void cRestoringPurchaseScreen::Update() {
  m_fTimer += eng::Time::UnscaledDeltaTime();
  if (m_bComplete) {
    if (m_fTimer >= kResultShownFor) HideRestore();
  } else if (m_fTimer >= kNoAnswerTimeout) {
    // A missing answer takes the same path as a refusal, which restarts the timer: the failure
    // appears at 5 s and the page goes about 3 s later.
    OnRestoreTransactionsFinished(false);
  }
}

// ============================================================== restore button

void cRestorePurchasesButton::Awake() {
  if (eng::Button* button = GetComponent<eng::Button>()) m_Token = button->onClick.Subscribe([this] { Press(); });
  else eng::Log::Error("cRestorePurchasesButton on " + GetGameObject().Name() + " has no button");
}

void cRestorePurchasesButton::OnDestroy() {
  if (eng::Button* button = GetComponent<eng::Button>()) button->onClick.Unsubscribe(m_Token);
}

void cRestorePurchasesButton::Press() {
  // The page is reset before the store is asked; in the other order, an answer given during the
  // Request call would be wiped by ShowRestore.
  if (cRestoringPurchaseScreen* screen = Main::RestoringPurchaseScreen.Get()) screen->ShowRestore();
  else eng::Log::Warning("Restore purchases pressed without a restore page");
  if (cRestoreService::Request) cRestoreService::Request();
  else eng::Log::Warning("Restore purchases: there is no store to ask; the request will time out");
}
