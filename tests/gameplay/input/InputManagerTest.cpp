#include "gameplay/input/InputManager.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "tests/gameplay/input/InputTestRig.h"
#include "tests/support/TestSupport.h"

namespace {

using inputtest::InputRig;
using inputtest::RecordingReceiver;
using Blocker = cInputManager::InputBlocker;
using Strings = std::vector<std::string>;

struct ReceiverRig : InputRig {
  RecordingReceiver receiver;
  explicit ReceiverRig(glm::ivec2 screen = {1080, 1920}, float dpi = 212.0f) : InputRig(screen, dpi) {
    input->RegisterInputReceiver(&receiver, true);
    Frame();  // the manager's enable reset lands here
  }
  // Down and straight up again; true when the receiver heard the press.
  bool Accepted(glm::vec2 p) {
    receiver.calls.clear();
    Down(0, p);
    const bool heard = !receiver.calls.empty();
    Up(0, p);
    receiver.calls.clear();
    return heard;
  }
};

TEST(InputManager, CreationPublishesTheManagerWithTenFreeSlots) {
  InputRig rig;
  EXPECT_EQ(Main::InputManager.Get(), rig.input);
  EXPECT_FALSE(rig.input->IsPressed());
  EXPECT_EQ(rig.input->InputBlockers(), 0);
  EXPECT_TRUE(rig.events->Enabled());
}

// ------------------------------------------------------------------ dead zones

struct DeadZoneCase {
  glm::ivec2 screen;
  glm::vec2 point;
  bool rejected;
};

TEST(InputManager, EdgeBandsRejectPressesWithIntegerBandSizes) {
  // 1080 x 1920: 1920 / 16 = 120 at the bottom and top, 1080 / 64 = 16 (16.875 truncated) at the sides.
  // The near edges reject below the band; the far edges reject at the band's own width.
  const DeadZoneCase cases[] = {
      {{1080, 1920}, {540, 119}, true},   {{1080, 1920}, {540, 120}, false},
      {{1080, 1920}, {540, 1799}, false}, {{1080, 1920}, {540, 1800}, true},
      {{1080, 1920}, {15, 960}, true},    {{1080, 1920}, {16, 960}, false},
      {{1080, 1920}, {1063, 960}, false}, {{1080, 1920}, {1064, 960}, true},
      {{1080, 1920}, {540, 960}, false},  {{1080, 1920}, {16, 120}, false},
      {{1080, 1920}, {15.5f, 500}, true},
      // 720 x 1280: bands of 80 and 11 (11.25 truncated).
      {{720, 1280}, {360, 79}, true},     {{720, 1280}, {360, 80}, false},
      {{720, 1280}, {360, 1200}, true},   {{720, 1280}, {10, 640}, true},
      {{720, 1280}, {11, 640}, false},    {{720, 1280}, {709, 640}, true},
  };
  for (const DeadZoneCase& c : cases) {
    EXPECT_EQ(cInputManager::IsTouchInDeadZone(c.point, c.screen), c.rejected)
        << c.screen.x << "x" << c.screen.y << " at " << c.point.x << "," << c.point.y;
  }
  // The same rows on the real path: a rejected finger never reaches the receiver.
  ReceiverRig rig;
  for (const DeadZoneCase& c : cases) {
    if (c.screen != glm::ivec2(1080, 1920)) continue;
    EXPECT_EQ(rig.Accepted(c.point), !c.rejected) << c.point.x << "," << c.point.y;
  }
}

// ------------------------------------------------------------------ press stream

TEST(InputManager, APressStreamsDownStayAndUpToTheReceiver) {
  ReceiverRig rig;
  rig.Down(7, {500, 600});
  EXPECT_TRUE(rig.input->IsPressed());
  rig.Move(7, {520, 640});
  rig.Frame();  // a stationary finger sends nothing
  rig.Up(7, {530, 650});
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (500,600)", "stay 0 (520,640)", "up 0 (500,600) (530,650)"}));
  EXPECT_FALSE(rig.input->IsPressed());
  // Moves and ups of a finger the manager never took are ignored.
  rig.Down(1, {540, 50});  // in the bottom band
  rig.Move(1, {540, 600});
  rig.Up(1, {540, 600});
  EXPECT_TRUE(rig.receiver.Take().empty());
}

TEST(InputManager, WithoutMultitouchASecondFingerWaitsForTheFirstToLift) {
  ReceiverRig rig;
  rig.Down(1, {300, 600});
  rig.Down(2, {700, 600});  // finger index 1 while the first is down
  rig.Move(2, {720, 620});
  rig.Up(2, {720, 620});
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (300,600)"}));
  rig.Up(1, {300, 600});
  rig.Down(3, {700, 700});
  EXPECT_EQ(rig.receiver.Take(), (Strings{"up 0 (300,600) (300,600)", "down 0 (700,700)"}));

  // A receiver that allows multitouch gets both; one that needs finger 1 refuses finger 0.
  ReceiverRig multi;
  multi.receiver.multitouch = true;
  multi.Down(1, {300, 600});
  multi.Down(2, {700, 600});
  EXPECT_EQ(multi.receiver.Take(), (Strings{"down 0 (300,600)", "down 1 (700,600)"}));
  EXPECT_EQ(multi.input->PressedTouches().size(), 2u);

  ReceiverRig second;
  second.receiver.requiredFinger = 1;
  second.receiver.multitouch = true;
  second.Down(1, {300, 600});
  second.Down(2, {700, 600});
  EXPECT_EQ(second.receiver.Take(), (Strings{"down 1 (700,600)"}));
}

TEST(InputManager, NoReceiverNoPressAndADroppedReceiverIsOnlyTheCurrentOne) {
  InputRig rig;
  RecordingReceiver a, b;
  rig.Down(1, {500, 600});
  EXPECT_FALSE(rig.input->IsPressed());
  rig.Up(1, {500, 600});
  rig.input->RegisterInputReceiver(&a, true);
  rig.input->RegisterInputReceiver(&b, true);
  rig.input->RegisterInputReceiver(&a, false);  // not current: b stays
  EXPECT_EQ(rig.input->InputReceiver(), &b);
  rig.input->RegisterInputReceiver(&b, false);
  EXPECT_EQ(rig.input->InputReceiver(), nullptr);
}

// ------------------------------------------------------------------ UI rejection

TEST(InputManager, APressThatStartsOnASelectableNeverReachesTheReceiver) {
  ReceiverRig rig;
  rig.MakeButton("Play", {400, 400}, {280, 200});
  // A plain picture (a ray-cast target without a control) does not stop a touch...
  rig.Panel("Picture", {100, 1000}, {300, 300})->AddComponent<eng::NonDrawingGraphic>();
  // ...but a picture inside a control does.
  eng::GameObject* shop = rig.Panel("Shop", {600, 1000}, {300, 300});
  shop->AddComponent<eng::Button>();
  rig.Panel("Icon", {50, 50}, {100, 100}, shop)->AddComponent<eng::NonDrawingGraphic>();

  EXPECT_FALSE(rig.Accepted({500, 500}));  // on the button
  EXPECT_TRUE(rig.Accepted({200, 1100}));  // on the plain picture
  EXPECT_FALSE(rig.Accepted({700, 1100})); // on the icon inside the shop button
  EXPECT_TRUE(rig.Accepted({900, 700}));   // open space

  // A press that started in open space keeps streaming while it slides over the button.
  rig.Down(1, {900, 500});
  rig.Move(1, {500, 500});
  rig.Up(1, {500, 500});
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (900,500)", "stay 0 (500,500)", "up 0 (900,500) (500,500)"}));
}

// ------------------------------------------------------------------ blockers

struct BlockerCase {
  Blocker blocker;
  bool stopsTouches;
  bool stopsUI;
};

TEST(InputManager, EachBlockerStopsTouchesOrTheUIByItsMask) {
  const BlockerCase cases[] = {
      {Blocker::AdFramework, true, true},    {Blocker::Tutorial, true, true},
      {Blocker::Purchasing, true, true},     {Blocker::InAppReview, true, true},
      {Blocker::GameTouchInput, true, false}, {Blocker::GameEventSystem, false, true},
  };
  for (const BlockerCase& c : cases) {
    ReceiverRig rig;
    // An advert that is still showing keeps its blocker up.
    cInputManager::SetAdvertActiveQuery([] { return true; });
    rig.input->SetInputBlockerActive(c.blocker, true);
    EXPECT_TRUE(rig.input->IsInputBlockerActive(c.blocker));
    EXPECT_TRUE(rig.input->IsInputBlocked());
    EXPECT_EQ(rig.events->Enabled(), !c.stopsUI) << static_cast<int>(c.blocker);
    EXPECT_EQ(rig.Accepted({540, 960}), !c.stopsTouches) << static_cast<int>(c.blocker);
    glm::vec2 at(0.0f);
    eng::Input::InjectTouchDown(9, {300, 300});
    eng::Input::BeginFrame();
    EXPECT_EQ(rig.input->IsPressed(at, true), !c.stopsTouches) << static_cast<int>(c.blocker);
    rig.input->SetInputBlockerActive(c.blocker, false);
    EXPECT_TRUE(rig.events->Enabled());
    EXPECT_FALSE(rig.input->IsInputBlocked());
  }
}

TEST(InputManager, TheAdvertBlockerCancelsThePressSwitchesTheUIOffAndClearsItselfWhenTheAdvertCloses) {
  ReceiverRig rig;
  bool advertShowing = true;
  cInputManager::SetAdvertActiveQuery([&] { return advertShowing; });
  rig.Down(1, {500, 600});
  rig.Move(1, {510, 620});
  rig.receiver.calls.clear();

  rig.input->SetInputBlockerActive(Blocker::AdFramework, true);
  EXPECT_EQ(rig.receiver.Take(), (Strings{"cancel 0 (510,620)"}));  // at its last position
  EXPECT_FALSE(rig.input->IsPressed());
  EXPECT_FALSE(rig.events->Enabled());
  rig.Move(1, {600, 700});  // the finger is gone from the device too
  rig.Down(2, {400, 400});
  EXPECT_TRUE(rig.receiver.Take().empty());
  rig.Up(2, {400, 400});

  // While the advert shows the flag stays; the transition page keeps the UI off after it.
  rig.input->SetInputBlockerActive(Blocker::GameEventSystem, true);
  rig.Frame();
  EXPECT_TRUE(rig.input->IsInputBlockerActive(Blocker::AdFramework));
  advertShowing = false;
  rig.Frame();
  EXPECT_FALSE(rig.input->IsInputBlockerActive(Blocker::AdFramework));
  EXPECT_FALSE(rig.events->Enabled());
  rig.input->SetInputBlockerActive(Blocker::GameEventSystem, false);
  EXPECT_TRUE(rig.events->Enabled());
  EXPECT_TRUE(rig.Accepted({500, 600}));

  // Without a transition page the UI comes back on the frame the advert is gone.
  advertShowing = true;
  rig.input->SetInputBlockerActive(Blocker::AdFramework, true);
  EXPECT_FALSE(rig.events->Enabled());
  advertShowing = false;
  rig.Frame();
  EXPECT_EQ(rig.input->InputBlockers(), 0);
  EXPECT_TRUE(rig.events->Enabled());
}

TEST(InputManager, TheEventSystemBlockerLeavesGamePressesAloneAndOnlyTheAdvertFlagResetsOnClear) {
  ReceiverRig rig;
  rig.Down(1, {500, 600});
  rig.input->SetInputBlockerActive(Blocker::GameEventSystem, true);
  EXPECT_FALSE(rig.events->Enabled());
  rig.Move(1, {520, 600});
  EXPECT_TRUE(rig.input->IsPressed());
  // Clearing a flag other than the advert's never resets input.
  rig.input->SetInputBlockerActive(Blocker::GameEventSystem, false);
  rig.input->SetInputBlockerActive(Blocker::Tutorial, false);
  rig.input->SetInputBlockerActive(Blocker::TouchInputNextFrame, false);
  rig.Move(1, {540, 600});
  EXPECT_TRUE(rig.input->IsPressed());
  rig.Up(1, {540, 600});
  EXPECT_EQ(rig.receiver.Take(),
            (Strings{"down 0 (500,600)", "stay 0 (520,600)", "stay 0 (540,600)", "up 0 (500,600) (540,600)"}));
  // Clearing the advert flag resets, even when it was not set.
  rig.Down(1, {500, 600});
  rig.input->SetInputBlockerActive(Blocker::AdFramework, false);
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (500,600)", "cancel 0 (500,600)"}));
}

TEST(InputManager, TheNextFrameBlockerHoldsTouchesForOneFrame) {
  ReceiverRig rig;
  rig.input->SetInputBlockerActive(Blocker::TouchInputNextFrame, true);
  EXPECT_TRUE(rig.events->Enabled());
  rig.Frame();
  EXPECT_FALSE(rig.input->IsInputBlocked());
  EXPECT_TRUE(rig.Accepted({500, 600}));
}

// ------------------------------------------------------------------ swipes

struct SwipeCase {
  cInputManager::eSwipeDirection direction;
  glm::vec2 end;  // from (0, 0), threshold 100
  bool swiped;
};

TEST(InputManager, SwipeLengthIsMeasuredAlongTheConfiguredDirection) {
  using D = cInputManager::eSwipeDirection;
  const SwipeCase cases[] = {
      {D::BOTH, {60, 80}, true},        {D::BOTH, {60, 79}, false},      {D::VERTICAL, {60, 80}, false},
      {D::VERTICAL, {0, -100}, true},   {D::HORIZONTAL, {-100, 5}, true}, {D::HORIZONTAL, {99, 300}, false},
      {D::NONE, {500, 500}, false},
  };
  for (const SwipeCase& c : cases) {
    cInputManager::cInputTouch t;
    t.EndPosition = c.end;
    EXPECT_EQ(t.UpdateSwipe(100.0f, c.direction), c.swiped) << static_cast<int>(c.direction) << " " << c.end.x;
    EXPECT_FALSE(t.UpdateSwipe(100.0f, c.direction));  // at most once per press
  }
}

TEST(InputManager, APressReportsOneSwipeScaledByTheScreenDensity) {
  ReceiverRig rig;
  rig.receiver.minimumSwipe = 100.0f;
  rig.input->RegisterInputReceiver(&rig.receiver, true);
  EXPECT_FLOAT_EQ(rig.input->SwipeMinimumLength(), 100.0f);
  rig.Down(1, {300, 600});
  rig.Move(1, {350, 600});
  rig.Move(1, {400, 600});  // reaches the threshold
  EXPECT_TRUE(rig.input->HasSwiped());
  rig.Move(1, {600, 600});
  rig.Up(1, {800, 600});
  EXPECT_EQ(rig.receiver.Take(),
            (Strings{"down 0 (300,600)", "stay 0 (350,600)", "swipe 0 (300,600) (400,600)", "stay 0 (400,600)",
                     "stay 0 (600,600)", "up 0 (300,600) (800,600)"}));
  // A quick flick whose only move is its lift still reports its swipe, before the up.
  rig.Down(1, {300, 600});
  rig.Up(1, {300, 800});
  EXPECT_EQ(rig.receiver.Take(),
            (Strings{"down 0 (300,600)", "swipe 0 (300,600) (300,800)", "up 0 (300,600) (300,800)"}));

  // Twice the reference density doubles the length.
  ReceiverRig dense({1080, 1920}, 424.0f);
  dense.receiver.minimumSwipe = 100.0f;
  dense.input->RegisterInputReceiver(&dense.receiver, true);
  EXPECT_FLOAT_EQ(dense.input->SwipeMinimumLength(), 200.0f);
  dense.Down(1, {300, 600});
  dense.Move(1, {450, 600});
  EXPECT_FALSE(dense.input->HasSwiped());
}

// ------------------------------------------------------------------ resets and polling

TEST(InputManager, ResetCancelsEveryPressAndForgetsTheFingersAtTheDevice) {
  ReceiverRig rig;
  rig.receiver.multitouch = true;
  rig.Down(1, {300, 600});
  rig.Down(2, {700, 600});
  rig.receiver.calls.clear();
  rig.input->ResetInput();
  EXPECT_EQ(rig.receiver.Take(), (Strings{"cancel 0 (300,600)", "cancel 1 (700,600)"}));
  rig.Frame();
  for (const eng::Finger& f : eng::Input::Fingers()) EXPECT_EQ(f.phase, eng::FingerPhase::Cancelled) << f.index;
  rig.Frame();
  EXPECT_EQ(eng::Input::TouchCount(), 0);
  rig.Move(1, {320, 600});  // a held finger no longer counts...
  rig.Up(1, {320, 600});
  EXPECT_TRUE(rig.receiver.Take().empty());
  EXPECT_TRUE(rig.Accepted({500, 600}));  // ...until it goes down again
  // ResetAllInput bounces the event system and leaves it on.
  rig.input->ResetAllInput();
  EXPECT_TRUE(rig.events->Enabled());
}

TEST(InputManager, PollingReadsTheFirstFingerOnItsBeganOrEndedFrame) {
  InputRig rig;
  glm::vec2 at(-1.0f);
  EXPECT_FALSE(rig.input->IsPressed(at, true));  // no finger at all
  rig.Down(1, {250, 60});  // polling ignores the edge bands and the receiver
  EXPECT_TRUE(rig.input->IsPressed(at, true));
  EXPECT_EQ(at, glm::vec2(250, 60));
  EXPECT_FALSE(rig.input->IsPressed(at, false));
  rig.Frame();
  EXPECT_FALSE(rig.input->IsPressed(at, true));
  rig.Up(1, {260, 70});
  EXPECT_TRUE(rig.input->IsPressed(at, false));
  EXPECT_EQ(at, glm::vec2(260, 70));
}

// ------------------------------------------------------------------ text and action latches

TEST(InputLatches, TextIsExposedOneFrameLateAndOnlyWhileFocused) {
  InputRig rig;
  eng::Input::InjectText("ab");
  rig.Frame();
  EXPECT_EQ(rig.input->m_InputString(), "");
  eng::Input::InjectText("c");
  rig.Frame();
  EXPECT_EQ(rig.input->m_InputString(), "ab");
  rig.Frame();
  EXPECT_EQ(rig.input->m_InputString(), "c");
  rig.Frame();
  EXPECT_EQ(rig.input->m_InputString(), "");

  // The latch itself refuses characters while the window has no focus.
  InputStringLatch latch;
  eng::Input::Feed({eng::InputEvent::Type::Focus, 0, {}, {}, false});
  eng::Input::BeginFrame();
  latch.OnTextInput('x');
  eng::Input::Feed({eng::InputEvent::Type::Focus, 0, {}, {}, true});
  eng::Input::BeginFrame();
  latch.OnTextInput('y');
  EXPECT_EQ(latch.Current(), "");
  latch.Next();
  EXPECT_EQ(latch.Current(), "y");
  latch.Next();
  EXPECT_EQ(latch.Current(), "");
}

TEST(InputLatches, ActionPhasesLastExactlyOneFrame) {
  using Phase = InputActionLatch::ePhase;
  eng::Event<Phase> action;
  {
    InputActionLatch latch(action);
    action.Raise(Phase::STARTED);
    EXPECT_FALSE(latch.WasStartedThisFrame());  // not before the frame turns
    latch.Next();
    EXPECT_TRUE(latch.WasStartedThisFrame());
    EXPECT_FALSE(latch.WasPerformedThisFrame());
    action.Raise(Phase::PERFORMED);
    action.Raise(Phase::CANCELED);
    latch.Next();
    EXPECT_FALSE(latch.WasStartedThisFrame());
    EXPECT_TRUE(latch.WasPerformedThisFrame());
    latch.Next();
    EXPECT_FALSE(latch.WasPerformedThisFrame());
  }
  EXPECT_TRUE(action.Empty());  // a destroyed latch stops listening
}

}  // namespace

