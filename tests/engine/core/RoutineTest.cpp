/*
 * Checks when routines resume, what stops them and what an exception in one does. The coroutines
 * report through pointers into the test's own variables, which must outlive them. A test starts
 * routines on the host component, moves time on by ticking the world through Frames, and then
 * looks at what was recorded.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Host : public eng::Component {};

// The default of -1 is no real frame number, and the predicate test uses -2 as its signal.
struct Probe {
  bool done = false;
  int64_t frame = -1;
};

eng::Routine WaitScaled(Probe* p, float s) {
  co_await eng::WaitSeconds{s};
  p->done = true;
}
eng::Routine WaitReal(Probe* p, float s) {
  co_await eng::WaitSecondsRealtime{s};
  p->done = true;
}
eng::Routine WaitN(Probe* p, int n) {
  co_await eng::WaitFrames{n};
  p->done = true;
  p->frame = eng::Time::FrameCount();
}
eng::Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await eng::WaitFrames{2};
  log->push_back(2);
}
eng::Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
}
eng::Routine Throws() {
  co_await eng::WaitFrames{1};
  throw std::runtime_error("boom");
}

struct RoutineTest : ::testing::Test {
  eng::World world;
  Host* host = world.CreateGameObject("Host")->AddComponent<Host>();
  // At the default step ten frames make about one second.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
};

TEST_F(RoutineTest, ScaledWaitStopsWithTimeButRealtimeWaitDoesNot) {
  Probe scaled, real;
  host->StartRoutine(WaitScaled(&scaled, 1.0f));
  host->StartRoutine(WaitReal(&real, 1.0f));
  eng::Time::SetTimeScale(0.0f);
  Frames(20);  // 2 s of real time
  EXPECT_FALSE(scaled.done);
  EXPECT_TRUE(real.done);
  eng::Time::SetTimeScale(1.0f);
  // Eleven frames give 1.1 s of scaled time, one frame more than needed, so rounding in the sum of
  // 0.1f steps does not matter.
  Frames(11);
  EXPECT_TRUE(scaled.done);
}

TEST_F(RoutineTest, FrameWaitsResumeOnTheNthFrame) {
  for (int n : {1, 2, 5}) {
    Probe p;
    const int64_t start = eng::Time::FrameCount();
    host->StartRoutine(WaitN(&p, n));
    // For n = 1 this ticks no frame at all, which shows that the wait does not end inside
    // StartRoutine.
    Frames(n - 1);
    EXPECT_FALSE(p.done) << n;
    Frames(1);
    EXPECT_TRUE(p.done) << n;
    EXPECT_EQ(p.frame, start + n);
  }
}

TEST_F(RoutineTest, OwnerDestroyedOrDeactivatedStopsItsRoutines) {
  Probe a, b;
  host->StartRoutine(WaitScaled(&a, 0.5f));
  host->GetGameObject().SetActive(false);
  // Activating the object again must not revive the routine: it was stopped and not paused.
  host->GetGameObject().SetActive(true);
  Frames(10);
  EXPECT_FALSE(a.done);

  host->StartRoutine(WaitScaled(&b, 0.5f));
  world.Destroy(&host->GetGameObject());
  Frames(10);
  EXPECT_FALSE(b.done);
  // The stopped routines must also have left the scheduler, not just stay silent.
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  eng::LogCapture log;
  host->GetGameObject().SetActive(false);
  Probe p;
  EXPECT_FALSE(host->StartRoutine(WaitN(&p, 1)).Valid());
  EXPECT_TRUE(log.Contains("inactive", eng::LogLevel::Warning));
}

TEST_F(RoutineTest, StopRoutineAndNestedRoutines) {
  Probe p;
  auto h = host->StartRoutine(WaitN(&p, 1));
  host->StopRoutine(h);
  Frames(2);
  EXPECT_FALSE(p.done);

  std::vector<int> log;
  host->StartRoutine(Parent(&log));
  // StartRoutine runs the body at once up to its first wait, through the nested Child. When Child
  // ends, Parent goes on in that same frame, so two frames are enough for both 2 and 3.
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  Frames(2);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  eng::LogCapture log;
  Probe p;
  host->StartRoutine(Throws());
  host->StartRoutine(WaitN(&p, 2));
  // The throw comes in the first frame and the other wait ends in the second, so the scheduler has
  // to carry on past the exception.
  Frames(2);
  EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Exception));
  EXPECT_TRUE(p.done);
}

}  // namespace

namespace {
eng::Routine WaitOnBigCapture(Probe* p) {
  // Captured by value below, so the predicate carries a heap allocation that must stay valid for
  // as long as it is polled.
  std::vector<int> big(64, 1);
  // A named predicate that owns memory (built inside the co_await it would not compile).
  auto ready = [big, p] { return big.size() == 64 && p->frame == -2; };
  co_await eng::WaitUntil{ready};
  p->done = true;
}

TEST_F(RoutineTest, WaitUntilOwnsLargePredicates) {
  Probe p;
  host->StartRoutine(WaitOnBigCapture(&p));
  Frames(2);
  EXPECT_FALSE(p.done);
  p.frame = -2;
  Frames(1);
  EXPECT_TRUE(p.done);
}
}  // namespace
