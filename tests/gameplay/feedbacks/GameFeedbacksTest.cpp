// The game's feedback kinds played by a feedback player in a ticking world.

#include <gtest/gtest.h>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "gameplay/feedbacks/GameFeedbacks.h"
#include "tests/support/Globals.h"

namespace {

// Each test gets a fresh fixture. The feedbacks under test sit on the player's own object,
// "Player", while "Target" is the object they move or scale.
struct FeedbackRig : ::testing::Test {
  // Members initialise in declaration order, so the world has to stand before the objects it
  // creates.
  eng::World world;
  eng::GameObject* go = world.CreateGameObject("Player");
  eng::GameObject* target = world.CreateGameObject("Target");
  eng::FeedbackPlayer* player = nullptr;
  FeedbackRig() {
    test::ResetGlobals();
    player = go->AddComponent<eng::FeedbackPlayer>();
  }
  ~FeedbackRig() override { test::ResetGlobals(); }
  void Frames(int n) {
    // An eighth of a second is exact in binary, so frame times add up without rounding: 4 frames
    // are exactly 0.5 s.
    for (int i = 0; i < n; ++i) world.Tick(0.125f);
  }
  // Takes one time per segment, so a path of n points goes with n - 1 times. The first and last
  // tweens get different eases, so a position inside a segment is not simply proportional to time;
  // the tests compare such positions by range only.
  PositionPathFeedback* Path(std::vector<glm::vec3> points, std::vector<float> times) {
    auto* f = go->AddComponent<PositionPathFeedback>();
    f->AnimatePositionTarget = target;
    f->Positions = std::move(points);
    f->TimePerPosition = std::move(times);
    f->FirstAnimatePositionTween.ease = eng::Ease::InSine;
    f->LastAnimatePositionTween.ease = eng::Ease::OutSine;
    return f;
  }
};

TEST_F(FeedbackRig, AThreePointPathTakesItsSegmentTimesAndRaisesItsEventPerSegment) {
  PositionPathFeedback* f = Path({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {0.5f, 1.0f});
  int ends = 0;
  std::vector<int> indexAtEnd;
  // Records Index() from inside the event, which shows that the index still names the segment that
  // has just ended and has not yet moved on to the next.
  f->m_EventPerPositionEnd.Subscribe([&] { ++ends; indexAtEnd.push_back(f->Index()); });
  EXPECT_FLOAT_EQ(f->Duration(), 1.5f);
  player->PlayFeedbacks();
  EXPECT_TRUE(f->IsPlaying());
  // A second play while it runs, without additive plays, changes nothing.
  player->PlayFeedbacks();
  // 0.25 s is half of the first segment, which runs along x only, so y must still be 0.
  Frames(2);
  EXPECT_EQ(f->Index(), 0);
  EXPECT_GT(target->GetTransform().Position().x, 0.0f);
  EXPECT_FLOAT_EQ(target->GetTransform().Position().y, 0.0f);
  // 30 more frames are 3.75 s, well beyond the 1.5 s path, so the checks below do not depend on
  // the exact frame it ends.
  Frames(30);
  EXPECT_FALSE(f->IsPlaying());
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(indexAtEnd, (std::vector<int>{0, 1}));
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(1, 2, 0));
}

TEST_F(FeedbackRig, AReversedPathRunsEachSegmentBackwardsInPathOrderAndBadPathsAreHandled) {
  PositionPathFeedback* f = Path({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {0.5f, 1.0f});
  std::vector<int> order;
  f->m_EventPerPositionEnd.Subscribe([&] { order.push_back(f->Index()); });
  player->SetDirection(eng::FeedbackDirection::Backwards);
  player->PlayFeedbacks();
  Frames(2);
  // The first segment comes first, walked from its end point back to its start.
  EXPECT_EQ(f->Index(), 0);
  EXPECT_GT(target->GetTransform().Position().x, 0.0f);
  EXPECT_LT(target->GetTransform().Position().x, 1.0f);
  EXPECT_FLOAT_EQ(target->GetTransform().Position().y, 0.0f);
  // Seven frames in all make 0.875 s: past the 0.5 s first segment and inside the 1 s second one.
  Frames(5);
  // Then the second, from (1, 2, 0) down towards (1, 0, 0).
  EXPECT_EQ(f->Index(), 1);
  EXPECT_NEAR(target->GetTransform().Position().x, 1.0f, 1e-5f);
  EXPECT_GT(target->GetTransform().Position().y, 0.0f);
  Frames(30);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  // Walked backwards, the second segment ends at (1, 0, 0). The target is nevertheless expected on
  // the path's first point, so a reversed play finishes there and not where its last segment
  // stopped.
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(0, 0, 0));

  // One point: straight there. No points: a data error, nothing moves.
  player->SetDirection(eng::FeedbackDirection::Forwards);
  f->Positions = {{4, 5, 6}};
  player->PlayFeedbacks();
  Frames(2);
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(4, 5, 6));
  // The capture has to exist before the play that logs the error. The target still stands at (4,
  // 5, 6) from the one-point play, which is what the last check relies on.
  eng::LogCapture log;
  f->Positions.clear();
  player->PlayFeedbacks();
  Frames(2);
  EXPECT_TRUE(log.Contains("the path has no points", eng::LogLevel::Error));
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(4, 5, 6));
}

