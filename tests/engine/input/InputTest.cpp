/*
 * Checks that injected input events become visible frame by frame. A test queues events, calls
 * BeginFrame to apply them, then reads phases, positions, text or the back key for that frame.
 * Input is reached through static calls, so the fixture resets the globals around each test.
 */
#include "engine/input/Input.h"
#include "tests/support/Globals.h"

#include <gtest/gtest.h>

namespace {

using eng::FingerPhase;
using eng::Input;
using eng::InputEvent;

struct InputFixture : ::testing::Test {
  void SetUp() override { test::ResetGlobals(); }
  void TearDown() override {
    test::ResetGlobals();
    // Handlers capture a test's locals by reference, so they must be gone before another test
    // raises events.
    Input::onFingerDown.Clear();
    Input::onFingerMove.Clear();
    Input::onFingerUp.Clear();
  }
  // A missing finger fails the test here instead of being dereferenced; Cancelled is only a
  // fallback value.
  static FingerPhase PhaseOf(int index) {
    const eng::Finger* f = Input::GetFinger(index);
    EXPECT_NE(f, nullptr) << "finger " << index;
    return f ? f->phase : FingerPhase::Cancelled;
  }
};

TEST_F(InputFixture, FingerGoesThroughItsPhasesOneFrameEach) {
  Input::InjectTouchDown(77, {100, 200});
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Began);
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Stationary);
  Input::InjectTouchMove(77, {110, 205});
  Input::InjectTouchMove(77, {130, 210});  // folded into one move
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Moved);
  // The delta spans the whole frame, (130, 210) - (100, 200) = (30, 10), not just the last move,
  // while startPosition keeps the place of the touch down.
  EXPECT_EQ(Input::GetFinger(0)->delta, glm::vec2(30, 10));
  EXPECT_EQ(Input::GetFinger(0)->startPosition, glm::vec2(100, 200));
  Input::InjectTouchUp(77, {130, 210});
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Ended);
  // An ended finger stays readable for the one frame that reports it, then leaves the count.
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFixture, DownAndUpInOneFrameStillShowBothPhases) {
  // The bot taps by feeding both events at once.
  Input::InjectTouchDown(1, {50, 50});
  Input::InjectTouchMove(1, {60, 50});
  Input::InjectTouchUp(1, {60, 50});
  Input::InjectTouchDown(1, {500, 500});  // a second tap by the same source
  // A finger shows one phase per frame, so the four queued events take three frames: Began at (50,
  // 50), Ended at (60, 50) with the move absorbed, then Began for the second tap.
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Began);
  EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(50, 50));
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Ended);
  EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(60, 50));
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Began);
  EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(500, 500));
}

TEST_F(InputFixture, FingersTakeTheLowestFreeIndexAndTheMouseIsFingerZero) {
  Input::InjectTouchDown(900, {1, 1});
  Input::InjectTouchDown(901, {2, 2});
  Input::BeginFrame();
  Input::InjectTouchUp(900, {1, 1});
  Input::BeginFrame();
  // The frame before this one still reports Ended at index 0. Finger 901 keeps index 1 throughout,
  // so 902 gets the gap.
  Input::BeginFrame();  // index 0 is free again
  Input::InjectTouchDown(902, {3, 3});
  Input::BeginFrame();
  EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(3, 3));
  EXPECT_EQ(Input::GetFinger(1)->position, glm::vec2(2, 2));

  Input::Reset();
  Input::Feed({InputEvent::Type::MouseDown, 0, {10, 20}, {}, true});
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Began);
  Input::Feed({InputEvent::Type::MouseMove, 0, {15, 25}, {}, true});
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Moved);
  // Moves and ups of sources that never went down, and an eleventh finger, are ignored.
  Input::InjectTouchMove(5, {1, 1});
  Input::InjectTouchUp(6, {1, 1});
  // The held mouse already takes a place, so these twelve downs would make thirteen fingers; the
  // count stops at kMaxFingers.
  for (int i = 0; i < 12; ++i) Input::InjectTouchDown(100 + i, {1, 1});
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), Input::kMaxFingers);
}

TEST_F(InputFixture, EventsBackKeyTextAndCancel) {
  std::vector<std::string> seen;
  Input::onFingerDown.Subscribe([&](const eng::Finger& f) { seen.push_back("down" + std::to_string(f.index)); });
  Input::onFingerMove.Subscribe([&](const eng::Finger& f) { seen.push_back("move" + std::to_string(f.index)); });
  // Cancelled fingers also arrive through onFingerUp, so a handler has to look at the phase to
  // tell a lift from a cancel.
  Input::onFingerUp.Subscribe([&](const eng::Finger& f) {
    seen.push_back((f.phase == FingerPhase::Cancelled ? "cancel" : "up") + std::to_string(f.index));
  });
  Input::InjectTouchDown(1, {0, 0});
  Input::InjectBack();
  Input::InjectText("ab");
  Input::BeginFrame();
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_EQ(Input::Text(), "ab");
  Input::InjectTouchMove(1, {5, 5});
  Input::Feed({InputEvent::Type::Focus, 0, {}, {}, false});
  Input::InjectText("lost");  // typed while unfocused
  Input::BeginFrame();
  // Back and text last for one frame, so those of the previous frame are gone, and the unfocused
  // text never shows up.
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_EQ(Input::Text(), "");
  Input::CancelAll();
  Input::BeginFrame();
  EXPECT_EQ(PhaseOf(0), FingerPhase::Cancelled);
  Input::InjectTouchUp(1, {5, 5});  // the platform's late up for the cancelled finger
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  // The move queued ahead of the focus loss is still delivered, and the late up adds no second
  // entry after the cancel.
  EXPECT_EQ(seen, (std::vector<std::string>{"down0", "move0", "cancel0"}));
}

}  // namespace
