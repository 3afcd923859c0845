/*
 * Checks easing functions, curves and running tweens by their values at known times. The first two
 * tests call the maths directly; the rest use a fixture that owns a world and an owner object,
 * start a tween on a transform and tick the world in steps of 0.25 s. Results come back through
 * setter lambdas, the transform itself, the completion callback and the returned handle. A tween
 * is tied to its owner, so several tests destroy or deactivate the owner and check that the tween
 * falls silent.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/Globals.h"

namespace {

using eng::Ease;

TEST(Ease, EndsAreExactAndShapesDiffer) {
  // Walks the enum by number, so it relies on the values being contiguous with Linear first and
  // InOutBounce last. An ease added after InOutBounce would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(eng::EaseValue(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(eng::EaseValue(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    EXPECT_FLOAT_EQ(eng::EaseValue(static_cast<Ease>(e), 2.0f), 1.0f) << e << " clamps";
  }
  struct Case {
    Ease ease;
    float t, value;
  };
  // Values worked out by hand: InQuad is 0.5 * 0.5 = 0.25, OutQuad is 1 - 0.25 = 0.75, and
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
  const Case cases[] = {{Ease::Linear, 0.3f, 0.3f},    {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
                        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
                        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutBounce, 0.5f, 0.765625f}};
  for (const Case& c : cases) EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
  EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
  EXPECT_LT(eng::EaseValue(Ease::InBack, 0.2f), 0.0f) << "pulls back";
}

TEST(TweenCurve, CurveWinsOverEaseAndEmptySpanGivesEnd) {
  eng::TweenCurve shape;
  shape.ease = Ease::InQuad;
  // The arguments are the current time, start and end time, start and end value, and the shape.
  // Half way, InQuad gives 0.25, so 10 + 0.25 * 10 = 12.5.
  EXPECT_NEAR(eng::TweenCurve::Tween(0.5f, 0.0f, 1.0f, 10.0f, 20.0f, shape), 12.5f, 1e-5f);
  shape.curve = eng::AnimationCurve({{0, 0, 0, 0}, {0.3f, 1.5f, 0, 0}, {1, 0, 0, 0}});
  EXPECT_NEAR(shape.Evaluate(0.3f), 1.5f, 1e-5f);
  // 0.6 of a 2 s span is 0.3, where the curve peaks at 1.5, so the result is 1.5 * 2 = 3. A curve
  // may go beyond the end value.
  EXPECT_NEAR(eng::TweenCurve::Tween(0.6f, 0.0f, 2.0f, 0.0f, 2.0f, shape), 3.0f, 1e-5f);
  // The span has no length, so there is no fraction to compute. The end value comes back even
  // though this curve finishes at 0, which would otherwise give the start value.
  EXPECT_EQ(eng::TweenCurve::Tween(5.0f, 1.0f, 1.0f, 0.0f, 7.0f, shape), 7.0f);
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGlobals(); }
  void TearDown() override { test::ResetGlobals(); }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  eng::World world;
  eng::GameObject* go = world.CreateGameObject("Owner");
  // Bound to go, which needs world: the three members must keep this order.
  eng::Transform& tr = go->GetTransform();
};

TEST_F(TweenTest, FloatStepsEachFrameAndCompletesOnce) {
  std::vector<float> seen;
  int completed = 0;
  auto h = eng::Tween::Float(tr, 0.0f, 8.0f, 1.0f, [&](float v) { seen.push_back(v); },
                             {.ease = Ease::Linear, .onComplete = [&] { ++completed; }});
  ASSERT_EQ(seen, std::vector<float>{0.0f}) << "the start value is written in the call";
  EXPECT_TRUE(h.IsPlaying());
  // Four frames finish the 1 s tween. The two extra ones show that neither the setter nor
  // onComplete is called again.
  Frames(6);
  EXPECT_EQ(seen, (std::vector<float>{0, 2, 4, 6, 8}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsPlaying());
}

TEST_F(TweenTest, RealtimeRunsAtTimeScaleZeroAndScaledWaits) {
  float real = 0.0f, scaled = 0.0f;
  eng::Tween::Float(tr, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }, {.ease = Ease::Linear, .realtime = true});
  auto hs = eng::Tween::Float(tr, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }, {.ease = Ease::Linear});
  eng::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  // 1.5 s of real time in all: the value stops at 1 and does not run past it.
  Frames(4);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_TRUE(hs.IsPlaying());
}

TEST_F(TweenTest, TweenOfADestroyedOwnerStopsWithoutCallingBack) {
  eng::GameObject* victim = world.CreateGameObject("Victim");
  int calls = 0;
  bool completed = false;
  auto h = eng::Tween::Float(victim->GetTransform(), 0.0f, 1.0f, 1.0f, [&](float) { ++calls; },
                             {.onComplete = [&] { completed = true; }});
  auto move = eng::Tween::LocalMove(victim->GetTransform(), {5, 0, 0}, 1.0f);
  Frames(1);
  // Counted before Destroy, because the owner lives until the end of the next frame and the tween
  // may step once more in it. Hence the bound of before + 1.
  const int before = calls;
  eng::Destroy(victim);
  Frames(1);  // the destroy lands at the end of this frame
  const int atDestroy = calls;
  Frames(6);
  EXPECT_EQ(calls, atDestroy) << "no setter call after the owner died";
  EXPECT_LE(atDestroy, before + 1);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_FALSE(completed);
  h.Kill(true);  // harmless on a dead tween
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DeactivatingTheOwnerStopsItToo) {
  float v = 0.0f;
  eng::GameObject* panel = world.CreateGameObject("Panel");
  auto h = eng::Tween::Float(panel->GetTransform(), 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }, {.ease = Ease::Linear});
  Frames(1);
  panel->SetActive(false);
  Frames(4);
  EXPECT_FALSE(h.IsPlaying());
  // Keeps the value from its single frame, 0.25 of the way; stopping does not jump to the end.
  EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, MoveStartsFromWhereTheTransformIsWhenTheDelayEnds) {
  auto h = eng::Tween::LocalMove(tr, {10, 0, 0}, 1.0f, {.ease = Ease::Linear, .delay = 0.5f});
  // Moved after the tween was created. A start taken at creation would be x = 0 and would make the
  // object jump back when the delay ends.
  tr.SetLocalPosition({2, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(tr.LocalPosition().x, 2.0f) << "nothing written during the delay";
  Frames(1);  // delay over: the tween starts from x = 2
  EXPECT_FLOAT_EQ(tr.LocalPosition().x, 2.0f);
  // Half of the 1 s move from 2 to 10: 2 + 0.5 * 8 = 6.
  Frames(2);
  EXPECT_FLOAT_EQ(tr.LocalPosition().x, 6.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(tr.LocalPosition().x, 10.0f);
  EXPECT_FALSE(h.IsPlaying());
}

TEST_F(TweenTest, KillCompletesOnlyWhenAsked) {
  float v = -1.0f;
  int done = 0;
  auto a = eng::Tween::Float(tr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }, {.onComplete = [&] { ++done; }});
  Frames(1);
  a.Kill();
  EXPECT_LT(v, 1.0f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(a.IsPlaying());
  auto b = eng::Tween::Float(tr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }, {.onComplete = [&] { ++done; }});
  // Finishes within the call: the end value is written and onComplete runs before any frame.
  b.Kill(true);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(done, 1);
  Frames(4);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndScaleWorks) {
  float v = 0.0f;
  // The duration is that of one loop, so two loops of 0.5 s take 1 s: up to 4, then back to 0.
  eng::Tween::Float(tr, 0.0f, 4.0f, 0.5f, [&](float x) { v = x; }, {.ease = Ease::Linear, .loops = 2, .yoyo = true});
  Frames(1);
  EXPECT_FLOAT_EQ(v, 2.0f);
  Frames(2);  // 0.75 s: half way back
  EXPECT_FLOAT_EQ(v, 2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(v, 0.0f) << "an even number of yoyo loops ends at the start";

  eng::Tween::Scale(tr, glm::vec3(3.0f), 0.5f, {.ease = Ease::Linear});
  // Half way from the scale of 1 that the object still has to 3, which is 2.
  Frames(1);
  EXPECT_FLOAT_EQ(tr.LocalScale().y, 2.0f);
  Frames(1);
  EXPECT_TRUE(tr.LocalScale() == glm::vec3(3.0f));
}

TEST_F(TweenTest, StartingOnAnInactiveObjectIsRefused) {
  eng::GameObject* off = world.CreateGameObject("Off");
  off->SetActive(false);
  eng::LogCapture log;
  int calls = 0;
  // Even the start value, normally written in this call, is held back. The caller gets a handle
  // that is not playing, and one warning is logged.
  auto h = eng::Tween::Float(off->GetTransform(), 0.0f, 1.0f, 1.0f, [&](float) { ++calls; });
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

}  // namespace
