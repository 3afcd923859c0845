/*
 * Turns a finger's screen position into a stick input and places the handle to match. Presses and
 * moves go through ProcessDrag, which measures the offset from the background's centre and lets
 * HandleInput limit it; release and cancel zero the result. Those steps share the member input,
 * which stays unsnapped, as snapping is applied only when a component is read. Start must have run
 * before a drag is measured, and derived sticks hook in by overriding the tap calls and
 * HandleInput.
 */
#include "gameplay/joystick/Joystick.h"

#include <cmath>
#include <limits>

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "gameplay/input/InputManager.h"

ENG_COMPONENT(Joystick);

namespace {

// Unsigned angle between two vectors in degrees; 0 when either is too short.
float UnsignedAngle(glm::vec2 a, glm::vec2 b) {
  const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, for which acos would return NaN.
  const float c = glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

}  // namespace

// ------------------------------------------------------------------ reading

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

void Joystick::SetHandleRange(float v) { handleRange = std::fabs(v); }
void Joystick::SetDeadZone(float v) { deadZone = std::fabs(v); }

// With both axes free, the angle from straight up picks one of eight directions. Input (0.3, 0.9)
// lies about 18 degrees from up, so Horizontal gives 0 and Vertical 1; at 45 degrees both give
// their sign, a diagonal.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0.0f) return 0.0f;
  const float sign = value > 0.0f ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  const float angle = UnsignedAngle(input, {0.0f, 1.0f});
  if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
  return value;
}

// ------------------------------------------------------------------ life cycle

void Joystick::Awake() { Main::Joystick = this; }

void Joystick::Start() {
  handleRange = std::fabs(handleRange);
  deadZone = std::fabs(deadZone);
  baseRect = dynamic_cast<eng::RectTransform*>(&GetTransform());
  canvas = GetGameObject().GetComponentInParent<eng::Canvas>();
  if (!canvas) eng::Log::Error("The Joystick is not placed inside a canvas");
  if (!background || !handle)
    eng::Log::Error(ToString() + ": the joystick needs its background and handle; it reports no input");

  // The centre pivot makes the background's position its middle, the point ProcessDrag measures
  // from.
  if (eng::RectTransform* bg = background.Get()) bg->SetPivot({0.5f, 0.5f});
  if (eng::RectTransform* h = handle.Get()) {
    // Anchored to the middle, the handle's anchored position is its offset from the centre, so
    // zero is its rest position.
    h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    h->SetPivot({0.5f, 0.5f});
    h->SetAnchoredPosition({0.0f, 0.0f});
  }
  // Set ahead of ClearInput, so the drag it sends is already measured.
  m_Started = true;
  ClearInput();
}

void Joystick::OnEnable() {
  if (cInputManager* im = Main::InputManager.Get()) im->RegisterInputReceiver(this, true);
}

void Joystick::OnDisable() {
  // Clearing comes first, so ResetInput is called while this receiver is still registered.
  ClearInput();
  if (cInputManager* im = Main::InputManager.Get()) im->RegisterInputReceiver(this, false);
}

// The tap calls are virtual, so a derived stick runs its own press and release too, which leaves a
// floating base hidden. The press at the screen corner may set an input for a moment; the release
// zeroes it.
void Joystick::ClearInput() {
  m_ClearingInput = true;
  ProcessTapDown(0, {0.0f, 0.0f});
  ProcessTapUp(0, {0.0f, 0.0f}, {0.0f, 0.0f});
  m_ClearingInput = false;
  if (cInputManager* im = Main::InputManager.Get()) im->ResetInput();
}

// ------------------------------------------------------------------ taps

void Joystick::ProcessTapDown(int /*touchID*/, glm::vec2 position) {
  lastDragPos = position;
  ProcessDrag(position);
  // Raised after the drag, so a listener already reads this press's Direction.
  if (!m_ClearingInput) OnStartInput.Raise();
}

