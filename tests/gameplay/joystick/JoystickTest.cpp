/*
 * Tests the on-screen joystick and its floating, dynamic and variable kinds by feeding touches
 * through the real input manager. StickRig lays out a background and handle on the canvas, lets a
 * test configure the stick before its first frame, and counts the start events. A touch then
 * travels from the injected finger through the manager to the stick, whose direction, handle and
 * base position are compared with values worked out from a radius of 100 canvas units. The later
 * tests cover clearing, second fingers, hiding, mode changes and incomplete setups.
 */
#include "gameplay/joystick/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "gameplay/joystick/DynamicJoystick.h"
#include "gameplay/joystick/FloatingJoystick.h"
#include "gameplay/joystick/VariableJoystick.h"
#include "tests/gameplay/input/InputTestRig.h"

namespace {

using inputtest::InputRig;

// Gives null for an object with a plain Transform. The callers use the result unchecked, so pass
// objects created with a RectTransform.
eng::RectTransform* Rt(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(&go->GetTransform()); }

// A full-screen joystick with a 200 x 200 background (radius 100) centred at
// screen (540, 560) and a 60 x 60 handle, on a canvas of scale factor 1.
template <class TStick>
struct StickRig : InputRig {
  TStick* stick = nullptr;
  eng::RectTransform* background = nullptr;
  eng::RectTransform* handle = nullptr;
  // Number of times OnStartInput was raised, counted from before the stick's first frame.
  int starts = 0;

  explicit StickRig(glm::ivec2 screen = {1080, 1920}, std::function<void(TStick&)> configure = {})
      : InputRig(screen) {
    eng::GameObject* go = world.CreateGameObjectWith<eng::RectTransform>("Joystick", &ui->GetTransform());
    // Anchors at opposite corners with no extra size stretch the stick's rectangle over the whole
    // canvas, so a touch anywhere is within it.
    Rt(go)->SetAnchors({0, 0}, {1, 1});
    Rt(go)->SetSizeDelta({0, 0});
    eng::GameObject* bg = world.CreateGameObjectWith<eng::RectTransform>("Background", &go->GetTransform());
    background = Rt(bg);
    background->SetSizeDelta({200, 200});
    // The offset is from the canvas centre: (540, 960) moved down by 400 gives (540, 560).
    background->SetAnchoredPosition({0, -400});
    eng::GameObject* h = world.CreateGameObjectWith<eng::RectTransform>("Handle", &bg->GetTransform());
    handle = Rt(h);
    handle->SetSizeDelta({60, 60});
    handle->SetAnchoredPosition({13, 7});  // the start centres it
    stick = go->AddComponent<TStick>();
    stick->background = background;
    stick->handle = handle;
    // Has to run before the first frame, since the stick processes its settings at start, for
    // instance turning a negative dead zone into its magnitude.
    if (configure) configure(*stick);
    // The callback holds a pointer to this rig, so a rig must not be copied or moved once built.
    stick->OnStartInput.Subscribe([this] { ++starts; });
    Frame();  // Start
  }
  // Passes no camera because the canvas is an overlay; the result is in screen pixels, directly
  // comparable with finger positions.
  glm::vec2 BaseCentreOnScreen() const { return eng::WorldToScreenPoint(nullptr, background->Position()); }
  bool BaseShown() const { return background->GetGameObject().ActiveSelf(); }
};

// The tolerance allows for float error from the transform and scale conversions. `what` names the
// check, as a failure would otherwise only point at this helper.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(Joystick, CreationPublishesItselfAndRegistersAsTheReceiver) {
  StickRig<Joystick> rig;
  EXPECT_EQ(Main::Joystick.Get(), rig.stick);
  EXPECT_EQ(rig.input->InputReceiver(), rig.stick);
  // The rig placed the handle at (13, 7), so zero here shows that the start centred it.
  EXPECT_EQ(rig.handle->AnchoredPosition(), glm::vec2(0.0f));
  ExpectNear(rig.BaseCentreOnScreen(), {540, 560}, "fixed base");
  // Setting the stick up, including any clearing at start, must not count as player input.
  EXPECT_EQ(rig.starts, 0);
}

