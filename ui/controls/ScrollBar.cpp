/*
 * Lets drags reach the engine's scroll bar only while hasPointerDown is set, which an accepted
 * press does and enabling, disabling or another control's press undoes.
 */
#include "ui/controls/ScrollBar.h"

#include "ui/controls/PressRules.h"

ENG_COMPONENT(cScrollBar);

void cScrollBar::Awake() {
  eng::Scrollbar::Awake();
  m_OwnListener = onValueChanged.Subscribe([this](float value) { ScrollBarValueChanged(value); });
}

void cScrollBar::OnEnable() {
  eng::Scrollbar::OnEnable();
  controls::RegisterSelectable(this);
  hasPointerDown = false;
}

void cScrollBar::OnDisable() {
  eng::Scrollbar::OnDisable();
  controls::DeregisterSelectable(this);
  hasPointerDown = false;
}

void cScrollBar::OnPointerDown(eng::PointerEventData& e) {
  eng::Scrollbar::OnPointerDown(e);
  // The base handler runs first because it decides whether the press counts; a refused press must
  // not cancel the other controls.
  if (CurrentState() != eng::SelectionState::Pressed) return;
  if (m_CancelOtherScrollBars) controls::CancelOtherSelectables(this);
  hasPointerDown = true;
}

void cScrollBar::OnBeginDrag(eng::PointerEventData& e) {
  if (hasPointerDown) eng::Scrollbar::OnBeginDrag(e);
}

void cScrollBar::OnDrag(eng::PointerEventData& e) {
  if (hasPointerDown) eng::Scrollbar::OnDrag(e);
}

void cScrollBar::CancellingSelectablePressed(IUIManagerSelectable*) {
  if (!m_CancelledByOtherScrollBars) return;
  ClearPressState();
  // Further drag events of the same finger are now ignored until a new press.
  hasPointerDown = false;
  StopStepping();
}
