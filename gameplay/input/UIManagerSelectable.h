#pragma once
// IUIManagerSelectable: a pressable control that is told when another control
// was pressed, so that presses cancel one another (buttons, sliders, scroll bars,
// toggles, and the touch input manager, whose game presses a UI press cancels).
//
// IUIManagerSelectableRegistry: the page system's set of such controls, as the
// rooms below the UI see it. The UI manager implements it and publishes itself
// with SetCurrent while it lives; controls register while they are enabled.
// It lives here, below the UI room, so that gameplay code can take part in the
// cancelling without reaching up into the UI.

#include <memory>

namespace eng { struct LifeToken; }

class IUIManagerSelectable {
 public:
  virtual ~IUIManagerSelectable() = default;
  // Another control (`selectable`, or null when none is spared) was pressed.
  virtual void CancellingSelectablePressed(IUIManagerSelectable* selectable) = 0;
};

class IUIManagerSelectableRegistry {
 public:
  virtual ~IUIManagerSelectableRegistry() = default;
  virtual void RegisterSelectable(IUIManagerSelectable* selectable) = 0;
  virtual void DeRegisterSelectable(IUIManagerSelectable* selectable) = 0;
  // Calls CancellingSelectablePressed(pressed) on every registered control other
  // than `pressed` (null spares none).
  virtual void CancelOtherSelectables(IUIManagerSelectable* pressed) = 0;

  // The registry in use, or null. A registry that is an engine object reads as
  // null once it is destroyed, even if it forgot to withdraw.
  static IUIManagerSelectableRegistry* Current();
  // Publishes (or, with null, withdraws) the registry.
  static void SetCurrent(IUIManagerSelectableRegistry* registry);
};
