#pragma once
// Input: fingers, the back key, the submit key and typed text, fed by events and
// read per frame.
//
// The app owns SDL: it translates each SDL event (InputSdl.h does it) and calls
// Input::Feed; the headless bot and tests call Feed (or the Inject* shorthands)
// with the very same events, so nothing downstream can tell them apart. Once per
// frame, before the game's updates, BeginFrame() applies what was fed:
//
//   Finger phases: Began (went down this frame), Moved, Stationary (down, no
//   motion), Ended (lifted this frame), Cancelled (the platform took it away).
//   Ended and cancelled fingers are listed for that one frame, then dropped.
//   A finger sees at most one down or up per frame: events after its Began or its
//   Ended wait for the next frame, so a down and up fed together still give a
//   Began frame and then an Ended frame. Moves within a frame fold into one.
//
// Positions are pixels with the origin at the BOTTOM-LEFT of the screen, y up (as
// the UI and the game's dead zones measure them). The mouse is finger 0 while its
// left button is down; touches take the lowest free finger index, as fingers do.
//
// The finger events (onFingerDown/Move/Up) are raised from BeginFrame in the
// order the changes happened; a cancelled finger raises onFingerUp with phase
// Cancelled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"

namespace eng {

enum class FingerPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Finger {
  int index = 0;             // small and reused: 0, 1, 2 ... [Limit: 0..kMaxFingers-1]
  FingerPhase phase = FingerPhase::Began;
  glm::vec2 position{0.0f};  // [Unit: px] bottom-left origin
  glm::vec2 delta{0.0f};     // since the previous frame [Unit: px]
  glm::vec2 startPosition{0.0f};
  bool IsDown() const { return phase != FingerPhase::Ended && phase != FingerPhase::Cancelled; }
};

struct InputEvent {
  enum class Type {
    TouchDown, TouchMove, TouchUp, TouchCancel,  // source: the platform's finger id
    MouseDown, MouseMove, MouseUp,               // the left button; other buttons are not fed
    BackKey,                                     // Escape / Android back, pressed
    Text,                                        // typed UTF-8 text
    Focus,                                       // focused: the window gained (true) or lost focus
    Submit,                                      // Enter / Space, pressed: submits the selected control
  };
  Type type = Type::TouchDown;
  int64_t source = 0;
  glm::vec2 position{0.0f};  // [Unit: px] bottom-left origin
  std::string text;
  bool focused = true;
};

class Input {
 public:
  static constexpr int kMaxFingers = 10;

  // ---- feeding (the app, the bot, tests)
  static void Feed(const InputEvent& e);
  static void InjectTouchDown(int64_t source, glm::vec2 position);
  static void InjectTouchMove(int64_t source, glm::vec2 position);
  static void InjectTouchUp(int64_t source, glm::vec2 position);
  static void InjectBack();
  static void InjectSubmit();
  static void InjectText(std::string_view utf8);

  // Applies the events fed since the last frame. Called once per frame by the loop.
  static void BeginFrame();
  // Forgets everything (tests, and a reset of the touch device).
  static void Reset();
  // Cancels every finger at the next BeginFrame (the platform reset its touches).
  static void CancelAll();

  // ---- reading (game code)
  static const std::vector<Finger>& Fingers();  // this frame's fingers, by index order
  static const Finger* GetFinger(int index);
  static int TouchCount();                      // fingers listed this frame
  static bool BackPressed();                    // the back key went down this frame
  static bool SubmitPressed();                  // Enter or Space went down this frame
  static const std::string& Text();             // text typed this frame (while focused)
  static bool HasFocus();

  static Event<const Finger&> onFingerDown;
  static Event<const Finger&> onFingerMove;
  static Event<const Finger&> onFingerUp;
};

}  // namespace eng
