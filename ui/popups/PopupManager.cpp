/*
 * Fills and frees a single pop-up slot, m_CurrentPopup. TryShowPopup decides whether a request is
 * shown, parked or refused; ShowPopup takes the slot, opens the page and switches the app state.
 * HidePopup undoes those steps and, when asked, feeds one waiting pop-up back through
 * TryShowPopup.
 */
#include "ui/popups/PopupManager.h"

#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/UIManager.h"

void cPopupManager::Awake() { Main::PopupManager = this; }

void cPopupManager::OnDestroy() {
  if (Main::PopupManager == this) Main::PopupManager = nullptr;
}

ePage cPopupManager::PageOf(ePopup popup) {
  switch (popup) {
    case ePopup::NO_AD_POPUP: return ePage::NO_ADVERTS_SCREEN;
    case ePopup::ALLOW_NOTIFICATIONS_SCREEN: return ePage::ALLOW_NOTIFICATIONS_SCREEN;
    // A pop-up without a page, such as OFFER_WALL_GEMS, still occupies the slot and holds the app
    // state.
    default: return ePage::NOT_SET;
  }
}

std::string cPopupManager::Name(ePopup popup) {
  for (const auto& [value, name] : eng::EnumNames<ePopup>::Get())
    if (value == popup) return name;
  return std::to_string(static_cast<int>(popup));
}

bool cPopupManager::TryShowPopup(ePopup popup, bool bQueue, bool bPriority) {
  if (popup == ePopup::NOT_SHOWN || popup == m_CurrentPopup) return false;
  if (IsAnyPopupShown()) {
    if (!bQueue) return false;
    if (!bPriority) {
      m_PopupQueue.push_back(popup);
      return false;
    }
    const ePopup interrupted = m_CurrentPopup;
    m_PopupStack.push_back(interrupted);
    // Hiding first puts the app state back, so ShowPopup saves the real earlier state again rather
    // than SHOWING_POPUP. Passing false keeps a waiting pop-up from taking the slot in between.
    HidePopup(interrupted, false);
  }
  ShowPopup(popup);
  return true;
}

void cPopupManager::ShowPopup(ePopup popup) {
  m_CurrentPopup = popup;
  // Must be read before SetState below, or closing would restore SHOWING_POPUP.
  if (cAppStateLink::HasStateMachine()) m_PreviousState = cAppStateLink::GetState();
  const ePage page = PageOf(popup);
  if (page != ePage::NOT_SET)
    if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(page, false);
  if (cAppStateLink::HasStateMachine()) cAppStateLink::SetState(cAppStateLink::SHOWING_POPUP);
}

void cPopupManager::HidePopup(ePopup popup, bool bProcessQueue) {
  if (popup != ePopup::NOT_SHOWN && popup == m_CurrentPopup) {
    m_CurrentPopup = ePopup::NOT_SHOWN;
    const ePage page = PageOf(popup);
    if (page != ePage::NOT_SET)
      if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(page, false);
    // Only the pop-up that took the state gives it back: a stray hide must not
    // overwrite whatever the app has moved on to.
    if (cAppStateLink::HasStateMachine()) cAppStateLink::SetState(m_PreviousState);
  } else {
    eng::Log::Error("Trying to hide popup " + Name(popup) + ", but it's not being shown! (" + ToString() + ")");
  }
  // A waiting pop-up is only taken when the slot is free; taken while another
  // shows, it would be refused and lost.
  if (!bProcessQueue || IsAnyPopupShown()) return;
  // With A interrupted by B while C is queued, hiding B brings back A, and hiding A then shows C.
  if (!m_PopupStack.empty()) {
    const ePopup next = m_PopupStack.back();
    m_PopupStack.pop_back();
    TryShowPopup(next, false, false);
  } else if (!m_PopupQueue.empty()) {
    const ePopup next = m_PopupQueue.front();
    m_PopupQueue.pop_front();
    TryShowPopup(next, false, false);
  }
}

ENG_COMPONENT(cPopupManager);