namespace {

// The entry the main scene carries: the event system first, so that the manager
// finds it when it wakes.
constexpr const char* kMainSceneEntry = R"({
  "name": "InputManager",
  "components": [
    {"type": "EventSystem"},
    {"type": "cInputManager", "m_SwipeDirection": "BOTH"}
  ]
})";

TEST(InputManager, TheMainSceneEntryWiresTheEventSystemToTheFingers) {
  test::TempDir dir;
  test::WriteFile(dir / "InputManager.json", kMainSceneEntry);
  eng::Assets::SetRoot(dir.Path());
  InputRig rig;
  rig.events->SetEnabled(false);  // the rig's own system steps aside
  eng::GameObject* go = rig.world.Instantiate("InputManager.json");
  ASSERT_NE(go, nullptr);
  auto* manager = go->GetComponent<cInputManager>();
  auto* events = go->GetComponent<eng::EventSystem>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Main::InputManager.Get(), manager);
  EXPECT_EQ(manager->m_SwipeDirection, cInputManager::eSwipeDirection::BOTH);

  int clicks = 0;
  rig.MakeButton("Play", {400, 400}, {280, 200})->onClick.Subscribe([&] { ++clicks; });
  rig.Down(1, {500, 500});
  rig.Up(1, {500, 500});
  EXPECT_EQ(clicks, 1);
  manager->SetInputBlockerActive(cInputManager::InputBlocker::Purchasing, true);
  EXPECT_FALSE(events->Enabled());
  rig.Down(1, {500, 500});
  rig.Up(1, {500, 500});
  EXPECT_EQ(clicks, 1);
  eng::Assets::SetRoot(test::AssetsDir());
}

}  // namespace
