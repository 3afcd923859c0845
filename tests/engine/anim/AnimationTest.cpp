// The legacy Animation player and the animated-property registry it binds through.
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/Globals.h"

namespace {

// Stands for a component of another room (a UI graphic) that registers its values.
class Dial : public eng::Component {
 public:
  float level = 0.0f;
  glm::vec4 tint{1.0f};
};
ENG_COMPONENT(Dial);
// The initialiser runs before main, so the property is known by the time a test resolves it. The
// bool exists only to make that call happen, hence maybe_unused.
[[maybe_unused]] const bool kDialLevel = eng::AnimatedProperties::Add<Dial, float>(
    "Dial.level", [](const Dial& d) { return d.level; }, [](Dial& d, float v) { d.level = v; });
[[maybe_unused]] const bool kDialTint = eng::AnimatedProperties::Add<Dial, glm::vec4>(
    "Dial.tint", [](const Dial& d) { return d.tint; }, [](Dial& d, const glm::vec4& v) { d.tint = v; });

// A path is a registered name, optionally followed by one channel letter. Channel -1 stands for
// the whole value; r, g, b, a and x, y, z count from 0. A letter beyond the width of the type, or
// on a single float, makes the whole lookup fail.
TEST(AnimatedProperties, ResolveNamesAndChannels) {
  struct Case {
    const char* path;
    bool found;
    const char* property;
    int channel;
  };
  const Case cases[] = {
      {"Transform.localScale", true, "Transform.localScale", -1},
      {"Transform.localPosition.y", true, "Transform.localPosition", 1},
      {"Dial.tint.a", true, "Dial.tint", 3},
      {"Dial.tint.r", true, "Dial.tint", 0},
      {"GameObject.active", true, "GameObject.active", -1},
      {"Transform.localScale.w", false, "", 0},  // only three channels
      {"Dial.level.y", false, "", 0},
      {"Transform.localScale.q", false, "", 0},
      {"Graphic.alpha", false, "", 0},  // not registered in this program
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    const eng::AnimatedProperty* p = nullptr;
    // 99 is no valid channel, so a successful lookup that forgot to set it would show up below.
    int channel = 99;
    ASSERT_EQ(eng::AnimatedProperties::Resolve(c.path, p, channel), c.found) << c.path;
    // For a failed lookup the property and channel columns are only fillers, and p may still be
    // null.
    if (!c.found) continue;
    EXPECT_EQ(p->name, c.property) << c.path;
    EXPECT_EQ(channel, c.channel) << c.path;
  }
}

class AnimationTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, because the time scale is global and one test sets it to zero.
  void SetUp() override { test::ResetGlobals(); }
  void TearDown() override { test::ResetGlobals(); }

  static std::shared_ptr<eng::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->SetName(name);
    c->SetLength(length);
    c->SetLoop(loop);
    return c;
  }

  // The order of these three matters: members are initialised as declared, and each one is built
  // from the one before it.
  eng::World world;
  eng::GameObject* root = world.CreateGameObject("Root");
  eng::Animation* anim = root->AddComponent<eng::Animation>();
};