void Joystick::ProcessTapStay(int /*touchID*/, glm::vec2 position) {
  const glm::vec2 d = position - lastDragPos;
  // A resting finger keeps its last input; the limit is the smallest positive float, so
  // practically every movement passes.
  if (glm::dot(d, d) > std::numeric_limits<float>::denorm_min()) {
    lastDragPos = position;
    ProcessDrag(position);
  }
}

void Joystick::ProcessTapUp(int /*touchID*/, glm::vec2 /*start*/, glm::vec2 /*end*/) {
  input = glm::vec2(0.0f);
  if (eng::RectTransform* h = handle.Get()) h->SetAnchoredPosition({0.0f, 0.0f});
}

void Joystick::ProcessSwipe(int /*touchID*/, glm::vec2 /*start*/, glm::vec2 /*end*/) {}

void Joystick::ProcessTapCancel(int /*touchID*/, glm::vec2 /*end*/) {
  input = glm::vec2(0.0f);
  if (eng::RectTransform* h = handle.Get()) h->SetAnchoredPosition({0.0f, 0.0f});
}

// ------------------------------------------------------------------ drag

const eng::CanvasCamera* Joystick::EventCamera() const {
  const eng::Canvas* c = canvas.Get();
  return c && c->Mode() == eng::RenderMode::ScreenSpaceCamera ? c->EventCamera() : nullptr;
}

void Joystick::ProcessDrag(glm::vec2 dragPosition) {
  cam = EventCamera();
  eng::RectTransform* bg = background.Get();
  // Before Start (a page that is switched off as it is built) or without a
  // background there is nothing to measure against.
  if (!m_Started || !bg) {
    input = glm::vec2(0.0f);
    return;
  }
  const glm::vec2 centre = eng::WorldToScreenPoint(cam, bg->Position());
  const glm::vec2 radius = bg->GetRect().size * 0.5f;
  // The finger and centre are in pixels but the radius is in canvas units. A 200 unit wide
  // background at scale factor 2 has a scaled radius of 200 pixels, so a finger 100 pixels to the
  // right gives input.x 0.5.
  const glm::vec2 scaled = radius * (canvas ? canvas->ScaleFactor() : 1.0f);
  // A collapsed background would turn the direction into NaN, which the leader's
  // rigid body would take as its velocity.
  if (scaled.x <= 0.0f || scaled.y <= 0.0f) {
    input = glm::vec2(0.0f);
    return;
  }
  input = (dragPosition - centre) / scaled;
  // The locked axis is dropped before the length is taken, so movement along it counts neither
  // towards the dead zone nor the limit of 1.
  if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
  const float magnitude = glm::length(input);
  HandleInput(magnitude, magnitude > 0.00001f ? input / magnitude : glm::vec2(0.0f), radius, cam);
  // Placed after HandleInput, which may have changed input, so the handle shows the limited value.
  if (eng::RectTransform* h = handle.Get()) h->SetAnchoredPosition(input * radius * handleRange);
}

// Values past the dead zone are not rescaled: with deadZone 0.2, a magnitude of 0.2 becomes 0
// while 0.3 stays 0.3, and 1.5 is cut to 1.
void Joystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 /*radius*/,
                           const eng::CanvasCamera* /*cam*/) {
  if (magnitude > deadZone) {
    if (magnitude > 1.0f) input = normalised;
  } else {
    input = glm::vec2(0.0f);
  }
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const {
  const eng::RectTransform* base = baseRect.Get();
  const eng::RectTransform* bg = background.Get();
  if (!base || !bg) return glm::vec2(0.0f);
  glm::vec2 local(0.0f);
  if (!eng::ScreenPointToLocalPointInRectangle(*base, screenPosition, EventCamera(), local)) return glm::vec2(0.0f);
  const glm::vec2 size = base->GetRect().size;
  // Moves the origin from the base's pivot to the background's anchor: with width 400, pivot 0.5
  // and anchor 0, a local x of -150 becomes 50.
  return local - bg->AnchorMax() * size + base->Pivot() * size;
}

void Joystick::SetBackgroundVisible(bool visible) {
  if (eng::RectTransform* bg = background.Get()) bg->GetGameObject().SetActive(visible);
}
