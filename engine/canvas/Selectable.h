#pragma once
// Selectable and the controls built on it: Button, Slider, Scrollbar.
//
// A selectable tints its target graphic by state (through the graphic's cross-fade
// colour, in unscaled time, so tints run while the game is paused):
//   Disabled    not interactable (its own flag or a CanvasGroup above it)
//   Pressed     a pointer that went down on it is still down
//   Selected    it is the event system's selection (a press selects it)
//   Highlighted a pointer is over it
//   Normal      otherwise
// Several fingers may press one selectable; it stays pressed until the last lifts.
// Derived controls (the game's buttons, sliders) override the handler methods and
// call the base.

#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class Transition { None = 0, ColourTint = 1 };

struct ColourBlock {
  glm::vec4 normal{1.0f};
  glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colourMultiplier = 1.0f;  // [Limit: 1..5]
  float fadeDuration = 0.1f;      // [Unit: s]
  template <class V> void Describe(V& v) {
    v("normal", normal);
    v("highlighted", highlighted);
    v("pressed", pressed);
    v("selected", selected);
    v("disabled", disabled);
    v("colourMultiplier", colourMultiplier);
    v("fadeDuration", fadeDuration);
  }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  // Its own flag and every CanvasGroup above it.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* g) { m_targetGraphic = g; }
  ColourBlock& Colours() { return m_colours; }
  Transition GetTransition() const { return m_transition; }
  void SetTransition(Transition t) { m_transition = t; }
  bool IsPressed() const { return !m_pointersDown.empty(); }
  // Forgets every press at once (a cancelled control): the state falls back
  // without a pointer-up.
  void ClearPressState();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("interactable", m_interactable);
    v("transition", m_transition);
    v("targetGraphic", m_targetGraphic);
    v("colours", m_colours);
  }

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);
  void Evaluate(bool instant = false);

 private:
  bool m_interactable = true;
  Transition m_transition = Transition::ColourTint;
  Ref<Graphic> m_targetGraphic;
  ColourBlock m_colours;
  std::vector<int> m_pointersDown;
  std::vector<int> m_pointersInside;
  bool m_hasSelection = false;
  SelectionState m_lastState = SelectionState::Normal;
  bool m_lastInteractable = true;
  bool m_stateShown = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Event<float> onValueChanged;

  float Value() const { return m_value; }
  // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged when it changed.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  void SetRange(float min, float max);
  float MinValue() const { return m_min; }
  float MaxValue() const { return m_max; }
  void SetWholeNumbers(bool w) { m_wholeNumbers = w; Set(m_value, false); }
  void SetFillRect(RectTransform* r) { m_fillRect = r; UpdateVisuals(); }
  void SetHandleRect(RectTransform* r) { m_handleRect = r; UpdateVisuals(); }
  void SetDirection(SliderDirection d) { m_direction = d; UpdateVisuals(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnEnable() override;
  void OnFieldsLoaded() override { Set(m_value, false); }

  template <class V> void Describe(V& v) {
    Selectable::Describe(v);
    v("fillRect", m_fillRect);
    v("handleRect", m_handleRect);
    v("direction", m_direction);
    v("minValue", m_min);
    v("maxValue", m_max);
    v("wholeNumbers", m_wholeNumbers);
    v("value", m_value);
  }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e, const CanvasCamera* cam);
  int Axis() const { return m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool Reversed() const { return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom; }

  Ref<RectTransform> m_fillRect, m_handleRect;
  SliderDirection m_direction = SliderDirection::LeftToRight;
  float m_min = 0.0f, m_max = 1.0f;
  bool m_wholeNumbers = false;
  float m_value = 0.0f;
  glm::vec2 m_offset{0.0f};
};

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Event<float> onValueChanged;

  float Value() const { return m_value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The handle's share of the track. [Limit: 0..1]
  float Size() const { return m_size; }
  void SetSize(float s);
  // 0: continuous; otherwise the value snaps to this many steps.
  void SetNumberOfSteps(int n) { m_steps = n; Set(m_value, false); }
  void SetHandleRect(RectTransform* r) { m_handleRect = r; UpdateVisuals(); }
  void SetDirection(SliderDirection d) { m_direction = d; UpdateVisuals(); }
  // While a press outside the handle is held the bar steps towards the pointer,
  // one handle size per frame. StopStepping ends that (a control that was cancelled).
  bool IsSteppingTowardsPointer() const { return m_pointerDownAndNotDragging; }
  void StopStepping() { m_pointerDownAndNotDragging = false; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsLoaded() override { Set(m_value, false); }

  template <class V> void Describe(V& v) {
    Selectable::Describe(v);
    v("handleRect", m_handleRect);
    v("direction", m_direction);
    v("value", m_value);
    v("size", m_size);
    v("numberOfSteps", m_steps);
  }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  Routine ClickRepeat();
  int Axis() const { return m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool Reversed() const { return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom; }

  Ref<RectTransform> m_handleRect;
  SliderDirection m_direction = SliderDirection::LeftToRight;
  float m_value = 0.0f;
  float m_size = 0.2f;
  int m_steps = 0;
  glm::vec2 m_offset{0.0f};
  bool m_pointerDownAndNotDragging = false;
  glm::vec2 m_pointerPosition{0.0f};
  Ref<Canvas> m_pointerCanvas;
  int m_pointerId = -1;
  RoutineHandle m_repeat;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::Transition, {{eng::Transition::None, "None"}, {eng::Transition::ColourTint, "ColourTint"}});
ENG_ENUM_NAMES(eng::SliderDirection, {{eng::SliderDirection::LeftToRight, "LeftToRight"},
                                      {eng::SliderDirection::RightToLeft, "RightToLeft"},
                                      {eng::SliderDirection::BottomToTop, "BottomToTop"},
                                      {eng::SliderDirection::TopToBottom, "TopToBottom"}});