// A repeating feedback plays every one of its repeats, whether a frame step divides
// its duration or not: the next repeat waits until the play before it has stopped.
TEST_F(FeedbackRig, EveryRepeatOfAFrameSteppedKindRuns) {
  // 0.125 s divides the 0.5 s duration into 4 exact frames, while 1/60 s is rounded in floating
  // point and its sum need not land on 0.5 s. Both step sizes are run with both feedback kinds, in
  // a new world for each of the four cases.
  for (const float dt : {1.0f / 60.0f, 0.125f}) {
    for (const bool fade : {false, true}) {
      SCOPED_TRACE(testing::Message() << "dt " << dt << (fade ? " fade" : " path"));
      eng::World w;
      eng::Time::Reset();
      eng::GameObject* host = w.CreateGameObject("Host");
      auto* p = host->AddComponent<eng::FeedbackPlayer>();
      int runs = 0;
      eng::Feedback* f = nullptr;
      SpriteAlphaFeedback* sprite = nullptr;
      if (fade) {
        eng::GameObject* ui = w.CreateGameObjectWith<eng::RectTransform>("Icon");
        sprite = host->AddComponent<SpriteAlphaFeedback>();
        sprite->SpriteTargets = {ui->AddComponent<eng::UiImage>()};
        sprite->AnimateFadeDuration = 0.5f;
        f = sprite;
      } else {
        auto* path = host->AddComponent<PositionPathFeedback>();
        path->AnimatePositionTarget = w.CreateGameObject("Moved");
        path->Positions = {{0, 0, 0}, {0, 0, 1}};
        path->TimePerPosition = {0.5f};
        // Two points make a single segment, so the event is raised once per play and counts the
        // runs directly.
        path->m_EventPerPositionEnd.Subscribe([&] { ++runs; });
        f = path;
      }
      // The repeats come on top of the first play: 1 + 9 gives the 10 runs expected below.
      f->Timing().repeat = 9;
      p->PlayFeedbacks();
      float lastDelta = 0.0f;
      // Ten runs of 0.5 s need about 5 s; 2000 frames give some 33 s at the smaller step, so any
      // surplus run would be counted too.
      for (int i = 0; i < 2000; ++i) {
        w.Tick(dt);
        if (sprite) {
          // A new fade starts over from the beginning of its curve.
          if (sprite->Delta() < lastDelta) ++runs;
          lastDelta = sprite->Delta();
        }
      }
      // A fade has no event here, so runs are counted by drops in Delta(). Ten fades show only
      // nine drops, because the first has nothing before it to drop from.
      if (sprite) ++runs;  // the first fade
      EXPECT_EQ(runs, 10);
      EXPECT_FALSE(f->InProgress());
    }
  }
  eng::Time::Reset();
}

TEST_F(FeedbackRig, AStoppedFeedbackPlaysAgain) {
  PositionPathFeedback* f = Path({{0, 0, 0}, {0, 0, 5}}, {0.5f});
  player->PlayFeedbacks();
  Frames(1);
  player->StopFeedbacks();
  // No frame passes between stop and play, so the stop must end the playing state at once;
  // otherwise this call would be ignored like a second play during a running one.
  player->PlayFeedbacks();
  EXPECT_TRUE(f->IsPlaying());
  Frames(10);
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(0, 0, 5));
}

