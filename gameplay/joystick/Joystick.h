#pragma once
// Joystick: the on-screen stick that steers the player's crowd (Main::Joystick).
//
// It is the touch service's receiver (cInputManager): the service decides which
// finger belongs to the stick and streams it here; the stick turns the finger's
// offset from the background's centre into Direction(), a 2D input of length at
// most 1 (snapping may make each component -1, 0 or 1), and moves its handle.
//
//   Joystick          fixed base
//   FloatingJoystick  base placed under the finger when it goes down, stays there
//   DynamicJoystick   base placed under the finger and dragged along behind it
//   VariableJoystick  one of the three, chosen by a mode
//
// Readers: the player every frame (Direction, length > 0.05 starts the level
// timer); the level manager clears it when a level ends (ClearInput).
//
// Sizes: the background's half size is the radius [Unit: canvas units]; a finger
// one radius (times the canvas scale factor, in pixels) from the centre gives a
// unit Direction. Positions given to the tap calls are screen pixels from the
// bottom-left.

#include <glm/glm.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/ReceiveInput.h"

namespace eng {
class Canvas;
struct CanvasCamera;
}  // namespace eng

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public eng::Component, public IReceiveInput {
 public:
  // ---- editor-set
  float handleRange = 1.0f;  // handle travel as a multiple of the radius [Limit: >= 0]
  float deadZone = 0.0f;     // input magnitudes at or below it count as none [Limit: 0..1]
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;        // report Horizontal as -1, 0 or 1
  bool snapY = false;        // report Vertical as -1, 0 or 1
  eng::Ref<eng::RectTransform> background;  // the base
  eng::Ref<eng::RectTransform> handle;      // the knob, a child of the background

  // Raised when a real touch starts (never by ClearInput).
  eng::Event<> OnStartInput;

  // ---- reading
  float Horizontal() const;
  float Vertical() const;
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The raw input before snapping.
  glm::vec2 Input() const { return input; }

  float HandleRange() const { return handleRange; }
  void SetHandleRange(float v);  // stores |v|
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float v);  // stores |v|
  AxisOptions GetAxisOptions() const { return axisOptions; }
  void SetAxisOptions(AxisOptions a) { axisOptions = a; }
  bool SnapX() const { return snapX; }
  void SetSnapX(bool s) { snapX = s; }
  bool SnapY() const { return snapY; }
  void SetSnapY(bool s) { snapY = s; }

  // Back to idle (input zero, handle centred, floating base hidden) without
  // raising OnStartInput, then cancels any press the touch service still tracks.
  void ClearInput();

  // ---- IReceiveInput: one finger, any finger, UI and game presses cancel each other, no swipes.
  bool AllowMultitouch() override { return false; }
  int GetRequiredFingerIndex() override { return -1; }
  bool TouchCancelsUI() override { return true; }
  bool UICancelsTouch() override { return true; }
  float GetMinimumSwipeLength() override { return 100000.0f; }
  void ProcessTapDown(int touchID, glm::vec2 position) override;
  void ProcessTapStay(int touchID, glm::vec2 position) override;
  void ProcessTapUp(int touchID, glm::vec2 start, glm::vec2 end) override;
  void ProcessSwipe(int touchID, glm::vec2 start, glm::vec2 end) override;
  void ProcessTapCancel(int touchID, glm::vec2 end) override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("axisOptions", axisOptions);
    v("snapX", snapX);
    v("snapY", snapY);
    v("background", background);
    v("handle", handle);
  }

 protected:
  virtual void ProcessDrag(glm::vec2 dragPosition);
  // Limits `input` to length 1 and zeroes it inside the dead zone. radius: the
  // background's half size [Unit: canvas units].
  virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, const eng::CanvasCamera* cam);
  // A screen point as an anchored position for the background inside baseRect;
  // zero when the point cannot be mapped.
  glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const;
  // The camera for screen conversions: the canvas's in camera mode, else none.
  const eng::CanvasCamera* EventCamera() const;
  void SetBackgroundVisible(bool visible);

  eng::Ref<eng::RectTransform> baseRect;
  eng::Ref<eng::Canvas> canvas;
  const eng::CanvasCamera* cam = nullptr;  // refreshed on every drag
  glm::vec2 input{0.0f};
  glm::vec2 lastDragPos{0.0f};
  bool m_ClearingInput = false;
  bool m_Started = false;

 private:
  float SnapFloat(float value, AxisOptions snapAxis) const;
};

ENG_ENUM_NAMES(AxisOptions, {{AxisOptions::Both, "Both"}, {AxisOptions::Horizontal, "Horizontal"},
                             {AxisOptions::Vertical, "Vertical"}});