// `finger` is in screen pixels, `direction` has a length of at most 1, and `handle` is in canvas
// units from the base's centre.
struct DragCase {
  glm::vec2 finger;
  glm::vec2 direction;
  glm::vec2 handle;
};

// The handle sits at direction x radius x handleRange. A finger at x = 590 is 50 from the centre,
// so the direction is 0.5 and the handle is at 0.5 x 100 x 0.5 = 25. The dead zone cuts off small
// offsets without rescaling the rest: 0.5 stays 0.5.
TEST(Joystick, DirectionIsTheOffsetOverTheRadiusCappedAtOneAndZeroInsideTheDeadZone) {
  StickRig<Joystick> rig({1080, 1920}, [](Joystick& j) {
    j.deadZone = -0.2f;   // stored as its magnitude at start
    j.handleRange = 0.5f;
  });
  EXPECT_FLOAT_EQ(rig.stick->DeadZone(), 0.2f);
  // Each component of a diagonal unit vector, about 0.707: the offset (-1, -1) is longer than 1
  // and gets normalised.
  const float d = std::sqrt(0.5f);
  const DragCase cases[] = {
      {{550, 560}, {0, 0}, {0, 0}},            // 0.1: inside the dead zone
      {{560, 560}, {0, 0}, {0, 0}},            // 0.2: at it still counts as none
      {{590, 560}, {0.5f, 0}, {25, 0}},
      {{540, 860}, {0, 1}, {0, 50}},           // three radii up: a unit vector, the handle stops at range
      {{440, 460}, {-d, -d}, {-50 * d, -50 * d}},
      {{540, 560}, {0, 0}, {0, 0}},            // the centre itself: no NaN
  };
  for (const DragCase& c : cases) {
    rig.Down(1, c.finger);
    ExpectNear(rig.stick->Direction(), c.direction, fmt::format("direction at {},{}", c.finger.x, c.finger.y));
    ExpectNear(rig.handle->AnchoredPosition(), c.handle, fmt::format("handle at {},{}", c.finger.x, c.finger.y));
    rig.Up(1, c.finger);
    // Releasing must reset both values, which also gives the next case a clean start.
    EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(rig.handle->AnchoredPosition(), glm::vec2(0.0f));
  }
}

