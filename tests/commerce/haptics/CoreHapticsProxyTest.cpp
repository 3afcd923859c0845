/*
 * Plays haptics through the static CoreHapticsProxy facade and checks which calls reach a
 * recording vibrator: their kind, timings, amplitudes and repeat. The facade takes its vibrator
 * from VibratorFactory when it is created, so the factory has to be set before Initialise or
 * before a world wakes a CoreHapticsProxy component. That state is static and outlives a test,
 * which is why the fixture resets it on both sides. The cases go from single transients up to a
 * button press in a running world.
 */
#include "commerce/haptics/CoreHapticsProxy.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Vibrator.h"
#include "foundation/Main.h"
#include "foundation/platform/PlatformUtils.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "tests/support/Globals.h"

using Kind = eng::RecordingVibrator::Kind;

namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(true); }
  void TearDown() override {
    CoreHapticsProxy::ResetStatics();
    test::ResetGlobals();
  }
  // A recording vibrator found at creation; owned by the facade.
  eng::RecordingVibrator& Use(bool amplitude) {
    // The reset comes first, so Initialise looks for a vibrator again and takes it from the
    // factory set here. Each call makes a new recorder with an empty call list: use the returned
    // reference, not one from an earlier call.
    CoreHapticsProxy::ResetStatics();
    CoreHapticsProxy::VibratorFactory = [amplitude] { return std::make_unique<eng::RecordingVibrator>(amplitude); };
    CoreHapticsProxy::Initialise();
    // The cast holds because the factory above makes nothing but RecordingVibrator. A test that
    // sets another factory must not cast like this.
    return *static_cast<eng::RecordingVibrator*>(CoreHapticsProxy::Vibrator());
  }
};

}  // namespace

TEST_F(HapticsTest, WaveformTables) {
  struct Case {
    bool amplitude;
    float intensity, sharpness;
    std::vector<int64_t> times;
    std::vector<int> amps;
  } cases[] = {
      {true, 1.0f, 1.0f, {0, 0, 1, 80, 1, 0}, {1, 1, 255, 255, 255, 1}},
      {true, 0.5f, 0.5f, {0, 10, 1, 60, 1, 10}, {77, 77, 153, 153, 153, 77}},
      {true, 0.0f, 0.0f, {0, 20, 1, 40, 1, 20}, {51, 51, 51, 51, 51, 51}},
      {true, 0.3f, 0.5f, {0, 10, 1, 60, 1, 10}, {56, 56, 112, 112, 112, 56}},  // the button tap
      {true, 7.0f, -2.0f, {0, 20, 1, 40, 1, 20}, {255, 255, 255, 255, 255, 255}},  // clamped to (1, 0)
      {false, 1.0f, 0.0f, {1, 25, 1, 30, 1, 25}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.intensity << " " << c.sharpness);
    eng::RecordingVibrator& v = Use(c.amplitude);
    CoreHapticsProxy::PlayTransient(c.intensity, c.sharpness);
    ASSERT_EQ(v.calls.size(), 1u);
    EXPECT_EQ(v.calls[0].kind, Kind::Waveform);  // the system is new enough for waveforms
    EXPECT_EQ(v.calls[0].timings, c.times);
    // -1 plays the waveform once; an index of 0 or more would loop from that step.
    EXPECT_EQ(v.calls[0].repeat, -1);
    if (c.amplitude) {
      EXPECT_EQ(v.calls[0].amplitudes, c.amps);
    }
  }
}

TEST_F(HapticsTest, PresetPatternsAndTheirTimings) {
  eng::RecordingVibrator& v = Use(true);
  CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Selection);
  CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Success);
  CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Warning);
  CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Failure);
  // 9 is no preset, so it must not reach the vibrator: five requests leave four calls.
  CoreHapticsProxy::PlayPattern(static_cast<CoreHapticsProxy::ePattern>(9));
  ASSERT_EQ(v.calls.size(), 4u);
  EXPECT_EQ(v.calls[0].kind, Kind::Duration);
  EXPECT_EQ(v.calls[0].timings, std::vector<int64_t>{20});
  EXPECT_EQ(v.calls[1].timings, (std::vector<int64_t>{0, 40, 50, 50}));
  EXPECT_EQ(v.calls[2].timings, (std::vector<int64_t>{0, 50, 60, 40}));
  EXPECT_EQ(v.calls[3].timings, (std::vector<int64_t>{0, 30, 30, 30, 30, 30, 30, 20}));
}

