/*
 * Drives a FeedbackPlayer through its play modes, timing, stopping, enabling and scene loading,
 * and judges it by what its feedbacks record. A probe component writes its label, time and
 * intensity into the fixture's list when it is played, while the player's Completed and Stopped
 * events fill a time list and a counter. Most tests add probes, start the player and then advance
 * the world in steps of 0.125 s. The probes reach the list through a static pointer, so the
 * fixture sets it before a test and clears it afterwards.
 */
#include "engine/anim/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace {

using eng::FeedbackPlayer;

// Records when it is played; one play lasts timing.duration.
class ProbeFeedback : public eng::Feedback {
 public:
  struct PlayRecord {
    std::string label;
    double time;
    float intensity;
  };
  // Static, so all probes share one list and their plays stay in the order they happened. While it
  // is null, a play leaves no record.
  static inline std::vector<PlayRecord>* log = nullptr;
  int inits = 0, stops = 0, resets = 0, disabled = 0;
  eng::GameObject* target = nullptr;

  void PlayerDisabled() override { ++disabled; }
  // Adds no fields to those of the base. It is public so that a test can hand a reader straight to
  // the probe.
  template <class V> void Describe(V& v) { eng::Feedback::Describe(v); }

 protected:
  void Initialisation() override { ++inits; }
  void AutomaticTargetAcquisition(eng::GameObject& t) override { target = &t; }
  void Play(const glm::vec3&, float intensity) override {
    if (log) log->push_back({Label(), eng::Time::TimeSinceStart(), intensity});
  }
  void Stop() override { ++stops; }
  void Reset() override { ++resets; }
};
ENG_COMPONENT(ProbeFeedback);

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The member initialisers have already built world and go by now; the reset comes before the
    // player is added and before any time is recorded.
    test::ResetGlobals();
    ProbeFeedback::log = &plays;
    player = go->AddComponent<FeedbackPlayer>();
    player->Completed.Subscribe([this] { completedAt.push_back(eng::Time::TimeSinceStart()); });
    player->Stopped.Subscribe([this] { ++stopped; });
  }
  void TearDown() override {
    // Members are destroyed after TearDown, plays before world, so the pointer is cleared while
    // the list it names still exists.
    ProbeFeedback::log = nullptr;
    test::ResetGlobals();
  }
  ProbeFeedback* Add(const char* label, float delay, float duration, int repeat = 0, float between = 0.0f,
                     eng::FeedbackTimeScale scale = eng::FeedbackTimeScale::Scaled) {
    auto* f = go->AddComponent<ProbeFeedback>();
    f->SetLabel(label);
    // Filled by position: initial delay, duration, repeats after the first play, pause between
    // repeats, time scale.
    f->Timing() = {delay, duration, repeat, between, scale};
    return f;
  }
  void Frames(int n) {
    // 0.125 and its multiples are exact in binary, which lets the tests compare play times with ==
    // instead of a tolerance.
    for (int i = 0; i < n; ++i) world.Tick(0.125f);
  }
  std::vector<double> PlayTimes(const std::string& label) const {
    std::vector<double> out;
    for (const auto& p : plays)
      if (p.label == label) out.push_back(p.time);
    return out;
  }

  eng::World world;
  // Created from world, so it must stay declared after it.
  eng::GameObject* go = world.CreateGameObject("Coin");
  FeedbackPlayer* player = nullptr;
  std::vector<ProbeFeedback::PlayRecord> plays;
  std::vector<double> completedAt;
  int stopped = 0;
};

// A takes 0.25 + 0.5 + 0.25 + 0.5 = 1.5 s: its delay, a play, the pause and the one repeat. It
// plays at 0.25 and 1.0; B follows at 1.5 and ends at 1.75.
TEST_F(FeedbackTest, SequencePlaysEachAfterThePreviousWithDelaysAndRepeats) {
  Add("A", 0.25f, 0.5f, 1, 0.25f);
  Add("B", 0.0f, 0.25f);
  player->SetPlayMode(eng::FeedbackPlayMode::Sequence);
  EXPECT_FLOAT_EQ(player->TotalDuration(), 1.75f);
  player->PlayFeedbacks();
  EXPECT_TRUE(player->IsPlaying());
  // 20 frames are 2.5 s, well past the end, so a surplus play or a second completion would show.
  Frames(20);
  EXPECT_EQ(PlayTimes("A"), (std::vector<double>{0.25, 1.0}));
  EXPECT_EQ(PlayTimes("B"), std::vector<double>{1.5});
  EXPECT_EQ(completedAt, std::vector<double>{1.75});
  EXPECT_FALSE(player->IsPlaying());
}