TEST(Joystick, OneAxisJoysticksReportOnlyThatAxisAndSnapToItsSign) {
  StickRig<Joystick> rig({1080, 1920}, [](Joystick& j) { j.axisOptions = AxisOptions::Horizontal; });
  rig.Down(1, {600, 900});
  EXPECT_FLOAT_EQ(rig.stick->Vertical(), 0.0f);
  // The unused axis is dropped before the length is capped. The offset is (60, 340): capping first
  // would give about 60 / 345 = 0.17 instead of 0.6.
  EXPECT_FLOAT_EQ(rig.stick->Horizontal(), 0.6f);
  // Snapping takes effect on the drag already in progress, with no new touch event.
  rig.stick->SetSnapX(true);
  EXPECT_FLOAT_EQ(rig.stick->Horizontal(), 1.0f);
  // Only 5 pixels left of centre, an offset of -0.05, yet the snap reports a full -1.
  rig.Move(1, {535, 300});
  EXPECT_FLOAT_EQ(rig.stick->Horizontal(), -1.0f);
  EXPECT_FLOAT_EQ(rig.stick->Vertical(), 0.0f);
  rig.Move(1, {540, 300});
  EXPECT_FLOAT_EQ(rig.stick->Horizontal(), 0.0f);  // no drag, no snap

  rig.stick->SetAxisOptions(AxisOptions::Vertical);
  rig.stick->SetSnapY(true);
  // Now x is the ignored axis: its large offset of 360 pixels gives 0, while 5 pixels up snaps to
  // 1.
  rig.Move(1, {900, 565});
  EXPECT_FLOAT_EQ(rig.stick->Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(rig.stick->Vertical(), 1.0f);
}

struct SnapCase {
  float degreesFromUp;  // clockwise, toward +x
  glm::vec2 snapped;
};

// Each of the eight ways covers 45 degrees, centred on its own direction, so the borders lie at
// 22.5, 67.5, 112.5 and 157.5. The cases sit on both sides of each: 22 degrees is still straight
// up, 23 is already diagonal. A snapped diagonal is (1, 1) and is not normalised.
TEST(Joystick, BothSnapsGiveEightWays) {
  StickRig<Joystick> rig({1080, 1920}, [](Joystick& j) {
    j.snapX = true;
    j.snapY = true;
  });
  const SnapCase cases[] = {
      {0, {0, 1}},     {10, {0, 1}},    {22, {0, 1}},     {23, {1, 1}},     {30, {1, 1}},  {45, {1, 1}},
      {67, {1, 1}},    {68, {1, 0}},    {80, {1, 0}},     {112, {1, 0}},    {113, {1, -1}}, {157, {1, -1}},
      {158, {0, -1}},  {180, {0, -1}},  {-30, {-1, 1}},   {-80, {-1, 0}},   {-135, {-1, -1}},
  };
  for (const SnapCase& c : cases) {
    const float a = glm::radians(c.degreesFromUp);
    // Sine gives x and cosine gives y because the angle starts at up and not at the x axis. 80
    // pixels keeps the finger inside the radius.
    rig.Down(1, glm::vec2(540, 560) + 80.0f * glm::vec2(std::sin(a), std::cos(a)));
    EXPECT_EQ(rig.stick->Direction(), c.snapped) << c.degreesFromUp << " degrees";
    rig.Up(1, {540, 560});
  }
}

TEST(Joystick, TheRadiusIsMeasuredInCanvasUnitsThroughTheScaleFactor) {
  // 2160 x 3840 against the 1080 x 1920 reference: a canvas unit is two pixels.
  StickRig<Joystick> rig({2160, 3840});
  ASSERT_FLOAT_EQ(rig.canvas->ScaleFactor(), 2.0f);
  const glm::vec2 centre = rig.BaseCentreOnScreen();
  // The radius of 100 units is 200 pixels here, so 100 pixels is half of it. Dividing pixels by
  // units without the scale factor would already give 1.
  rig.Down(1, centre + glm::vec2(100, 0));
  ExpectNear(rig.stick->Direction(), {0.5f, 0}, "half a radius");
  rig.Move(1, centre + glm::vec2(0, -200));
  ExpectNear(rig.stick->Direction(), {0, -1}, "one radius");
  // The finger moved 200 pixels, but the handle's position is in canvas units, hence 100.
  ExpectNear(rig.handle->AnchoredPosition(), {0, -100}, "handle in canvas units");
}

TEST(FloatingJoystick, TheBaseAppearsUnderTheFingerAndStaysWhileTheFingerDragsAway) {
  StickRig<FloatingJoystick> rig;
  EXPECT_FALSE(rig.BaseShown());
  rig.Down(1, {300, 700});
  EXPECT_TRUE(rig.BaseShown());
  ExpectNear(rig.BaseCentreOnScreen(), {300, 700}, "base under the finger");
  // The base was just centred on the finger, so the offset is zero until it moves.
  EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
  rig.Move(1, {500, 700});  // twice the radius
  ExpectNear(rig.stick->Direction(), {1, 0}, "unit direction");
  ExpectNear(rig.BaseCentreOnScreen(), {300, 700}, "the floating base does not follow");
  ExpectNear(rig.handle->AnchoredPosition(), {100, 0}, "handle at the rim");
  rig.Up(1, {500, 700});
  EXPECT_FALSE(rig.BaseShown());
  EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
  // One whole touch of down, drag and up raises the start event once.
  EXPECT_EQ(rig.starts, 1);
}

// The base moves by the part of the offset beyond the threshold. The finger is 200 pixels from the
// centre, or 2 radii; less the threshold of 1 that leaves 1 radius, so the base goes from x = 300
// to 400.
TEST(DynamicJoystick, DraggedToTwiceItsRadiusTheBaseFollowsByOneRadius) {
  StickRig<DynamicJoystick> rig({1080, 1920}, [](DynamicJoystick& j) { j.moveThreshold = -1.0f; });
  EXPECT_FLOAT_EQ(rig.stick->MoveThreshold(), 1.0f);
  EXPECT_FALSE(rig.BaseShown());
  rig.Down(1, {300, 700});
  ExpectNear(rig.BaseCentreOnScreen(), {300, 700}, "base under the finger");
  rig.Move(1, {500, 700});
  ExpectNear(rig.BaseCentreOnScreen(), {400, 700}, "base dragged one radius toward the finger");
  ExpectNear(rig.stick->Direction(), {1, 0}, "unit direction");
  // Within the threshold of the new centre the base stays.
  rig.Move(1, {400, 750});
  ExpectNear(rig.BaseCentreOnScreen(), {400, 700}, "inside the threshold");
  // 50 pixels above the new centre gives 0.5 upward; the old centre at x = 300 would have given a
  // rightward part too.
  ExpectNear(rig.stick->Direction(), {0, 0.5f}, "measured from the moved base");
  rig.Up(1, {400, 750});
  EXPECT_FALSE(rig.BaseShown());
}

TEST(Joystick, ClearingNeverRaisesStartInputAndDropsTheFingerThatIsStillDown) {
  StickRig<FloatingJoystick> rig;
  rig.Down(1, {300, 700});
  rig.Move(1, {400, 700});
  EXPECT_EQ(rig.starts, 1);
  rig.stick->ClearInput();  // the level ended
  EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(rig.handle->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_FALSE(rig.BaseShown());
  // Clearing has to end the manager's press as well, or the finger that is still down would go on
  // steering.
  EXPECT_FALSE(rig.input->IsPressed());
  rig.Move(1, {300, 900});  // the same finger moves on: nobody listens
  EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
  rig.Up(1, {300, 900});
  // Neither the clear nor the rest of the dropped touch may raise the event again.
  EXPECT_EQ(rig.starts, 1);
  // A fresh touch works as before.
  rig.Down(2, {300, 700});
  rig.Move(2, {300, 600});
  ExpectNear(rig.stick->Direction(), {0, -1}, "after the clear");
  EXPECT_EQ(rig.starts, 2);
}

TEST(Joystick, ASecondFingerNeverMovesTheStick) {
  StickRig<FloatingJoystick> rig;
  rig.Down(1, {300, 700});
  rig.Move(1, {350, 700});
  rig.Down(2, {800, 1200});
  rig.Move(2, {900, 1500});
  // The first finger is 50 pixels right of the base at (300, 700); the second must affect neither
  // direction nor base.
  ExpectNear(rig.stick->Direction(), {0.5f, 0}, "first finger only");
  ExpectNear(rig.BaseCentreOnScreen(), {300, 700}, "base stays");
  rig.Up(2, {900, 1500});
  // Lifting the second finger must not end the first one's press.
  rig.Move(1, {300, 750});
  ExpectNear(rig.stick->Direction(), {0, 0.5f}, "first finger still steers");
}

TEST(Joystick, HidingThePageClearsAndDeregistersShowingItRegistersAgain) {
  StickRig<FloatingJoystick> rig;
  rig.Down(1, {300, 700});
  rig.Move(1, {400, 700});
  // Deactivated in the middle of a drag, so no finger-up will reach the stick; hiding itself must
  // reset it and withdraw it as receiver.
  rig.stick->GetGameObject().SetActive(false);
  EXPECT_EQ(rig.stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(rig.input->InputReceiver(), nullptr);
  EXPECT_EQ(rig.starts, 1);
  // Lifted while hidden, so the touch after showing again is a new press.
  rig.Up(1, {400, 700});
  rig.stick->GetGameObject().SetActive(true);
  EXPECT_EQ(rig.input->InputReceiver(), rig.stick);
  rig.Down(1, {300, 700});
  rig.Move(1, {200, 700});
  ExpectNear(rig.stick->Direction(), {-1, 0}, "after showing again");
}

TEST(VariableJoystick, FixedModeKeepsTheBaseAndSwitchingBackFindsItsDesignedPlace) {
  StickRig<VariableJoystick> rig;
  EXPECT_TRUE(rig.BaseShown());
  rig.Down(1, {300, 700});
  ExpectNear(rig.BaseCentreOnScreen(), {540, 560}, "fixed base does not jump");
  // From the finger: (300 - 540) / 100 = -2.4 and (700 - 560) / 100 = 1.4. The length is about
  // 2.78, so the expected unit direction is roughly (-0.86, 0.50).
  const glm::vec2 offset(-2.4f, 1.4f);  // (300, 700) from (540, 560), in radii
  ExpectNear(rig.stick->Direction(), offset / glm::length(offset), "measured from the fixed base");
  rig.Up(1, {300, 700});
  EXPECT_TRUE(rig.BaseShown());

  // A joystick set up as floating hides its base at start; switched to fixed it
  // returns to where the designer put it, not where the start's clearing tap left it.
  StickRig<VariableJoystick> floating({1080, 1920}, [](VariableJoystick& j) { j.joystickType = JoystickType::Floating; });
  // Building this second rig resets the shared globals, so the first one must not be driven from
  // here on.
  EXPECT_FALSE(floating.BaseShown());
  floating.Down(1, {300, 700});
  ExpectNear(floating.BaseCentreOnScreen(), {300, 700}, "floating base under the finger");
  floating.Up(1, {300, 700});
  // The touch above moved the base to (300, 700), so the stick must have kept the designed
  // position separately to return to it.
  floating.stick->SetMode(JoystickType::Fixed);
  EXPECT_TRUE(floating.BaseShown());
  ExpectNear(floating.BaseCentreOnScreen(), {540, 560}, "designed place");

  floating.stick->SetMode(JoystickType::Dynamic);
  EXPECT_FALSE(floating.BaseShown());
  floating.Down(1, {300, 700});
  floating.Move(1, {500, 700});
  // No threshold is configured, so this relies on the default of one radius: 200 pixels of drag
  // move the base by 100.
  ExpectNear(floating.BaseCentreOnScreen(), {400, 700}, "dynamic mode drags the base");
  ExpectNear(floating.stick->Direction(), {1, 0}, "unit direction");
}

TEST(Joystick, OutsideACanvasItLogsAndStillAnswersWithAFiniteDirection) {
  InputRig rig;
  // Started before the stick exists, because its complaints come during its first frame.
  eng::LogCapture log;
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>("LooseStick");
  eng::GameObject* bg = rig.world.CreateGameObjectWith<eng::RectTransform>("Background", &go->GetTransform());
  Rt(bg)->SetSizeDelta({200, 200});
  auto* stick = go->AddComponent<FloatingJoystick>();
  // The handle is left unset on purpose: the stick has to report it and still work out a direction
  // without one.
  stick->background = Rt(bg);
  rig.Frame();
  EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("background and handle", eng::LogLevel::Error));
  rig.Down(1, {500, 600});
  rig.Move(1, {600, 650});
  const glm::vec2 d = stick->Direction();
  EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
  // The margin above 1 allows for rounding when the direction is normalised.
  EXPECT_LE(glm::length(d), 1.0001f);

  // A collapsed background gives no input rather than NaN.
  Rt(bg)->SetSizeDelta({0, 0});
  // With a size of zero the radius is zero as well, so dividing the offset by it would give no
  // finite result.
  rig.Move(1, {700, 650});
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

}  // namespace
