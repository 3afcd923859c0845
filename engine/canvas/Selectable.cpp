/*
 * Turns pointer, selection and interactability changes into a tint, and builds a click button, a
 * slider and a scrollbar on top. Handlers record what happened and call Evaluate, which derives
 * one state and starts a transition when it differs from the one shown. Slider and Scrollbar pass
 * value changes through their Set, which limits the value, moves the visuals through anchors and
 * only then raises the event. Their pointer handlers call the base first, so press state and
 * selection are kept even when the control then ignores the input.
 */
#include "engine/canvas/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"

namespace eng {

// ------------------------------------------------------------------ selectable

void Selectable::Awake() {
  if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
  if (on == m_interactable) return;
  m_interactable = on;
  Evaluate();
}

bool Selectable::IsInteractable() const { return m_interactable && GroupsAllowInteraction(GetGameObject()); }

SelectionState Selectable::CurrentState() const {
  // The order of tests is the priority. A press normally selects the control too, so Pressed has
  // to be tested before Selected to be seen.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (!m_pointersDown.empty()) return SelectionState::Pressed;
  if (m_hasSelection) return SelectionState::Selected;
  if (!m_pointersInside.empty()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Evaluate(bool instant) {
  const SelectionState s = IsActiveAndEnabled() ? CurrentState() : SelectionState::Normal;
  // Recorded before the early return; otherwise Update would see a difference and evaluate again
  // each frame.
  m_lastInteractable = IsInteractable();
  if (m_stateShown && s == m_lastState && !instant) return;
  m_lastState = s;
  m_stateShown = true;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (m_transition != Transition::ColourTint) return;
  Graphic* g = m_targetGraphic.Get();
  if (!g) return;
  glm::vec4 c = m_colours.normal;
  switch (state) {
    case SelectionState::Normal: c = m_colours.normal; break;
    case SelectionState::Highlighted: c = m_colours.highlighted; break;
    case SelectionState::Pressed: c = m_colours.pressed; break;
    case SelectionState::Selected: c = m_colours.selected; break;
    case SelectionState::Disabled: c = m_colours.disabled; break;
  }
  // The multiplier scales alpha as well: 2 turns the disabled alpha of 0.5 into 1.
  g->CrossFadeColour(c * m_colours.colourMultiplier, instant ? 0.0f : m_colours.fadeDuration, true, true);
}

void Selectable::ClearPressState() {
  // Hover and selection are kept, so the control falls back to Selected or Highlighted if either
  // still holds.
  m_pointersDown.clear();
  Evaluate(true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  // Only an interactable control takes the selection, but the pointer is recorded either way, so
  // one enabled during a press shows Pressed.
  if (IsInteractable())
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedObject(&GetGameObject());
  if (std::find(m_pointersDown.begin(), m_pointersDown.end(), e.pointerId) == m_pointersDown.end()) m_pointersDown.push_back(e.pointerId);
  Evaluate();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  std::erase(m_pointersDown, e.pointerId);
  Evaluate();
}
void Selectable::OnPointerEnter(PointerEventData& e) {
  if (std::find(m_pointersInside.begin(), m_pointersInside.end(), e.pointerId) == m_pointersInside.end()) m_pointersInside.push_back(e.pointerId);
  Evaluate();
}
void Selectable::OnPointerExit(PointerEventData& e) {
  std::erase(m_pointersInside, e.pointerId);
  Evaluate();
}
void Selectable::OnSelect() { m_hasSelection = true; Evaluate(); }
void Selectable::OnDeselect() { m_hasSelection = false; Evaluate(); }

void Selectable::OnEnable() { Evaluate(true); }
void Selectable::OnDisable() {
  // Drops held pointers so that a press or hover from before does not show when the control is
  // enabled again.
  m_pointersDown.clear();
  m_pointersInside.clear();
  m_hasSelection = false;
  m_stateShown = false;
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
  // A CanvasGroup above may have changed interactability without telling us.
  if (IsInteractable() != m_lastInteractable) Evaluate();
}

// ------------------------------------------------------------------ button

void Button::OnPointerClick(PointerEventData&) {
  // Tested at the click itself, as the button may have been disabled since the press.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

// ------------------------------------------------------------------ slider

void Slider::SetRange(float min, float max) {
  // Accepts the ends in either order, as std::clamp in Set needs min <= max: (10, 0) is stored as
  // 0..10.
  m_min = std::min(min, max);
  m_max = std::max(min, max);
  Set(m_value, true);
}

float Slider::NormalizedValue() const { return m_max == m_min ? 0.0f : (m_value - m_min) / (m_max - m_min); }
void Slider::SetNormalizedValue(float n) { SetValue(m_min + (m_max - m_min) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  v = std::clamp(v, m_min, m_max);
  if (m_wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so dragging a whole-number slider from 3 to 3.3 raises
  // nothing.
  const bool changed = v != m_value;
  m_value = v;
  // Runs even for an unchanged value, because a new range can still move the handle.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(v);
}

void Slider::UpdateVisuals() {
  const int a = Axis();
  const float n = NormalizedValue();
  if (RectTransform* f = m_fillRect.Get()) {
    // The fill spans from the starting end to the value: n = 0.25 gives 0..0.25, or 0.75..1 when
    // reversed.
    glm::vec2 lo(0.0f), hi(1.0f);
    if (Reversed()) lo[a] = 1.0f - n;
    else hi[a] = n;
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = m_handleRect.Get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[a] = hi[a] = Reversed() ? 1.0f - n : n;
    h->SetAnchors(lo, hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e, const CanvasCamera* cam) {
  // The track is the handle's parent, or the fill's parent when there is no handle.
  RectTransform* track = m_handleRect ? dynamic_cast<RectTransform*>(m_handleRect->Parent())
                                      : m_fillRect ? dynamic_cast<RectTransform*>(m_fillRect->Parent()) : nullptr;
  if (!track) return;
  const Rect r = track->GetRect();
  const int a = Axis();
  if (r.size[a] <= 0.0f) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*track, e.position, cam, local)) return;
  // Track from -100 with length 200, pointer at 60 and grab offset 10 give (60 - 10 + 100) / 200 =
  // 0.75.
  float t = std::clamp((local[a] - m_offset[a] - r.min[a]) / r.size[a], 0.0f, 1.0f);
  if (Reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Clears the last grab's offset, which would otherwise shift a press on the bare track.
  m_offset = glm::vec2(0.0f);
  // Grabbing the handle keeps it under the finger instead of jumping to it.
  if (RectTransform* h = m_handleRect.Get(); h && RectangleContainsScreenPoint(*h, e.position, e.PressCamera())) {
    glm::vec2 local;
    if (ScreenPointToLocalPointInRectangle(*h, e.position, e.PressCamera(), local)) m_offset = local - h->GetRect().Center();
  } else {
    UpdateDrag(e, e.PressCamera());
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e, e.PressCamera());
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(m_value, false);
}

// ------------------------------------------------------------------ scrollbar

void Scrollbar::SetSize(float s) {
  m_size = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  // N steps have N - 1 gaps, hence the need for more than one. With 5 steps, 0.6 becomes
  // round(2.4) / 4 = 0.5.
  if (m_steps > 1) v = std::round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
  const bool changed = v != m_value;
  m_value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(v);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = m_handleRect.Get();
  if (!h) return;
  const int a = Axis();
  // The value covers only the travel the handle leaves free: value 0.25 and size 0.2 give
  // 0.2..0.4, or 0.6..0.8 when reversed.
  float lo = m_value * (1.0f - m_size);
  if (Reversed()) lo = 1.0f - lo - m_size;
  glm::vec2 mn(0.0f), mx(1.0f);
  mn[a] = lo;
  mx[a] = lo + m_size;
  h->SetAnchors(mn, mx);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
  RectTransform* h = m_handleRect.Get();
  RectTransform* track = h ? dynamic_cast<RectTransform*>(h->Parent()) : nullptr;
  if (!track) return;
  const int a = Axis();
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*track, e.position, e.PressCamera(), local)) return;
  const Rect r = track->GetRect();
  const float handleLen = r.size[a] * m_size;
  const float room = r.size[a] - handleLen;
  if (room <= 0.0f) return;
  // Finds the handle's low edge from its wanted centre. On a track from 0 to 200 with size 0.2,
  // the handle is 40 long and room is 160, so a pointer at 100 gives (100 - 20) / 160 = 0.5.
  float t = (local[a] - m_offset[a] - r.min[a] - handleLen * 0.5f) / room;
  if (Reversed()) t = 1.0f - t;
  SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  m_pointerDownAndNotDragging = true;
  m_pointerId = e.pointerId;
  m_pointerPosition = e.position;
  m_pointerCanvas = e.pressRaycast.canvas;
  // Stops an earlier loop so that two do not step the bar at once.
  if (m_repeat.Valid()) StopRoutine(m_repeat);
  m_repeat = StartRoutine(ClickRepeat());
}

void Scrollbar::OnPointerUp(PointerEventData& e) {
  Selectable::OnPointerUp(e);
  m_pointerDownAndNotDragging = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // A drag takes over from stepping, so ClickRepeat ends at its next test of this flag.
  m_pointerDownAndNotDragging = false;
  m_offset = glm::vec2(0.0f);
  if (RectTransform* h = m_handleRect.Get(); h && RectangleContainsScreenPoint(*h, e.pressPosition, e.PressCamera())) {
    glm::vec2 local;
    if (ScreenPointToLocalPointInRectangle(*h, e.pressPosition, e.PressCamera(), local)) m_offset = local - h->GetRect().Center();
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}

Routine Scrollbar::ClickRepeat() {
  while (m_pointerDownAndNotDragging && IsInteractable()) {
    // Follows a held pointer as it moves; the last known position serves when the event system has
    // no entry for it.
    if (const EventSystem* es = EventSystem::Current())
      if (const PointerEventData* p = es->Pointer(m_pointerId)) m_pointerPosition = p->position;
    RectTransform* h = m_handleRect.Get();
    if (!h) break;
    const CanvasCamera* cam = m_pointerCanvas ? m_pointerCanvas->EventCamera() : nullptr;
    glm::vec2 local;
    if (!RectangleContainsScreenPoint(*h, m_pointerPosition, cam) && ScreenPointToLocalPointInRectangle(*h, m_pointerPosition, cam, local)) {
      const float along = local[Axis()] - h->GetRect().Center()[Axis()];
      // Reversing the direction flips the sign. The step is in value units, so size 0.2 moves the
      // handle 0.2 * 0.8 = 0.16 of the track, less than its own length.
      const float step = (along < 0.0f) != Reversed() ? -m_size : m_size;
      SetValue(m_value + step);
    }
    // Yields between steps so that pointer events get a chance to clear the flag.
    co_await WaitFrames{1};
  }
  m_repeat = {};
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  // Limits the stored value and places the handle again without telling listeners.
  Set(m_value, false);
}
void Scrollbar::OnDisable() {
  m_pointerDownAndNotDragging = false;
  m_repeat = {};
  Selectable::OnDisable();
}

ENG_COMPONENT(Selectable);
ENG_COMPONENT(Button);
ENG_COMPONENT(Slider);
ENG_COMPONENT(Scrollbar);

}  // namespace eng