TEST_F(AnimationTest, ClipDrivesRegisteredPropertiesOfChildren) {
  eng::GameObject* knob = world.CreateGameObject("Knob", &root->GetTransform());
  auto* dial = knob->AddComponent<Dial>();
  eng::GameObject* lamp = world.CreateGameObject("Lamp", &knob->GetTransform());
  auto clip = Clip("Turn", 1.0f, false);
  clip->AddCurve("Knob", "Dial.level", eng::AnimationCurve::Linear(0, 0, 1, 10));
  clip->AddCurve("Knob", "Dial.tint.a", eng::AnimationCurve::Linear(0, 1, 1, 0));
  // Stays at 1 until 0.6 s and reaches 0 at 0.7 s, so the samples at 0.25 s and 0.75 s fall
  // clearly on either side of the switch.
  clip->AddCurve("Knob/Lamp", "GameObject.active", eng::AnimationCurve({{0, 1, 0, 0}, {0.6f, 1, 0, 0}, {0.7f, 0, 0, 0}}));
  anim->AddClip(clip);

  ASSERT_TRUE(anim->Play("Turn"));
  // Play itself writes the first frame, before time has advanced.
  EXPECT_FLOAT_EQ(dial->level, 0.0f);
  anim->Advance(0.25f);
  EXPECT_NEAR(dial->level, 2.5f, 1e-5f);
  EXPECT_NEAR(dial->tint.a, 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(dial->tint.r, 1.0f) << "other channels keep their value";
  EXPECT_TRUE(lamp->ActiveSelf());
  anim->Advance(0.5f);
  EXPECT_FALSE(lamp->ActiveSelf());
  EXPECT_TRUE(anim->IsPlaying("Turn"));
  // This takes the time to 1.25 s, past the length of 1 s; the level must stop at the end value 10
  // and not run on to 12.5.
  anim->Advance(0.5f);
  EXPECT_FALSE(anim->IsPlaying()) << "a clip that does not loop ends on its last frame";
  EXPECT_FLOAT_EQ(dial->level, 10.0f);
}

// A clip binds its targets once; when the bound component is destroyed and another
// takes its place, the clip drives the new one.
TEST_F(AnimationTest, ABoundComponentReplacedIsFoundAgain) {
  eng::GameObject* knob = world.CreateGameObject("Knob", &root->GetTransform());
  auto* first = knob->AddComponent<Dial>();
  auto clip = Clip("Turn", 1.0f, false);
  clip->AddCurve("Knob", "Dial.level", eng::AnimationCurve::Linear(0, 0, 1, 10));
  anim->AddClip(clip);
  ASSERT_TRUE(anim->Play("Turn"));
  anim->Advance(0.25f);
  EXPECT_NEAR(first->level, 2.5f, 1e-5f);
  // Removed at once, so the old component is gone before its successor is added. From here on,
  // first must not be read.
  world.DestroyImmediate(first);
  auto* second = knob->AddComponent<Dial>();
  anim->Advance(0.25f);
  // Rebinding keeps the playing time: 0.25 + 0.25 = 0.5 s, which gives 5 and not 2.5 from a
  // restart.
  EXPECT_NEAR(second->level, 5.0f, 1e-5f);
}

TEST_F(AnimationTest, BadBindingsAreLoggedAndTheRestStillPlays) {
  eng::GameObject* knob = world.CreateGameObject("Knob", &root->GetTransform());
  auto* dial = knob->AddComponent<Dial>();
  auto clip = Clip("Mixed", 1.0f, false);
  clip->AddCurve("Knob", "Graphic.alpha", eng::AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("Missing", "Dial.level", eng::AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("", "Dial.level", eng::AnimationCurve::Linear(0, 0, 1, 1));  // root has no Dial
  clip->AddCurve("Knob", "Dial.level", eng::AnimationCurve::Linear(0, 0, 1, 4));
  anim->AddClip(clip);
  // Capturing has to start before Play, so that messages from binding are caught whether they come
  // there or in the first Advance.
  eng::LogCapture log;
  anim->Play("Mixed");
  anim->Advance(0.5f);
  EXPECT_TRUE(log.Contains("clip Mixed: unknown animated property \"Graphic.alpha\"", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("no object \"Missing\" below Root", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("object \"Root\" has nothing to take \"Dial.level\"", eng::LogLevel::Warning));
  // The good curve comes last in the clip, so reaching 0.5 * 4 = 2 shows that the three bad ones
  // before it did not stop the binding.
  EXPECT_NEAR(dial->level, 2.0f, 1e-5f);
  anim->Advance(0.1f);
  // One error and two warnings, with nothing added by the second Advance.
  EXPECT_EQ(log.Count(eng::LogLevel::Error) + log.Count(eng::LogLevel::Warning), 3) << "bindings are checked once";
}

TEST_F(AnimationTest, LoopingPlaysUntilStopAndUnknownClipWarns) {
  auto clip = Clip("Spin", 0.5f, true);
  clip->AddCurve("", "Transform.localEulerAngles.y", eng::AnimationCurve::Linear(0, 0, 0.5f, 90));
  clip->AddEvent({0.0f, "Tick", ""});
  anim->SetDefaultClip(clip);
  anim->SetUnscaledTime(true);
  int ticks = 0;
  // Subscribed before Play, so that the event at time 0 cannot be missed.
  anim->ClipEventRaised.Subscribe([&](const eng::ClipEvent&) { ++ticks; });
  ASSERT_TRUE(anim->Play());
  eng::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) world.Tick(0.125f);  // 1.25 s of real time
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  // 1.25 s into a 0.5 s loop is 0.25 s, half of the way to 90 degrees.
  EXPECT_NEAR(anim->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_EQ(ticks, 3) << "at 0, 0.5 and 1.0";
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
  world.Tick(0.125f);
  EXPECT_NEAR(anim->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f) << "Stop leaves values where they are";

  eng::LogCapture log;
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(log.Contains("no clip named \"Nope\"", eng::LogLevel::Warning));
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabled) {
  auto clip = Clip("Pop", 0.25f, false);
  clip->AddCurve("", "Transform.localScale", eng::AnimationCurve::Linear(0, 0.5f, 0.25f, 1));
  eng::GameObject* go = world.CreateGameObject("Holder");
  // Inactive while it is put together: the component must have its default clip before activation
  // starts automatic play.
  go->SetActive(false);
  auto* a = go->AddComponent<eng::Animation>();
  a->SetDefaultClip(clip);
  go->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Pop"));
  // The start value 0.5 is there without any Tick, so activation both starts the clip and writes
  // its first frame.
  EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 0.5f);
}

}  // namespace
