/*
 * Checks clip decoding, the playback states of a source, the fallback to a dummy driver and the
 * run-time loading of the mixer library. Tests that play sound build a SourceRig, which points the
 * assets at the test folder, resets the globals and ticks its own world at 60 frames a second. The
 * device test changes the audio driver in the environment, so it closes the device and sets the
 * dummy driver again when done.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

struct SourceRig {
  eng::World world;
  eng::AudioSource* source = nullptr;
  SourceRig() {
    eng::Assets::SetRoot(test::AssetsDir());
    test::ResetGlobals();
    source = world.CreateGameObject("Source")->AddComponent<eng::AudioSource>();
  }
  ~SourceRig() { test::ResetGlobals(); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame. Without it, a quotient of 5.999 for 0.1 s
    // would be cut to 5 frames instead of 6.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Tick(kDt);
  }
};
}  // namespace

TEST(AudioClip, DecodesToTheClipFormatOrReportsTheFile) {
  auto clip = eng::AudioClip::Load("audio/button_press.wav");
  ASSERT_TRUE(clip);
  // 22050 Hz mono on disk, 44100 Hz stereo in memory: the length is kept.
  EXPECT_NEAR(clip->Length(), 0.09f, 0.002f);
  // The samples of left and right are interleaved, two to a frame.
  EXPECT_EQ(clip->Samples().size(), clip->Frames() * 2);

  // One file does not exist and the other exists but holds no sound. Both must give an empty
  // result and a single error naming the path.
  for (const char* bad : {"audio/none_here.wav", "audio/AudioCatalogue.json"}) {
    eng::LogCapture log;
    EXPECT_FALSE(eng::AudioClip::Load(bad));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(bad));
  }
  auto later = eng::AudioClip::LoadAsync("audio/pickup.wav");
  ASSERT_TRUE(later.get());
  // Asks for the result a second time, so the future must allow repeated reads.
  EXPECT_NEAR(later.get()->Length(), 0.14f, 0.002f);
}

TEST(AudioSource, OneShotsEndLoopsGoOnDelaysWait) {
  SourceRig rig;
  eng::AudioSource& s = *rig.source;
  s.SetClip(eng::AudioClip::Load("audio/pickup.wav"));  // 0.14 s
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  rig.Run(0.1f);
  EXPECT_TRUE(s.IsPlaying());
  rig.Run(0.1f);
  EXPECT_FALSE(s.IsPlaying());

  s.loop = true;
  s.Play();
  // More than three lengths of the clip; the position wraps and so stays below 0.14 s.
  rig.Run(0.5f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_LT(s.Time(), 0.14f);

  s.loop = false;
  s.PlayDelayed(0.3f);
  rig.Run(0.25f);
  EXPECT_TRUE(s.IsDelayed());
  // At 0.35 s the 0.3 s delay is over and the clip is about 0.05 s in, which leaves enough of it
  // to pause.
  rig.Run(0.1f);
  EXPECT_FALSE(s.IsDelayed());
  EXPECT_TRUE(s.IsPlaying());

  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  const float at = s.Time();
  rig.Run(0.2f);
  EXPECT_EQ(s.Time(), at);
  s.UnPause();
  rig.Run(0.2f);
  EXPECT_FALSE(s.IsPlaying()) << "it ran to its end after the pause";
}

TEST(AudioDevice, AMachineWithoutASoundCardGetsTheDummyDriverAndOneWarning) {
  // A driver that cannot open stands for the missing sound card.
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  // Starts capturing before Open, so that the warning about the fallback is counted.
  eng::LogCapture log;
  ASSERT_TRUE(eng::AudioDevice::Open());
  EXPECT_EQ(eng::AudioDevice::Driver(), "dummy");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  {
    // Sources play on the mixer the same way.
    SourceRig rig;
    rig.source->SetClip(eng::AudioClip::Load("audio/pickup.wav"));
    rig.source->Play();
    EXPECT_GE(rig.source->Channel(), 0);
    rig.Run(0.3f);
    EXPECT_FALSE(rig.source->IsPlaying());
  }
  // Comes after the inner block, so the rig's world and source are gone before the device closes.
  eng::AudioDevice::Close();
  EXPECT_FALSE(eng::AudioDevice::IsOpen());
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(MixerLibrary, AMissingLibraryOrFunctionIsNamedAndTheBuildsOwnLoadsOnce) {
  std::string error;
  EXPECT_FALSE(eng::mixer::Open("libno-such-mixer.so.0", error));
  EXPECT_NE(error.find("libno-such-mixer.so.0"), std::string::npos) << error;
  // A library that is there but is no mixer names the first function it lacks.
  error.clear();
  // The maths library loads on Linux but exports no mixer functions, so the error must name a
  // function and not the file.
  EXPECT_FALSE(eng::mixer::Open("libm.so.6", error));
  EXPECT_NE(error.find("Mix_OpenAudioDevice"), std::string::npos) << error;

  error.clear();
  const std::optional<eng::mixer::Functions> own = eng::mixer::Open(eng::mixer::LibraryName(), error);
  ASSERT_TRUE(own) << error;

  // Loaded once: the device's table is the same however often it is asked for.
  const eng::mixer::Functions* loaded = eng::mixer::Load(error);
  ASSERT_NE(loaded, nullptr) << error;
  // Compares addresses, not contents: a second Load has to return the same table, and Get has to
  // refer to it too.
  EXPECT_EQ(eng::mixer::Load(error), loaded);
  EXPECT_EQ(&eng::mixer::Get(), loaded);
  EXPECT_EQ(loaded->OpenAudioDevice, own->OpenAudioDevice);
}