// The same two feedbacks as in the sequence test, but the total is now the longer of 1.5 s and
// 0.25 s, not their sum.
TEST_F(FeedbackTest, ParallelStartsAllAndCompletesWithTheLongest) {
  Add("A", 0.25f, 0.5f, 1, 0.25f);
  Add("B", 0.0f, 0.25f);
  player->SetIntensity(0.5f);
  EXPECT_FLOAT_EQ(player->TotalDuration(), 1.5f);
  player->PlayFeedbacks(glm::vec3(0.0f), 2.0f);
  // An ASSERT, because the next line reads plays[0]. That record is B's, as A is still in its 0.25
  // s delay.
  ASSERT_EQ(PlayTimes("B"), std::vector<double>{0.0}) << "no delay: played in the call";
  EXPECT_FLOAT_EQ(plays[0].intensity, 1.0f) << "the argument times the player's intensity";
  // At 1.0 s B is long over but A's repeat has only begun, so the player must not have completed.
  Frames(8);
  EXPECT_TRUE(player->IsPlaying());
  Frames(12);
  EXPECT_EQ(PlayTimes("A"), (std::vector<double>{0.25, 1.0}));
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_DOUBLE_EQ(completedAt[0], 1.5);
}

TEST_F(FeedbackTest, StopEndsEverythingAndCallsTheStopHook) {
  auto* a = Add("A", 0.5f, 0.25f);
  auto* b = Add("B", 0.0f, 1.0f);
  player->PlayFeedbacks();
  // At 0.25 s A is still waiting out its delay and B is in the middle of its play. The stop hook
  // is expected once on both.
  Frames(2);
  player->StopFeedbacks();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(a->InProgress());
  EXPECT_EQ(a->stops, 1);
  EXPECT_EQ(b->stops, 1);
  EXPECT_EQ(stopped, 1);
  // Runs past A's 0.5 s start and B's 1.0 s end: a stopped player neither plays what was pending
  // nor reports completion.
  Frames(20);
  EXPECT_TRUE(PlayTimes("A").empty());
  EXPECT_TRUE(completedAt.empty());
  player->ResetFeedbacks();
  EXPECT_EQ(a->resets, 1);

  // Playing again while playing restarts rather than doubling up.
  player->PlayFeedbacks();
  // If the first run were left going, A would be recorded twice and Completed would fire twice.
  player->PlayFeedbacks();
  Frames(20);
  EXPECT_EQ(PlayTimes("A").size(), 1u);
  EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(FeedbackTest, UnscaledTimingRunsAtTimeScaleZero) {
  Add("Real", 0.25f, 0.25f, 0, 0.0f, eng::FeedbackTimeScale::Unscaled);
  Add("Game", 0.25f, 0.25f);
  eng::Time::SetTimeScale(0.0f);
  player->PlayFeedbacks();
  // One second of unscaled time passes while game time stands still, so only the unscaled delay of
  // 0.25 s can run out.
  Frames(8);
  EXPECT_EQ(PlayTimes("Real").size(), 1u);
  EXPECT_TRUE(PlayTimes("Game").empty());
  EXPECT_TRUE(player->IsPlaying()) << "still waiting on the scaled one";
}

TEST_F(FeedbackTest, InactiveOrUnauthorisedFeedbacksDoNotPlay) {
  auto* off = Add("Off", 0.0f, 0.25f);
  off->SetActive(false);
  Add("Probe", 0.0f, 0.25f);
  // Authorisation is kept per type, outside any one probe, so it must be switched back on before
  // the test ends or later tests would get silent probes.
  eng::Feedback::SetTypeAuthorised(typeid(ProbeFeedback), false);
  player->PlayFeedbacks();
  Frames(4);
  eng::Feedback::SetTypeAuthorised(typeid(ProbeFeedback), true);
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(completedAt.size(), 1u) << "a player of silent feedbacks still completes";
  player->PlayFeedbacks();
  EXPECT_EQ(PlayTimes("Probe").size(), 1u);
  EXPECT_TRUE(PlayTimes("Off").empty());
}

TEST_F(FeedbackTest, AutoPlayOnEnableInitialisesOnceAndFindsTarget) {
  eng::GameObject* coin = world.CreateGameObject("Coin2");
  // Switched off before the components are added, so that label, auto play and target mode are all
  // set before the first enable.
  coin->SetActive(false);
  auto* p = coin->AddComponent<FeedbackPlayer>();
  auto* f = coin->AddComponent<ProbeFeedback>();
  f->SetLabel("Fly");
  p->SetAutoPlayOnEnable(true);
  // The target mode is a data field; set it through JSON as a designer would.
  {
    eng::LoadContext ctx;
    ctx.file = "inline";
    eng::Json j = eng::Json::parse(R"({"automaticTarget": "Self", "label": "Fly"})");
    eng::FieldReader r(j, ctx, "ProbeFeedback");
    f->Describe(r);
    r.Finish();
  }
  coin->SetActive(true);
  // No frame has run: the play happens inside SetActive(true).
  EXPECT_EQ(PlayTimes("Fly").size(), 1u);
  EXPECT_EQ(f->target, coin);
  EXPECT_EQ(p->FindFeedback("Fly"), f);
  EXPECT_EQ(p->FindFeedback<ProbeFeedback>(), f);
  coin->SetActive(false);
  EXPECT_EQ(f->disabled, 1);
  coin->SetActive(true);
  EXPECT_EQ(PlayTimes("Fly").size(), 2u);
  // Two enables gave two plays but a single initialisation.
  EXPECT_EQ(f->inits, 1);
}

TEST_F(FeedbackTest, DeactivatingThePlayerEndsTheSequence) {
  Add("A", 0.0f, 0.25f);
  Add("B", 0.0f, 0.25f);
  player->SetPlayMode(eng::FeedbackPlayMode::Sequence);
  player->PlayFeedbacks();
  // A was played in the call to PlayFeedbacks; B would have been due at 0.25 s.
  go->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  Frames(8);
  EXPECT_EQ(PlayTimes("B").size(), 0u);
  go->SetActive(true);
  Frames(8);
  EXPECT_EQ(PlayTimes("B").size(), 0u) << "nothing resumes by itself";
}

TEST_F(FeedbackTest, FieldsLoadFromAScene) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "scenes");
  // The two scenes differ only in the object "Bad", whose timeScale is no known value, so the
  // failure can come from nothing else.
  test::WriteFile(dir / "scenes" / "Fb.json", R"({"objects": [{"name": "P", "components": [
      {"type": "FeedbackPlayer", "playMode": "Sequence", "intensity": 0.5},
      {"type": "ProbeFeedback", "label": "Pop", "timing": {"initialDelay": 0.125, "repeat": 2, "timeScale": "Unscaled"}}]},
      {"name": "Bad", "components": [{"type": "ProbeFeedback", "timing": {"timeScale": "Sometimes"}}]}]})");
  test::WriteFile(dir / "scenes" / "FbGood.json", R"({"objects": [{"name": "P", "components": [
      {"type": "FeedbackPlayer", "playMode": "Sequence", "intensity": 0.5},
      {"type": "ProbeFeedback", "label": "Pop", "timing": {"initialDelay": 0.125, "repeat": 2, "timeScale": "Unscaled"}}]}]})");
  eng::Assets::SetRoot(dir.Path());
  try {
    world.LoadScene("Fb");
    ADD_FAILURE() << "a bad enum value loaded";
  } catch (const eng::AssetError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("Fb.json"), std::string::npos) << msg;
    // The message has to give the nested field's path as well as the file, so that the bad entry
    // can be found in a large scene.
    EXPECT_NE(msg.find("timing.timeScale: unknown value \"Sometimes\""), std::string::npos) << msg;
  }
  world.LoadScene("FbGood");
  // The root is shared by the whole process. It is put back before the first ASSERT, which would
  // leave the test early on failure.
  eng::Assets::SetRoot("assets");
  auto* p = world.Find("P")->GetComponent<FeedbackPlayer>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PlayMode(), eng::FeedbackPlayMode::Sequence);
  auto* f = p->FindFeedback<ProbeFeedback>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Label(), "Pop");
  EXPECT_EQ(f->Timing().repeat, 2);
  EXPECT_EQ(f->Timing().timeScale, eng::FeedbackTimeScale::Unscaled);
}

}  // namespace