// The scale of 0 stands for a paused game: a stop counted in scaled time would never come and the
// vibration would go on.
TEST_F(HapticsTest, ContinuousStopsByItselfInUnscaledTimeAndOnSwitchOff) {
  eng::World world;
  world.CreateGameObject("Haptics")->AddComponent<CoreHapticsProxy>();
  world.Tick(0.016f);
  // The component's creation found a vibrator through the factory: this one.
  auto& rec = *static_cast<eng::RecordingVibrator*>(CoreHapticsProxy::Vibrator());
  eng::Time::SetTimeScale(0.0f);
  CoreHapticsProxy::PlayContinuous();
  ASSERT_EQ(rec.calls.back().repeat, 0);
  // 290 ticks of 0.1 s make 29 s, still vibrating; the next 20 make 31 s, so the default length
  // must end between the two.
  for (int i = 0; i < 29 * 10; ++i) world.Tick(0.1f);
  EXPECT_NE(rec.calls.back().kind, Kind::Cancel);
  for (int i = 0; i < 20; ++i) world.Tick(0.1f);
  EXPECT_EQ(rec.calls.back().kind, Kind::Cancel);
  eng::Time::SetTimeScale(1.0f);

  CoreHapticsProxy::PlayContinuous(0.5f, 0.5f, 10.0f);
  // The argument means "off": true disables haptics and false enables them again. Only a moment of
  // the 10 s has passed, so the Cancel comes from the switch and not from the timer.
  CoreHapticsProxy::ToggleHaptic(true);
  EXPECT_EQ(rec.calls.back().kind, Kind::Cancel);
  const size_t n = rec.calls.size();
  CoreHapticsProxy::PlayTransient();  // switched off: nothing plays
  CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Success);
  EXPECT_EQ(rec.calls.size(), n);
  CoreHapticsProxy::ToggleHaptic(false);
  CoreHapticsProxy::PlayTransient();
  EXPECT_EQ(rec.calls.size(), n + 1);
}

TEST_F(HapticsTest, SupportMeansAVibratorWasFound) {
  CoreHapticsProxy::ResetStatics();
  CoreHapticsProxy::VibratorFactory = [] { return std::make_unique<eng::NullVibrator>(); };
  CoreHapticsProxy::Initialise();
  EXPECT_FALSE(CoreHapticsProxy::IsSupported());
  CoreHapticsProxy::PlayTransient();
  CoreHapticsProxy::Stop();  // nothing to drive: no crash, nothing happens
  // A vibrator without amplitude control still counts as support.
  Use(false);
  EXPECT_TRUE(CoreHapticsProxy::IsSupported());
}

TEST_F(HapticsTest, ADescribedPatternIsLoggedAsAhapJsonWhenVerbose) {
  CoreHaptics::HapticsPattern pattern(2);
  pattern.AddEvent(std::make_shared<CoreHaptics::HapticEvent>(
      0.0f, CoreHaptics::EventType::HapticTransient,
      std::vector<CoreHaptics::EventParameter>{{CoreHaptics::HapticsType::HapticIntensity, 0.5f}}, 0.0f));
  pattern.AddEvent(std::make_shared<CoreHaptics::HapticParameterCurve>(
      0.1f, CoreHaptics::ParameterIDType::HapticSharpnessControl,
      std::vector<CoreHaptics::ParameterCurveControlPoint>{{0.0f, 1.0f}}));
  eng::LogCapture log;
  // The same pattern is played twice, so the one line found at the end is due to the log level
  // alone.
  CoreHapticsProxy::PlayPattern(pattern);
  EXPECT_TRUE(log.Lines().empty());
  CoreHapticsProxy::LogLevel = CoreHapticsProxy::LogsLevel::Verbose;
  CoreHapticsProxy::PlayPattern(pattern);
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string line = log.Lines()[0].text;
  // rfind with position 0 can match only at the start of the line, so a result of 0 means "starts
  // with".
  EXPECT_EQ(line.rfind("[CoreHapticProxy] {\"Pattern\":[{\"Event\":{\"Time\":0.0,\"EventType\":\"HapticTransient\"", 0), 0u)
      << line;
  EXPECT_NE(line.find("\"ParameterID\":\"HapticSharpnessControl\""), std::string::npos);
}

TEST_F(HapticsTest, AButtonPressTapsThroughTheRecordingVibrator) {
  eng::World world;
  world.CreateGameObject("Haptics")->AddComponent<CoreHapticsProxy>();
  cButton* button = world.CreateGameObject("Button")->AddComponent<cButton>();
  button->m_Button = eButton::CREDITS_SCREEN_LEAVE;
  world.Tick(0.016f);
  auto& rec = *static_cast<eng::RecordingVibrator*>(CoreHapticsProxy::Vibrator());
  // The press goes through the haptics that cButtonActions holds, so these are checked first: a
  // failure then points at the set-up and not at the tap.
  ASSERT_NE(cButtonActions::Haptics(), nullptr);
  ASSERT_TRUE(CoreHapticsProxy::IsSupported());
  EXPECT_TRUE(button->ButtonPressed());
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].timings, (std::vector<int64_t>{0, 10, 1, 60, 1, 10}));
  EXPECT_EQ(rec.calls[0].amplitudes, (std::vector<int>{56, 56, 112, 112, 112, 56}));
  // The settings' switch reaches the facade too.
  CoreHapticsProxy::ToggleHaptic(true);
  button->ButtonPressed();
  // Cancel comes from the switch. It is still the last call after the second press, and the count
  // below stays at 1, so that press sent nothing.
  EXPECT_EQ(rec.calls.back().kind, Kind::Cancel);
  EXPECT_EQ(std::count_if(rec.calls.begin(), rec.calls.end(), [](const auto& c) { return c.kind == Kind::Waveform; }), 1);
}
