/*
 * Drives the animator state machine frame by frame and checks which state it is in, which events
 * it raises and what its clips write to the transform. Small controllers and clips are written as
 * JSON into a temporary folder that becomes the asset root, so loading goes through the normal
 * asset path. A test sets parameters, ticks the world by a fixed step and then looks at the
 * result. Subscriptions come before the frames whose events they count. The last part loads broken
 * controllers and checks that the error names both the file and the field.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace {

using eng::Animator;
using eng::AnimatorController;
using eng::AnimatorStateInfo;
using eng::AnimatorUpdateMode;

constexpr float kDt = 1.0f / 64.0f;  // exact in binary, so clip ends land on a frame

// A two-state page: "Show"/"Hide" triggers, both states resting with their clip.
const char* kShowHideController = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"},
                 {"name": "MoveSpeed", "type": "Float", "defaultFloat": 1}],
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "tag": "Off", "resting": true, "clip": "Fade.json",
     "transitions": [{"to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]}]},
    {"name": "Shown", "tag": "On", "resting": true, "clip": "Grow.json", "speedParameter": "MoveSpeed"}
  ],
  "anyState": [{"to": "Hidden", "conditions": [{"parameter": "Hide", "mode": "If"}]}]
})";
// 0.25 s: scale 0 -> 1, straight.
const char* kGrowClip = R"({"type": "AnimationClip", "curves": [{"property": "Transform.localScale",
  "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1}]}}]})";
// Drives only x, unlike the clip above, and stops at 0.5, so a finished fade can be told apart
// from a reset scale.
const char* kFadeClip = R"({"type": "AnimationClip", "length": 0.125, "curves": [{"property": "Transform.localScale.x",
  "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.125, "value": 0.5}]}}]})";
// 1 s looping idle with an event each loop, and an exit-time transition half way.
const char* kLoopController = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Go", "type": "Bool"}, {"name": "Level", "type": "Int"}],
  "states": [
    {"name": "Idle", "clip": "Loop.json",
     "transitions": [{"to": "Wave", "hasExitTime": true, "exitTime": 0.5,
                      "conditions": [{"parameter": "Go", "mode": "If"}]},
                     {"to": "Big", "conditions": [{"parameter": "Level", "mode": "Greater", "threshold": 2}]}]},
    {"name": "Wave", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0}]},
    {"name": "Big"}
  ]
})";
const char* kLoopClip = R"({"type": "AnimationClip", "length": 1, "loop": true,
  "curves": [{"path": "Arm", "property": "Transform.localPosition.y",
              "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}],
  "events": [{"time": 0.25, "function": "Step", "argument": "left"}]})";

// Records the argument of each "Step" message in order. Returning false for other names tells the
// sender that the message was not handled here.
class StepCounter : public eng::Component {
 public:
  std::vector<std::string> args;
  bool OnMessage(std::string_view method, std::string_view arg) override {
    if (method != "Step") return false;
    args.emplace_back(arg);
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobals();
    // With the root on the temporary folder, controllers can refer to their clips by bare file
    // name.
    eng::Assets::SetRoot(dir.Path());
    test::WriteFile(dir / "ShowHide.json", kShowHideController);
    test::WriteFile(dir / "Grow.json", kGrowClip);
    test::WriteFile(dir / "Fade.json", kFadeClip);
    test::WriteFile(dir / "LoopCtl.json", kLoopController);
    test::WriteFile(dir / "Loop.json", kLoopClip);
  }
  void TearDown() override {
    test::ResetGlobals();
    // The asset root is global, so it goes back to "assets" before the next test, and before the
    // folder is deleted with the fixture.
    eng::Assets::SetRoot("assets");
  }
  // Nothing is ticked here, so the caller can still subscribe and set parameters before the first
  // frame.
  Animator* Make(const std::string& controller, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal,
                 const std::string& name = "Page") {
    auto* go = world.CreateGameObject(name);
    auto* a = go->AddComponent<Animator>();
    a->SetController(eng::Assets::Load<AnimatorController>(controller));
    a->SetUpdateMode(mode);
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }
  // One axis is enough for the grow clip, which writes all three alike. The fade clip writes only
  // x, so its tests read x directly.
  static float ScaleY(Animator* a) { return a->GetTransform().LocalScale().y; }

  test::TempDir dir;
  eng::World world;
};

TEST_F(AnimatorTest, ShowTriggerMovesToShownAndRestsOnceWhenItsClipEnds) {
  Animator* a = Make("ShowHide.json");
  std::vector<std::string> rests;
  a->RestingStateReached.Subscribe([&](const AnimatorStateInfo& s) { rests.push_back(s.name); });
  a->SetTrigger("Show");
  // A trigger can be read like a bool for as long as it has not been consumed.
  EXPECT_TRUE(a->GetBool("Show"));

  // The frame that takes the transition enters the new state at time 0 and does not advance its
  // clip. The clip time therefore counts from the next frame.
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Shown");
  EXPECT_EQ(a->CurrentStateTag(), "On");
  EXPECT_FALSE(a->GetBool("Show")) << "the transition consumes its trigger";
  EXPECT_FLOAT_EQ(ScaleY(a), 0.0f) << "the first frame of the clip is written on entry";
  EXPECT_TRUE(rests.empty()) << "the hidden state was left before it could rest";

  Frames(15);  // 15/64 s < 0.25 s
  EXPECT_TRUE(rests.empty());
  // 15/64 s of a 16/64 s clip on a straight ramp is 15/16.
  EXPECT_NEAR(ScaleY(a), 15.0f / 16.0f, 1e-5f);
  Frames(1);  // 16/64 = 0.25 s: the clip ends
  ASSERT_EQ(rests, std::vector<std::string>{"Shown"});
  EXPECT_FLOAT_EQ(ScaleY(a), 1.0f);
  Frames(40);
  EXPECT_EQ(rests.size(), 1u) << "one resting call per entry";
  EXPECT_EQ(a->CurrentStateName(), "Shown");

  // Any-state "Hide" back; a second Hide while hidden does not re-enter (no self transition).
  a->SetTrigger("Hide");
  // The fade lasts 0.125 s = 8/64 s, plus one frame for the entry.
  Frames(9);  // the entry frame, then 8/64 s
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  EXPECT_EQ(rests, (std::vector<std::string>{"Shown", "Hidden"}));
  EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 0.5f);
  // The any-state transition leads to the state it is already in. It must not be taken, since
  // re-entry would restart the fade and add a third rest.
  a->SetTrigger("Hide");
  Frames(20);
  EXPECT_EQ(rests.size(), 2u);
  EXPECT_TRUE(a->GetBool("Hide")) << "a trigger no transition used stays set";
}

TEST_F(AnimatorTest, PageControllerRestsOnAndOffAndHandlerMayDisable) {
  // Replaces the temporary root with the real asset folder, because the controller under test is
  // the one the UI uses.
  eng::Assets::SetRoot(test::AssetsDir());
  Animator* a = Make("anim/ui/PageController.json", AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(a->HasParameter("TransitionIn"));
  // Parameters can be looked up by name or by the hash of the name.
  EXPECT_TRUE(a->HasParameter(Animator::StringToHash("Alternative")));
  EXPECT_FALSE(a->HasParameter("Show"));
  std::vector<std::string> tags;
  // As a page does: completing a transition switches the animator off.
  a->RestingStateReached.Subscribe([&](const AnimatorStateInfo& s) {
    tags.push_back(s.tag);
    // The animator is switched off from inside its own event, so it must cope with being disabled
    // while it is still in the middle of an update.
    a->SetEnabled(false);
  });
  a->SetTrigger("TransitionIn");
  Frames(30);
  EXPECT_EQ(tags, std::vector<std::string>{"On"});
  EXPECT_FALSE(a->Enabled());
  EXPECT_NEAR(ScaleY(a), 1.0f, 1e-5f);

  // Enabling again must keep the "On" state: restarting in the default state would lose the place
  // that TransitionOut leaves from.
  a->SetEnabled(true);
  a->SetTrigger("TransitionOut");
  Frames(30);
  EXPECT_EQ(tags, (std::vector<std::string>{"On", "Off"}));
  EXPECT_EQ(a->CurrentStateName(), "Off");
  EXPECT_NEAR(ScaleY(a), 0.85f, 1e-5f);
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZeroAndNormalDoesNot) {
  Animator* normal = Make("ShowHide.json", AnimatorUpdateMode::Normal, "Normal");
  Animator* unscaled = Make("ShowHide.json", AnimatorUpdateMode::UnscaledTime, "Unscaled");
  int normalRests = 0, unscaledRests = 0;
  normal->RestingStateReached.Subscribe([&](const AnimatorStateInfo&) { ++normalRests; });
  unscaled->RestingStateReached.Subscribe([&](const AnimatorStateInfo&) { ++unscaledRests; });
  normal->SetTrigger("Show");
  unscaled->SetTrigger("Show");
  // Stops scaled time for both animators; only the one in unscaled mode goes on receiving the real
  // step from Tick.
  eng::Time::SetTimeScale(0.0f);
  // 64 frames are one second, four times the length of the clip, so a single rest also shows that
  // it is not repeated.
  Frames(64);
  // The normal one took its transition (no time needed) but its clip stands still.
  EXPECT_EQ(normal->CurrentStateName(), "Shown");
  EXPECT_FLOAT_EQ(normal->NormalizedTime(), 0.0f);
  EXPECT_EQ(normalRests, 0);
  EXPECT_EQ(unscaledRests, 1);
  EXPECT_GE(unscaled->NormalizedTime(), 1.0f);
  eng::Time::SetTimeScale(1.0f);
  // The normal animator spent its entry frame while time stood still, so all 16 frames count:
  // 16/64 s is exactly the clip length.
  Frames(16);
  EXPECT_EQ(normalRests, 1);
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsPassedOncePerLoop) {
  Animator* a = Make("LoopCtl.json");
  // The clip drives a child by the path "Arm", so the child has to exist before the first frame
  // binds it.
  world.CreateGameObject("Arm", &a->GetTransform());
  auto* steps = a->GetGameObject().AddComponent<StepCounter>();

  // The exit time counts as an instant that is crossed, not as a threshold that stays passed.
  // Missing it with "Go" false means waiting for the next loop, at 1.5.
  Frames(32);  // 0.5 s: the exit time passes while "Go" is false
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetBool("Go", true);
  Frames(16);  // to 0.75: no new crossing yet
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_NEAR(a->NormalizedTime(), 0.75f, 1e-5f);
  // 32 + 16 + 47 = 95 frames, and 95/64 = 1.484375, one frame short of the crossing.
  Frames(47);  // to 1.484375
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  Frames(1);  // 1.5: crossing in the second loop
  EXPECT_EQ(a->CurrentStateName(), "Wave");
  EXPECT_TRUE(a->GetBool("Go")) << "bools are not consumed";
  // The event at 0.25 fired in both loops, sent to the object as a message.
  EXPECT_EQ(steps->args, (std::vector<std::string>{"left", "left"}));
  // The arm followed the loop up to the moment of leaving, half way through loop two.
  EXPECT_NEAR(a->GetTransform().Find("Arm")->LocalPosition().y, 0.5f, 1e-4f);

  // A clip-less state is at its end at once: exit time 0 takes it straight back.
  a->SetBool("Go", false);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  // The threshold is 2 and Greater is strict, so 2 does not pass but 3 does.
  a->SetInteger("Level", 2);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetInteger("Level", 3);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Big");
}

TEST_F(AnimatorTest, PlayJumpsByNameAndUpdateZeroWritesTheFrame) {
  Animator* a = Make("ShowHide.json");
  int entered = 0;
  // Each entry is expected to be "Shown", so the test would also fail if the return to "Hidden" by
  // Rebind reached this handler.
  a->StateEntered.Subscribe([&](const AnimatorStateInfo& s) {
    EXPECT_EQ(s.name, "Shown");
    ++entered;
  });
  // The second argument is a fraction of the clip, not seconds. The entry event is raised inside
  // Play, so the count is already 1 before any update.
  EXPECT_TRUE(a->Play("Shown", 0.5f));
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(a->CurrentStateName(), "Shown");
  // A zero step moves no time but still writes the current frame: half way through the ramp gives
  // 0.5.
  a->Update(0.0f);
  EXPECT_NEAR(ScaleY(a), 0.5f, 1e-5f);
  const glm::vec3 scale = a->GetTransform().LocalScale();
  EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z) << "a curve without a channel drives every channel";

  eng::LogCapture log;
  EXPECT_FALSE(a->Play("Nowhere"));
  EXPECT_TRUE(log.Contains("no state named \"Nowhere\"", eng::LogLevel::Warning));
  // A failed Play leaves the current state alone.
  EXPECT_EQ(a->CurrentStateName(), "Shown");

  // Returns to the default state. The zero update then writes the start of the fade, which sets x
  // from 0.5 back to 1.
  a->Rebind();
  a->Update(0.0f);
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(AnimatorTest, SpeedParameterScalesStateTime) {
  Animator* a = Make("ShowHide.json");
  // Entered by Play and not by a trigger, so no frame is spent on a transition and each tick below
  // counts as clip time.
  a->Play("Shown");
  a->SetFloat("MoveSpeed", 0.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
  a->SetFloat("MoveSpeed", 2.0f);
  Frames(4);  // 4/64 s at double speed = half the clip
  // 4/64 s * 2 = 0.125 s, half of the 0.25 s clip.
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(a->GetFloat("MoveSpeed"), 2.0f);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndReadNeutral) {
  Animator* a = Make("ShowHide.json");
  eng::LogCapture log;
  // Three identical calls, one warning: repeats for the same parameter are held back, so a call
  // made each frame does not flood the log.
  for (int i = 0; i < 3; ++i) a->SetFloat("Carrying", 1.0f);
  a->SetBool("Show", true);  // a trigger, not a bool
  // Counted before the getters below, which would be free to add warnings of their own.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("parameter \"Carrying\" does not exist"));
  EXPECT_TRUE(log.Contains("parameter \"Show\" is not a Bool"));
  EXPECT_FALSE(a->GetBool("Show"));
  EXPECT_EQ(a->GetInteger("Carrying"), 0);

  // An animator without a controller takes every call quietly (warnings aside).
  auto* bare = world.CreateGameObject("Bare")->AddComponent<Animator>();
  // Without a controller there are no parameters or states, so each call has to return without
  // touching any: lookups fail and the state name is empty.
  bare->SetTrigger("Show");
  bare->Update(1.0f);
  EXPECT_FALSE(bare->HasParameter("Show"));
  EXPECT_EQ(bare->CurrentStateName(), "");
}

TEST_F(AnimatorTest, FieldsLoadFromJsonOnAComponent) {
  // LoadScene takes a bare name and finds the file in the "scenes" folder below the asset root.
  std::filesystem::create_directories(dir / "scenes");
  test::WriteFile(dir / "scenes" / "Anim.json", R"({"objects": [{"name": "P", "components": [
      {"type": "Animator", "controller": "ShowHide.json", "updateMode": "UnscaledTime"}]}]})");
  eng::Scene* scene = world.LoadScene("Anim");
  ASSERT_NE(scene, nullptr);
  auto* a = world.Find("P")->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
  // The default state is current as soon as the scene is loaded, before any tick.
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  EXPECT_TRUE(a->HasParameter("Hide"));
}

// ---------------------------------------------------------------- load errors

// Two looping ramps of x, 0 -> 1 over 1 s and 0 -> 10 over 3 s, blended by "Speed" from 0 to 1.
TEST_F(AnimatorTest, BlendStateMixesTwoMotionsOnOneCycle) {
  test::WriteFile(dir / "Short.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
    "curves": [{"property": "Transform.localPosition.x", "curve": {"tangents": "Linear",
                "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}]})");
  test::WriteFile(dir / "Long.json", R"({"type": "AnimationClip", "length": 3, "loop": true,
    "curves": [{"property": "Transform.localPosition.x", "curve": {"tangents": "Linear",
                "keys": [{"time": 0, "value": 0}, {"time": 3, "value": 10}]}}]})");
  test::WriteFile(dir / "Blend.json", R"({"type": "AnimatorController",
    "parameters": [{"name": "Speed", "type": "Float"}],
    "states": [{"name": "Move", "blendParameter": "Speed",
                "blend": [{"clip": "Short.json", "threshold": 0}, {"clip": "Long.json", "threshold": 1}]}]})");
  Animator* a = Make("Blend.json");
  auto x = [&] { return a->GetTransform().LocalPosition().x; };

  // The cycle length is blended with the same weights as the motions: 0.5 * 1 s + 0.5 * 3 s = 2 s,
  // so an update of 1 s reaches the middle.
  a->SetFloat("Speed", 0.5f);  // half way: a 2 s cycle
  a->Update(1.0f);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);
  // Both clips are sampled at the same fraction, not at the same second: the short one gives 0.5,
  // the long one 5, and the mix is 2.75.
  EXPECT_NEAR(x(), 0.5f * 0.5f + 0.5f * 5.0f, 1e-4f);
  // A new speed keeps the place in the cycle: only the mix changes.
  a->SetFloat("Speed", 1.0f);
  a->Update(0.0f);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
  // The long motion plays alone now, so 1.5 s adds 1.5 / 3 to the 0.5 already passed and the loop
  // wraps to x = 0.
  a->Update(1.5f);  // half of the 3 s cycle: back to its start
  EXPECT_NEAR(x(), 0.0f, 1e-3f);
  // Outside the thresholds the nearest motion plays alone; NaN counts as the lowest.
  struct Case { float speed; float expected; } cases[] = {{2.0f, 10.0f / 3.0f}, {-1.0f, 1.0f / 3.0f}, {std::nanf(""), 1.0f / 3.0f}};
  // At a third of the cycle the long motion alone gives 10/3 and the short one 1/3. The value
  // therefore tells which one was picked and that the weight did not run past 0 or 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Starts each case from the same place, since the cycle position would otherwise carry over
    // from the case before.
    a->Play("Move", 1.0f / 3.0f);
    a->SetFloat("Speed", c.speed);
    a->Update(0.0f);
    EXPECT_NEAR(x(), c.expected, 1e-4f);
  }
}

struct LoadErrorCase {
  const char* name;
  const char* controller;
  const char* fragment;  // expected in the message, after the file name
};

class ControllerLoadErrors : public ::testing::TestWithParam<LoadErrorCase> {
 protected:
  void SetUp() override { eng::Assets::SetRoot(dir.Path()); }
  void TearDown() override { eng::Assets::SetRoot("assets"); }
  test::TempDir dir;
};

TEST_P(ControllerLoadErrors, NameFileAndField) {
  const LoadErrorCase& c = GetParam();
  // The event at 2 s lies beyond the 1 s length, so a controller that uses this clip fails inside
  // the clip. The second clip is valid and serves the cases whose fault lies in the controller.
  test::WriteFile(dir / "Bad.json", R"({"type": "AnimationClip", "length": 1, "events": [{"time": 2, "function": "F"}]})");
  test::WriteFile(dir / "Ok.json", R"({"type": "AnimationClip", "length": 1})");
  // Named after the case, so the start of the message can be compared with a name that differs
  // from test to test.
  const std::string file = std::string(c.name) + ".json";
  test::WriteFile(dir / file, c.controller);
  try {
    eng::Assets::Load<AnimatorController>(file);
    ADD_FAILURE() << "loaded without error";
  } catch (const eng::AssetError& e) {
    const std::string msg = e.what();
    // rfind with position 0 can only match at the very start, so this is a prefix test. The
    // controller file must come first even when the fault lies in a clip it loads.
    EXPECT_EQ(msg.rfind(file, 0), 0u) << msg;
    EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
  }
}

// Joins adjacent string literals at compile time, so body must itself be a literal. It is pasted
// inside the array and may hold several states, as in DuplicateState. Commas within it are part of
// the literal and do not split the macro argument. "T" is a Trigger and "F" a Float, which gives
// the cases one parameter of the wrong type and one of the right type.
#define STATE(body) R"({"type": "AnimatorController", "parameters": [{"name": "T", "type": "Trigger"}, {"name": "F", "type": "Float"}], "states": [)" body "]}"

// Fragments hold the field path with its indices, and mostly the reason too. BadClip shows how
// paths chain: the field in the controller, then the clip file, then the field in the clip.
// BlendThresholdsFall uses 1 twice, so equal thresholds are refused as well as falling ones. The
// case name serves as both file name and test name, so it must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerLoadErrors,
    ::testing::Values(
        LoadErrorCase{"UnknownTarget", STATE(R"({"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]})"),
                      "AnimatorController.states[0].transitions[0].to: no state named \"B\""},
        LoadErrorCase{"UnknownParameter",
                      STATE(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]})"),
                      "states[0].transitions[0].conditions[0].parameter: no parameter named \"X\""},
        LoadErrorCase{"ModeMismatch",
                      STATE(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]})"),
                      "conditions[0].mode"},
        LoadErrorCase{"NoCondition", STATE(R"({"name": "A", "transitions": [{"to": "A"}]})"),
                      "states[0].transitions[0]: a transition needs conditions, an exit time or both"},
        LoadErrorCase{"DuplicateState", STATE(R"({"name": "A"}, {"name": "A"})"), "states[1].name: state \"A\" is declared twice"},
        LoadErrorCase{"UnknownField", STATE(R"({"name": "A", "speeed": 2})"), "states[0]: unknown field \"speeed\""},
        LoadErrorCase{"MissingClip", STATE(R"({"name": "A", "clip": "Nope.json"})"), "states[0].clip: Nope.json: file not found"},
        LoadErrorCase{"BadClip", STATE(R"({"name": "A", "clip": "Bad.json"})"),
                      "states[0].clip: Bad.json: AnimationClip.events[0].time: 2 is outside the clip"},
        LoadErrorCase{"SpeedParameterType", STATE(R"({"name": "A", "clip": "Ok.json", "speedParameter": "T"})"),
                      "states[0].speedParameter: no Float parameter named \"T\""},
        LoadErrorCase{"BlendParameterType",
                      STATE(R"({"name": "A", "blendParameter": "T", "blend": [{"clip": "Ok.json", "threshold": 0}]})"),
                      "states[0].blendParameter: no Float parameter named \"T\""},
        LoadErrorCase{"BlendThresholdsFall",
                      STATE(R"({"name": "A", "blendParameter": "F", "blend": [{"clip": "Ok.json", "threshold": 1},
                                                                              {"clip": "Ok.json", "threshold": 1}]})"),
                      "states[0].blend[1].threshold: thresholds must rise"},
        LoadErrorCase{"BlendAndClip",
                      STATE(R"({"name": "A", "clip": "Ok.json", "blendParameter": "F", "blend": [{"clip": "Ok.json"}]})"),
                      "states[0].clip: a blend state takes its clips from \"blend\""},
        LoadErrorCase{"BadParameterType",
                      R"({"type": "AnimatorController", "parameters": [{"name": "P", "type": "Vector"}], "states": [{"name": "A"}]})",
                      "parameters[0].type: unknown value \"Vector\""},
        LoadErrorCase{"UnknownDefault", R"({"type": "AnimatorController", "defaultState": "Z", "states": [{"name": "A"}]})",
                      "AnimatorController.defaultState: no state named \"Z\""},
        LoadErrorCase{"NoStates", R"({"type": "AnimatorController", "states": []})", "AnimatorController.states: a controller needs"},
        LoadErrorCase{"Syntax", R"({"type": "AnimatorController", "states": [)", "JSON syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
