#pragma once
// The rules the game's controls share with its buttons: a control registers with
// the UI manager while it is enabled, so that a press on one control can cancel
// the presses of all the others, and presses are refused while a page moves.

class IUIManagerSelectable;

namespace controls {

// Joins (or leaves) the UI manager's registry when there is a UI manager.
void RegisterSelectable(IUIManagerSelectable* selectable);
void DeregisterSelectable(IUIManagerSelectable* selectable);
// Cancels the press of every registered control but `pressed`.
void CancelOtherSelectables(IUIManagerSelectable* pressed);
// True while any page transitions in or out (false without a UI manager).
bool AnyPageTransitioning();

}  // namespace controls
