/*
 * Adds a press flag to the toolkit slider: OnPointerDown sets it, OnDrag passes movement on while
 * it is set, and a cancelling press, an enable or a disable clears it.
 */
#include "ui/controls/Slider.h"

#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "gameplay/quality/QualityManager.h"
#include "ui/controls/PressRules.h"

ENG_COMPONENT(cSlider);

void cSlider::Awake() {
  eng::Slider::Awake();
  m_OwnListener = onValueChanged.Subscribe([this](float value) { SliderValueChanged(value); });
}

void cSlider::OnEnable() {
  eng::Slider::OnEnable();
  controls::RegisterSelectable(this);
  hasPointerDown = false;
  // The quality's integer value is the slider position; without a quality manager the slider keeps
  // the value it had.
  if (m_Slider == eSlider::GRAPHICS_QUALITY)
    if (const cQualityManager* quality = Main::QualityManager.Get())
      SetValue(static_cast<float>(static_cast<int>(quality->m_CurrentQuality)));
}

void cSlider::OnDisable() {
  eng::Slider::OnDisable();
  controls::DeregisterSelectable(this);
  hasPointerDown = false;
}

void cSlider::OnPointerDown(eng::PointerEventData& e) {
  eng::Slider::OnPointerDown(e);
  // A press the base did not accept neither cancels other controls nor starts a drag.
  if (CurrentState() != eng::SelectionState::Pressed) return;
  if (m_CancelOtherSliders) controls::CancelOtherSelectables(this);
  hasPointerDown = true;
}

void cSlider::OnDrag(eng::PointerEventData& e) {
  if (hasPointerDown) eng::Slider::OnDrag(e);
}

void cSlider::CancellingSelectablePressed(IUIManagerSelectable*) {
  if (!m_CancelledByOtherSliders) return;
  ClearPressState();
  // With the flag cleared, OnDrag ignores the rest of a drag already under way.
  hasPointerDown = false;
}
