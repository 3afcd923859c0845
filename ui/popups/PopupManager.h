#pragma once
// cPopupManager (Main::PopupManager): at most one pop-up on screen. A pop-up
// owns a page (or none) and, while shown, holds the app state machine in
// SHOWING_POPUP; the state from before the show comes back when it closes.
//
// A request while another pop-up shows is refused, queued (first in, first
// out), or with priority interrupts the current one, which goes on a stack and
// comes back before any queued pop-up once the interrupting one is hidden with
// queue processing (the most recently interrupted first, one per hide).

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/pages/PageId.h"

class cPopupManager : public eng::Component {
 public:
  enum class ePopup { NOT_SHOWN = 0, ALLOW_NOTIFICATIONS_SCREEN = 1, OFFER_WALL_GEMS = 2, NO_AD_POPUP = 3 };

  ePopup m_CurrentPopup = ePopup::NOT_SHOWN;
  // cGameManager::eState to restore when the current pop-up closes.
  int m_PreviousState = 14;  // NONE
  std::deque<ePopup> m_PopupQueue;
  std::vector<ePopup> m_PopupStack;

  // True when the pop-up was shown now.
  bool TryShowPopup(ePopup popup, bool bQueue, bool bPriority);
  void HidePopup(ePopup popup, bool bProcessQueue);
  bool IsAnyPopupShown() const { return m_CurrentPopup != ePopup::NOT_SHOWN; }
  bool IsPopupShown(ePopup popup) const { return popup != ePopup::NOT_SHOWN && m_CurrentPopup == popup; }
  void ShowPopup(ePopup popup);

  // The pop-up's page; NOT_SET for a pop-up without one.
  static ePage PageOf(ePopup popup);
  static std::string Name(ePopup popup);

  void Awake() override;
  void OnDestroy() override;
};

ENG_ENUM_NAMES(cPopupManager::ePopup, {{cPopupManager::ePopup::NOT_SHOWN, "NOT_SHOWN"},
                                       {cPopupManager::ePopup::ALLOW_NOTIFICATIONS_SCREEN, "ALLOW_NOTIFICATIONS_SCREEN"},
                                       {cPopupManager::ePopup::OFFER_WALL_GEMS, "OFFER_WALL_GEMS"},
                                       {cPopupManager::ePopup::NO_AD_POPUP, "NO_AD_POPUP"}});
