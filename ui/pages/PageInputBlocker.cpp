/*
 * Stores the blocker flag first, then passes it to the input manager if one exists.
 */
#include "ui/pages/PageInputBlocker.h"

#include "foundation/Main.h"
#include "gameplay/input/InputManager.h"

void cPageInputBlocker::Set(bool active) {
  s_Active = active;
  if (cInputManager* input = Main::InputManager.Get())
    input->SetInputBlockerActive(cInputManager::InputBlocker::GameEventSystem, active);
}