TEST_F(FeedbackRig, TheInitialPositionIsTakenOnPlayAndRestored) {
  target->GetTransform().SetPosition({3, 0, 0});
  PositionPathFeedback* f = Path({{0, 0, 0}, {0, 0, 5}}, {0.25f});
  f->Space = PositionPathFeedback::Spaces::Self;
  player->PlayFeedbacks();
  // Read before any tick: it must be where the target stood before the play, not the path's first
  // point (0, 0, 0).
  EXPECT_EQ(f->InitialPosition(), glm::vec3(3, 0, 0));
  Frames(10);
  // The result is (0, 0, 5) and not (3, 0, 5): points in Self space are not offsets from the
  // initial position.
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(0, 0, 5));
  player->ResetFeedbacks();
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(3, 0, 0));
}

// The targets are scaled one after the other, 0.5 s each, so two frames in only the first has
// changed.
TEST_F(FeedbackRig, TheScalePopVisitsEachTargetAndStopsAtAny) {
  eng::GameObject* second = world.CreateGameObject("Second");
  auto* f = go->AddComponent<ScaleRepeatFeedback>();
  f->AnimateScaleTargets = {&target->GetTransform(), &second->GetTransform()};
  f->AnimateScaleDuration = 0.5f;
  f->UniformScaling = true;
  f->AnimateY = f->AnimateZ = false;
  player->PlayFeedbacks();
  Frames(2);
  const glm::vec3 s = target->GetTransform().LocalScale();
  EXPECT_GT(s.x, 1.0f);
  EXPECT_FLOAT_EQ(s.y, s.x);  // y and z follow x though their own axes are off
  EXPECT_FLOAT_EQ(s.z, s.x);
  Frames(6);  // the first target is done: back to the curve's end (remapped 0 -> 1)
  EXPECT_FLOAT_EQ(target->GetTransform().LocalScale().x, 1.0f);
  EXPECT_GT(second->GetTransform().LocalScale().x, 1.0f);
  // Stopping during the second target stops it there.
  player->StopFeedbacks();
  // A stop freezes the scale in mid-pop; it neither finishes the curve nor goes back to 1.
  const float held = second->GetTransform().LocalScale().x;
  Frames(4);
  EXPECT_FLOAT_EQ(second->GetTransform().LocalScale().x, held);
  EXPECT_FALSE(f->IsPlaying());
}

TEST_F(FeedbackRig, SpriteFadesRunForwardInstantAndZeroLengthFadesLandAtOnce) {
  eng::GameObject* ui = world.CreateGameObjectWith<eng::RectTransform>("Icon");
  auto* image = ui->AddComponent<eng::UiImage>();
  auto* f = go->AddComponent<SpriteAlphaFeedback>();
  f->SpriteTargets = {image};
  f->RemapZero = 0.0f;
  f->RemapOne = 0.8f;
  f->AnimateFadeDuration = 0.5f;
  player->PlayFeedbacks();
  Frames(1);
  // One frame is 0.125 / 0.5 = 0.25 of the fade, and 0.25 of the way from 0 to 0.8 is 0.2.
  EXPECT_NEAR(image->Colour().a, 0.2f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(image->Colour().a, 0.8f, 1e-4f);
  EXPECT_FALSE(f->IsPlaying());
  f->Instant = true;
  f->RemapOne = 0.3f;
  // No frame is ticked before the check: an instant fade writes its end value within the play call
  // itself.
  player->PlayFeedbacks();
  EXPECT_NEAR(image->Colour().a, 0.3f, 1e-4f);
  f->Instant = false;
  // Progress as elapsed time over duration would divide by zero here, hence the check that Delta()
  // stays finite. Unlike the instant case, this one is given a frame to land.
  f->AnimateFadeDuration = 0.0f;
  f->RemapOne = 0.6f;
  player->PlayFeedbacks();
  Frames(1);
  EXPECT_NEAR(image->Colour().a, 0.6f, 1e-4f);
  EXPECT_TRUE(std::isfinite(f->Delta()));
}

}  // namespace
