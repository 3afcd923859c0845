#pragma once
// cSlider: the game's slider. It follows only a drag whose press began on it,
// and a press on another control (a button, toggle, scroll bar or another
// slider) cancels its drag at once, so two fingers never move two controls.
//
// A GRAPHICS_QUALITY slider shows the quality in force (0 low, 1 medium, 2 high)
// each time it is enabled; what it is moved to is applied by the settings page.

#include "engine/canvas/Selectable.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/UIManagerSelectable.h"

class cSlider : public eng::Slider, public IUIManagerSelectable {
 public:
  enum class eSlider { NOT_SET = 0, GRAPHICS_QUALITY = 1, COUNT = 2 };

  // ---- editor-set
  eSlider m_Slider = eSlider::NOT_SET;
  bool m_CancelOtherSliders = true;
  bool m_CancelledByOtherSliders = true;
  bool m_bAccessSliderGlobally = false;  // the page lists it by id

  // ---- run time
  bool hasPointerDown = false;

  void CancellingSelectablePressed(IUIManagerSelectable* selectable) override;
  void SliderValueChanged(float) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;

  template <class V> void Describe(V& v) {
    eng::Slider::Describe(v);
    v("m_Slider", m_Slider);
    v("m_CancelOtherSliders", m_CancelOtherSliders);
    v("m_CancelledByOtherSliders", m_CancelledByOtherSliders);
    v("m_bAccessSliderGlobally", m_bAccessSliderGlobally);
  }

 private:
  eng::EventToken m_OwnListener = 0;
};

ENG_ENUM_NAMES(cSlider::eSlider, {{cSlider::eSlider::NOT_SET, "NOT_SET"},
                                  {cSlider::eSlider::GRAPHICS_QUALITY, "GRAPHICS_QUALITY"},
                                  {cSlider::eSlider::COUNT, "COUNT"}});
