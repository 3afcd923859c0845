#pragma once
// cInputManager: the game's one touch service (Main::InputManager).
//
// It tracks up to ten fingers from the input room, refuses presses that start on
// a UI control or in the thin bands along the screen's edges, detects swipes and
// streams each accepted press to the single registered IReceiveInput (the
// joystick). It keeps the input blockers that adverts and the page system raise
// and switches the UI event system (a component on the same object) off while a
// blocker of the event-system mask is set.
//
// Contents: blockers | touch slots | receiver | blockers API | polling | call-backs
//
// Typical use:
//   receiver OnEnable:  Main::InputManager->RegisterInputReceiver(this, true);
//   an advert opens:    SetInputBlockerActive(InputBlocker::AdFramework, true);
//                       (the press is cancelled; the UI is switched off; the flag
//                       clears itself on the first frame with no advert showing)
//   transition page:    SetInputBlockerActive(InputBlocker::GameEventSystem, true);
//                       (UI off, game touches keep flowing)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/InputLatches.h"
#include "gameplay/input/ReceiveInput.h"
#include "gameplay/input/UIManagerSelectable.h"

namespace eng {
class EventSystem;
struct Finger;
}  // namespace eng

class cInputManager : public eng::Component, public IUIManagerSelectable {
 public:
  // ---- blockers
  enum class InputBlocker : int {
    None = 0,
    AdFramework = 1,            // an interstitial, rewarded video or offer wall is showing
    Tutorial = 2,
    Purchasing = 4,
    InAppReview = 8,
    GameTouchInput = 256,
    TouchInputNextFrame = 512,  // cleared every frame
    GameEventSystem = 65536,    // the transition page is showing
  };
  // Blockers in this mask stop new game touches.
  static constexpr int msc_TouchInputMask = 0xFFFF;
  // Blockers in this mask switch the UI event system off.
  static constexpr int msc_EventSystemMask = 0xFF00FF;

  enum class eSwipeDirection { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2, NONE = 3 };

  // ---- touch slots
  static constexpr int MaxFingers = 10;

  class cInputTouch {
   public:
    int FingerID = -1;  // the finger's index; -1 while the slot is free
    bool Pressed = false;
    bool Swiped = false;  // a swipe was already reported for this press
    glm::vec2 StartPosition{0.0f};  // [Unit: px] bottom-left origin
    glm::vec2 EndPosition{0.0f};

    // True the first time the press reaches minSwipe along `direction`: a press
    // reports at most one swipe. [Unit: px]
    bool UpdateSwipe(float minSwipe, eSwipeDirection direction);
  };

  // ---- editor-set
  eSwipeDirection m_SwipeDirection = eSwipeDirection::BOTH;

  // ---- receiver
  // true: `receiver` replaces any earlier one and sets the swipe threshold;
  // false: drops it if it is the current one.
  void RegisterInputReceiver(IReceiveInput* receiver, bool bReceive);
  // The registered receiver, or null (also once the receiver was destroyed).
  IReceiveInput* InputReceiver() const;
  // [Unit: px] the receiver's length scaled by the screen density over 212 dpi.
  float SwipeMinimumLength() const { return m_fSwipeMinimumLength; }

  // ---- blockers API
  void SetInputBlockerActive(InputBlocker blocker, bool active);
  // Any bit of `blocker` is set.
  bool IsInputBlockerActive(InputBlocker blocker) const;
  bool IsInputBlockerActive(int blockerBits) const { return (m_InputBlockers & blockerBits) != 0; }
  bool IsInputBlocked() const { return m_InputBlockers != 0; }
  int InputBlockers() const { return m_InputBlockers; }
  // The advertising front answers "is an advert showing?" here, so the advert
  // blocker can clear itself. Without an answer no advert counts as showing.
  static void SetAdvertActiveQuery(std::function<bool()> isAdvertActive);

  // Cancels every press, then every finger of the touch device (the platform
  // forgets them too, so a held finger must lift before it counts again).
  void ResetInput();
  // Switches the UI event system off and on again, then ResetInput.
  void ResetAllInput();
  void SetEventSystemEnabled(bool bEnabled);

  // ---- polling
  bool IsPressed() const { return !m_Pressed.empty(); }
  bool HasSwiped() const;
  // A direct poll of the touch device's first finger for the tap-to-play area:
  // with bTouchBegan, true on the frame it went down; otherwise on the frame it
  // lifted; `position` gets its position. Always false while a touch blocker is set.
  bool IsPressed(glm::vec2& position, bool bTouchBegan) const;
  // Pressed slots in the order their fingers went down.
  const std::vector<cInputTouch*>& PressedTouches() const { return m_Pressed; }
  // Text typed during the previous frame.
  const std::string& m_InputString() const { return m_StringInput.Current(); }

  // The edge bands where a press may not start: y < H/16, H - y <= H/16,
  // x < W/64, W - x <= W/64, with integer band sizes. [Unit: px]
  static bool IsTouchInDeadZone(glm::vec2 position, glm::ivec2 screenSize);
  // Over a hit UI object that is (or sits below) a selectable control; images
  // and labels alone do not stop a touch.
  static bool IsPositionOverUIObject(glm::vec2 position);

  // ---- call-backs
  void CancellingSelectablePressed(IUIManagerSelectable* selectable) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_SwipeDirection", m_SwipeDirection); }

 private:
  void TouchFingerDown(const eng::Finger& finger);
  void TouchFingerMove(const eng::Finger& finger);
  void TouchFingerUp(const eng::Finger& finger);
  cInputTouch* FindPressed(int fingerIndex);
  void ResetPresses();
  void SyncSelectableRegistration();

  std::vector<cInputTouch> m_TouchInputs;
  std::vector<cInputTouch*> m_Pressed;
  float m_fSwipeMinimumLength = 0.0f;
  IReceiveInput* m_InputReceiver = nullptr;
  std::shared_ptr<eng::LifeToken> m_InputReceiverLife;  // null for a receiver that is no engine object
  int m_InputBlockers = 0;
  eng::Ref<eng::EventSystem> m_EventSystem;
  InputStringLatch m_StringInput;
  IUIManagerSelectableRegistry* m_SelectableRegistry = nullptr;  // the one we registered with
  eng::EventToken m_DownToken = 0, m_MoveToken = 0, m_UpToken = 0;
};

constexpr int operator|(cInputManager::InputBlocker a, cInputManager::InputBlocker b) {
  return static_cast<int>(a) | static_cast<int>(b);
}
