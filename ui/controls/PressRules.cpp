/*
 * Forwards each call to the UI manager, looked up afresh every time, so controls may call these
 * while none exists, for instance as a scene closes: the call then does nothing.
 */
#include "ui/controls/PressRules.h"

#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

namespace controls {

void RegisterSelectable(IUIManagerSelectable* selectable) {
  if (cUIManager* ui = Main::UIManager.Get()) ui->RegisterSelectable(selectable);
}

void DeregisterSelectable(IUIManagerSelectable* selectable) {
  if (cUIManager* ui = Main::UIManager.Get()) ui->DeRegisterSelectable(selectable);
}

void CancelOtherSelectables(IUIManagerSelectable* pressed) {
  if (cUIManager* ui = Main::UIManager.Get()) ui->CancelOtherSelectables(pressed);
}

bool AnyPageTransitioning() {
  const cUIManager* ui = Main::UIManager.Get();
  return ui && ui->IsTransitioning();
}

}  // namespace controls
