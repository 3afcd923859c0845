// The audio manager without a sound device: sources keep their own clock, so the
// channel pool, the fades and the switches behave as they do with one.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "gameplay/run/RunServices.h"
#include "tests/support/TestSupport.h"
#include "ui/audio/AudioManager.h"
#include "ui/buttons/ButtonActions.h"
#include "tests/support/Globals.h"

namespace {
using eSound = cAudioManager::eSound;
using eMusic = cAudioManager::eMusic;
using eMusicState = cAudioManager::eMusicSwitchState;
constexpr float kDt = 1.0f / 60.0f;

// A long one-shot (1.2 s), a looping sound, a short blip (0.09 s) and the music loop.
cSoundClipInfo Sound(eSound id, const char* file, bool looped = false, float delay = 0.0f) {
  cSoundClipInfo s;
  s.name = eng::EnumName(id);
  s.sound = id;
  s.filePath = file;
  s.looped = looped;
  s.delay = delay;
  return s;
}

struct AudioRig {
  eng::World world;
  cAudioManager* am = nullptr;

  explicit AudioRig(const std::function<void(cAudioManager&)>& setup = {}) {
    eng::Assets::SetRoot(test::AssetsDir());
    test::ResetGlobals();
    eng::GameObject* go = world.CreateGameObject("AudioManager");
    go->SetActive(false);
    am = go->AddComponent<cAudioManager>();
    am->m_AutoAttachToAudioListener = false;
    am->m_SoundsList = {Sound(eSound::LEVEL_FAIL, "audio/level_fail.wav"),
                        Sound(eSound::LEVEL_WIN, "audio/level_win.wav", true),
                        Sound(eSound::BUTTON_PRESS, "audio/button_press.wav"),
                        Sound(eSound::PICKUP, "audio/pickup.wav", false, 0.2f)};
    cMusicClipInfo music;
    music.name = "Main menu";
    music.music = eMusic::MAIN_MENU;
    music.filePath = "audio/main_menu_loop.wav";
    music.looped = true;
    music.volume = 0.8f;
    am->m_MusicList = {music};
    if (setup) setup(*am);
    go->SetActive(true);
    Tick();
  }
  ~AudioRig() {
    test::ResetGlobals();
  }
  void Tick() { world.Tick(kDt); }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) Tick();
  }
  eng::AudioSource& Ch(int i) const { return *am->Channel(i); }
  eng::AudioSource& Music(int i) const { return *am->MusicSource(i); }
};
}  // namespace

TEST(AudioManager, CreatesItsSourcesAndLoadsEverySoundAtStart) {
  AudioRig rig;
  EXPECT_EQ(Main::AudioManager.Get(), rig.am);
  for (int i = 0; i < 32; ++i) {
    ASSERT_NE(rig.am->Channel(i), nullptr);
    EXPECT_EQ(rig.Ch(i).GetGameObject().Name(), "Channel_" + std::to_string(i));
    EXPECT_FALSE(rig.Ch(i).IsPlaying());
    EXPECT_EQ(rig.am->SoundOnChannel(i), eSound::COUNT);
  }
  EXPECT_EQ(rig.am->Channel(32), nullptr);
  EXPECT_EQ(rig.Music(0).GetGameObject().Name(), "Music_0");
  EXPECT_TRUE(rig.Music(1).ignoreListenerVolume);
  // Every sound plays without a load: none reports itself as not loaded.
  eng::LogCapture log;
  for (eSound s : {eSound::BUTTON_PRESS, eSound::PICKUP, eSound::LEVEL_WIN, eSound::LEVEL_FAIL}) rig.am->TryPlaySound(s);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(AudioManager, TheThirtyThirdOneShotReplacesTheFirst) {
  AudioRig rig;
  for (int i = 0; i < 32; ++i) rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.Run(0.1f);
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(rig.Ch(i).IsPlaying()) << i;
  const float before = rig.Ch(0).Time();
  EXPECT_GT(before, 0.05f);
  rig.am->TryPlaySound(eSound::BUTTON_PRESS);
  EXPECT_EQ(rig.am->SoundOnChannel(0), eSound::BUTTON_PRESS);
  EXPECT_EQ(rig.Ch(0).Time(), 0.0f) << "the first channel starts over with the new sound";
  EXPECT_EQ(rig.am->SoundOnChannel(1), eSound::LEVEL_FAIL);
  EXPECT_EQ(rig.am->NextFreeChannel(), 1);
}

TEST(AudioManager, APlayingLoopKeepsItsChannel) {
  struct Case {
    const char* what;
    int channels;
    bool freeChannel;  // one channel has fallen silent
    int expected;      // where the next one-shot goes
  };
  for (const Case& c : {Case{"a silent channel further on", 4, true, 3}, Case{"every channel plays", 4, false, 1}}) {
    SCOPED_TRACE(c.what);
    AudioRig rig([&](cAudioManager& m) { m.m_AudioChannels = c.channels; });
    rig.am->TryPlaySound(eSound::LEVEL_WIN);   // loops, channel 0
    rig.am->TryPlaySound(eSound::LEVEL_FAIL);  // channel 1
    rig.am->TryPlaySound(eSound::LEVEL_FAIL);  // channel 2
    rig.am->TryPlaySound(c.freeChannel ? eSound::BUTTON_PRESS : eSound::LEVEL_FAIL);  // channel 3
    rig.Run(0.3f);
    ASSERT_EQ(rig.am->NextFreeChannel(), 0);
    ASSERT_EQ(rig.Ch(3).IsPlaying(), !c.freeChannel);
    rig.am->TryPlaySound(eSound::LEVEL_FAIL);
    EXPECT_EQ(rig.am->SoundOnChannel(c.expected), eSound::LEVEL_FAIL);
    EXPECT_EQ(rig.Ch(c.expected).Time(), 0.0f);
    EXPECT_EQ(rig.am->SoundOnChannel(0), eSound::LEVEL_WIN);
    EXPECT_TRUE(rig.Ch(0).IsPlaying()) << "the loop plays on";
  }
}

TEST(AudioManager, DuplicatesCanBeRefusedAndADelayPlaysLate) {
  AudioRig rig;
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.am->TryPlaySound(eSound::LEVEL_FAIL, std::nullopt, false);
  EXPECT_EQ(rig.am->NextFreeChannel(), 1) << "a second copy while the first plays is refused";
  EXPECT_TRUE(rig.am->IsSoundPlaying(eSound::LEVEL_FAIL));

  // PICKUP is configured 0.2 s late.
  rig.am->TryPlaySound(eSound::PICKUP);
  eng::AudioSource& late = rig.Ch(1);
  EXPECT_TRUE(late.IsDelayed());
  rig.Run(0.15f);
  EXPECT_TRUE(late.IsDelayed());
  EXPECT_EQ(late.Time(), 0.0f);
  rig.Run(0.1f);
  EXPECT_FALSE(late.IsDelayed());
  EXPECT_GT(late.Time(), 0.0f);
  // A caller's delay wins over the configured one.
  rig.am->TryPlaySound(eSound::PICKUP, 0.0f);
  EXPECT_FALSE(rig.Ch(2).IsDelayed());
  EXPECT_TRUE(rig.Ch(2).IsPlaying());
}

TEST(AudioManager, StopSoundWithAFadeFreesTheIdAtOnce) {
  AudioRig rig;
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.Run(0.05f);
  rig.am->StopSound(eSound::LEVEL_FAIL, true, 4.0f);
  EXPECT_EQ(rig.am->SoundOnChannel(0), eSound::COUNT);
  EXPECT_FALSE(rig.am->IsSoundPlaying(eSound::LEVEL_FAIL));
  rig.Run(0.1f);
  EXPECT_TRUE(rig.Ch(0).IsPlaying()) << "still fading";
  EXPECT_LT(rig.Ch(0).Volume(), 1.0f);
  rig.Run(0.25f);
  EXPECT_FALSE(rig.Ch(0).IsPlaying());

  // Without a fade: stopped at once, looping cleared.
  rig.am->TryPlaySound(eSound::LEVEL_WIN);
  rig.am->StopSound(eSound::LEVEL_WIN);
  EXPECT_FALSE(rig.Ch(1).IsPlaying());
  EXPECT_FALSE(rig.Ch(1).loop);
}

TEST(AudioManager, MusicFadesInAndAChangeFadesOutThenInOnTheOtherSource) {
  AudioRig rig;
  rig.am->PlayMusic(eMusic::MAIN_MENU);  // fade 0.5 s
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_IN);
  EXPECT_EQ(rig.Music(0).Volume(), 0.0f);
  rig.Run(0.25f);
  EXPECT_NEAR(rig.Music(0).Volume(), 0.4f, 0.03f);
  rig.Run(0.3f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);
  EXPECT_FLOAT_EQ(rig.Music(0).Volume(), 0.8f);
  // The same music at full volume: nothing changes.
  rig.am->PlayMusic(eMusic::MAIN_MENU, 0.5f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);
  EXPECT_EQ(rig.am->CurrentMusicSource(), 0);

  // A change while it plays: 0.5 s out on this source, then 0.5 s in on the other.
  rig.am->StopMusic(0.5f, false);
  rig.Run(0.25f);
  rig.am->PlayMusic(eMusic::MAIN_MENU, 0.5f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_OUT_THEN_IN);
  const float from = rig.Music(0).Volume();
  rig.Run(0.25f);
  EXPECT_NEAR(rig.Music(0).Volume(), from / 2, 0.03f);
  EXPECT_FALSE(rig.Music(1).IsPlaying());
  rig.Run(0.27f);
  EXPECT_EQ(rig.am->CurrentMusicSource(), 1);
  EXPECT_FALSE(rig.Music(0).IsPlaying());
  EXPECT_TRUE(rig.Music(1).IsPlaying());
  EXPECT_LT(rig.Music(1).Volume(), 0.2f);
  rig.Run(0.5f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);
  EXPECT_FLOAT_EQ(rig.Music(1).Volume(), 0.8f);
}

TEST(AudioManager, MusicOffThenOnRestartsTheMenuMusicWithAFade) {
  AudioRig rig;
  {
    // Nothing asked for yet: switching on plays nothing and reports nothing.
    eng::LogCapture log;
    rig.am->ToggleMusicGlobal(false);
    rig.am->ToggleMusicGlobal(true);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_FALSE(rig.Music(0).IsPlaying());
  }
  rig.am->PlayMusic(eMusic::MAIN_MENU);
  rig.Run(0.6f);
  rig.am->ToggleMusicGlobal(false);
  EXPECT_FALSE(rig.Music(0).IsPlaying());
  EXPECT_FALSE(rig.Music(1).IsPlaying());
  rig.Run(0.5f);
  EXPECT_FALSE(rig.Music(0).IsPlaying());
  // Off, a change is remembered but not heard, and its fade does not run.
  rig.am->PlayMusic(eMusic::MAIN_MENU);
  rig.Run(0.5f);
  EXPECT_FALSE(rig.Music(0).IsPlaying());
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_IN);

  rig.am->ToggleMusicGlobal(true);
  EXPECT_EQ(rig.am->CurrentMusic(), eMusic::MAIN_MENU);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_IN);
  EXPECT_TRUE(rig.Music(rig.am->CurrentMusicSource()).IsPlaying());
  EXPECT_EQ(rig.Music(rig.am->CurrentMusicSource()).Volume(), 0.0f);
  rig.Run(0.6f);
  EXPECT_FLOAT_EQ(rig.Music(rig.am->CurrentMusicSource()).Volume(), 0.8f);
}

TEST(AudioManager, SoundsOffStopsTheChannelsAndPlaysNothing) {
  AudioRig rig;
  rig.am->TryPlaySound(eSound::LEVEL_WIN);
  rig.am->ToggleSoundsGlobal(false);
  EXPECT_FALSE(rig.Ch(0).IsPlaying());
  EXPECT_EQ(rig.am->SoundOnChannel(0), eSound::COUNT);
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  EXPECT_FALSE(rig.Ch(1).IsPlaying());
  EXPECT_FALSE(rig.am->IsAudioEnabled());
  // Paused in-game sounds are not touched while sounds are off.
  rig.am->PauseIngameSounds(true);
  EXPECT_FALSE(rig.am->AreSoundsPaused());
  rig.am->ToggleSoundsGlobal(true);
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  EXPECT_TRUE(rig.Ch(2).IsPlaying());
}

TEST(AudioManager, TheInGamePauseSparesInterfaceSounds) {
  AudioRig rig([](cAudioManager& m) { m.m_SoundsList[2].UISound = true; });  // the button press
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.am->TryPlaySound(eSound::BUTTON_PRESS);
  rig.am->PauseIngameSounds(true);
  EXPECT_FALSE(rig.Ch(0).IsPlaying());
  EXPECT_TRUE(rig.Ch(1).IsPlaying());
  rig.am->PauseIngameSounds(false);
  EXPECT_TRUE(rig.Ch(0).IsPlaying());
}

TEST(AudioManager, AnAdvertWithSoundPausesEverything) {
  AudioRig rig;
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.am->PlayMusic(eMusic::MAIN_MENU, 0.0f);
  rig.Run(0.1f);
  cAudioManager::AdvertsHaveAudio.Raise(true);
  EXPECT_TRUE(eng::AudioListener::Paused());
  const float at = rig.Ch(0).Time();
  rig.Run(0.5f);
  EXPECT_EQ(rig.Ch(0).Time(), at) << "nothing advances under the advert";
  cAudioManager::AdvertsHaveAudio.Raise(false);
  rig.Run(0.1f);
  EXPECT_GT(rig.Ch(0).Time(), at);
}

TEST(AudioManager, BadCatalogueEntriesAreLoggedAndSkipped) {
  eng::LogCapture log;
  AudioRig rig([](cAudioManager& m) {
    m.m_SoundsList.push_back(Sound(eSound::LEVEL_FAIL, "audio/button_press.wav"));  // a repeated id
    m.m_SoundsList[2].filePath = "audio/no_such_file.wav";                          // BUTTON_PRESS
  });
  EXPECT_TRUE(log.Contains("repeats the id LEVEL_FAIL", eng::LogLevel::Error));
  // The set-up went on: the entries after the bad ones are there, the first of a
  // repeated id stands.
  rig.am->TryPlaySound(eSound::PICKUP, 0.0f);
  EXPECT_TRUE(rig.Ch(0).IsPlaying());
  // The file is decoded beside the frames; by the first sound played its error is in.
  EXPECT_TRUE(log.Contains("audio/no_such_file.wav", eng::LogLevel::Error));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  EXPECT_GT(rig.Ch(1).clip->Length(), 1.0f);
  // The sound whose file failed plays nothing.
  rig.am->TryPlaySound(eSound::BUTTON_PRESS);
  EXPECT_TRUE(log.Contains("Trying to play sound which was not loaded properly -> BUTTON_PRESS. Check sounds list."));
  EXPECT_EQ(rig.am->NextFreeChannel(), 2);
  rig.am->TryPlayGroupSound(cAudioManager::eGroup::NONE);
  EXPECT_TRUE(log.Contains("No group 'NONE' found"));
}

TEST(AudioManager, ButtonsRunsAndAnimationEventsReachIt) {
  AudioRig rig;
  // The router's sound front is the manager when no other was set.
  IButtonSound* front = cButtonActions::Sound();
  ASSERT_NE(front, nullptr);
  front->TryPlaySound(static_cast<int>(eSound::BUTTON_PRESS));
  EXPECT_EQ(rig.am->SoundOnChannel(0), eSound::BUTTON_PRESS);
  front->PlayMusic(static_cast<int>(eMusic::MAIN_MENU));
  EXPECT_EQ(rig.am->CurrentMusic(), eMusic::MAIN_MENU);
  // The run's sounds; pickups of a whole crowd at once are one sound.
  auto& play = cRunServices::Get().audio.play;
  ASSERT_TRUE(play);
  play(eRunSound::PICKUP);
  play(eRunSound::PICKUP);
  play(eRunSound::LEVEL_WIN);
  EXPECT_EQ(rig.am->SoundOnChannel(1), eSound::PICKUP);
  EXPECT_EQ(rig.am->SoundOnChannel(2), eSound::LEVEL_WIN);
  rig.world.Destroy(&rig.am->GetGameObject());
  rig.Tick();
  EXPECT_EQ(cButtonActions::Sound(), nullptr);
  EXPECT_FALSE(cRunServices::Get().audio.play);
}

namespace {
using eAmbient = cAudioManager::eAmbient;
using eAmbientState = cAudioManager::eAmbientSwitchState;
using eTransition = cAudioManager::eAmbientTransitionType;
// The game has no ambient loops: entries made for these tests.
const eAmbient kWind = static_cast<eAmbient>(0), kSea = static_cast<eAmbient>(1);

void AddTestEntries(cAudioManager& am) {
  cAmbientClipInfo wind, sea;
  wind.name = "Wind";
  wind.ambient = kWind;
  wind.filePath = "audio/main_menu_loop.wav";
  wind.volume = 0.6f;
  sea.name = "Sea";
  sea.ambient = kSea;
  sea.filePath = "audio/pickup.wav";
  sea.volume = 0.4f;
  am.m_AmbientList = {wind, sea};
}

eng::AudioSource& Ambient(const AudioRig& rig, int i) {
  eng::Transform* t = rig.am->GetTransform().Find(i == 0 ? "Ambient_01" : "Ambient_02");
  return *t->GetGameObject().GetComponent<eng::AudioSource>();
}

// Runs until the ambient state machine rests; the loop's clip loads on a worker
// thread, which gets real time to do it.
void SettleAmbient(AudioRig& rig) {
  for (int i = 0; i < 3000 && rig.am->AmbientState() != eAmbientState::DONE; ++i) {
    rig.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
}  // namespace

TEST(AudioManager, TheMusicQueueStartsItsHeadOnceTheMusicRestsAndStopsOrPassesItsFadeAfterTime) {
  AudioRig rig(AddTestEntries);
  // The head waits while the music plays and has no fade-after time.
  rig.am->PlayMusic(eMusic::MAIN_MENU, 0.0f);
  rig.am->StopMusic(0.0f, false);
  rig.am->QueueMusic(eMusic::MAIN_MENU, 0.3f);
  rig.Tick();
  EXPECT_TRUE(rig.Music(0).IsPlaying()) << "the stopped music's queue head starts";
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_IN) << "with the queued fade, not the configured 0.5 s";
  rig.Run(0.32f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);

  // Stopping with a fade: the head waits until the fade-out has ended.
  rig.am->StopMusic(0.5f, false);
  rig.am->QueueMusic(eMusic::MAIN_MENU, false, 0.0f);
  rig.Run(0.25f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::FADE_OUT);
  rig.Run(0.3f);
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);
  EXPECT_TRUE(rig.Music(0).IsPlaying()) << "started again at once, without a fade";
  EXPECT_FLOAT_EQ(rig.Music(0).Volume(), 0.8f);

  // A fade-after time lets the head in while the music still plays; the same
  // tune at full volume is left as it is and the entry is used up.
  rig.am->QueueMusic(eMusic::MAIN_MENU, 0.3f, std::optional<float>(rig.Music(0).Time() + 0.2f));
  rig.Run(0.3f);
  EXPECT_TRUE(rig.Music(0).IsPlaying());
  EXPECT_EQ(rig.am->MusicState(), eMusicState::DONE);
  rig.am->StopMusic(0.0f, false);
  rig.Tick();
  EXPECT_FALSE(rig.Music(0).IsPlaying()) << "nothing was left in the queue";

  // Stopping with clearQueue forgets what waits.
  rig.am->QueueMusic(eMusic::MAIN_MENU, 0.0f);
  rig.am->StopMusic(0.0f, true);
  rig.Run(0.2f);
  EXPECT_FALSE(rig.Music(0).IsPlaying());
}

TEST(AudioManager, TheGlobalVolumeIsSetAtOnceOrFadedAndActsOnTheListener) {
  AudioRig rig;
  rig.am->SetGlobalVolume(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.5f);
  rig.am->SetGlobalVolume(1.0f, 1.0f);
  rig.Run(0.5f);
  EXPECT_NEAR(eng::AudioListener::Volume(), 0.75f, 0.02f) << "linear from 0.5 to 1 over a second";
  rig.Run(0.6f);
  EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f);
  rig.am->SetGlobalVolume(0.2f, -1.0f);
  EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.2f) << "a time of 0 or less sets it at once";
  rig.Run(0.5f);
  EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.2f);
}

TEST(AudioManager, ChangeSoundVolumeFadesItsChannelsAndStopAllSoundsStopsEveryChannel) {
  AudioRig rig;
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.am->TryPlaySound(eSound::LEVEL_FAIL);
  rig.am->TryPlaySound(eSound::LEVEL_WIN);  // looping
  ASSERT_TRUE(rig.Ch(0).IsPlaying());
  ASSERT_TRUE(rig.Ch(1).IsPlaying());
  const float full = rig.Ch(0).Volume();
  rig.am->ChangeSoundVolume(eSound::LEVEL_FAIL, 0.5f, 2.0f);
  rig.Tick();
  EXPECT_LT(rig.Ch(0).Volume(), full);
  EXPECT_GT(rig.Ch(0).Volume(), full * 0.5f);
  rig.am->ChangeSoundVolume(eSound::LEVEL_FAIL, 0.0f, 100.0f);  // a fade already runs: ignored
  rig.Run(0.5f);
  EXPECT_FLOAT_EQ(rig.Ch(0).Volume(), full * 0.5f);
  EXPECT_FLOAT_EQ(rig.Ch(1).Volume(), full * 0.5f) << "every channel of the sound";
  EXPECT_FLOAT_EQ(rig.Ch(2).Volume(), full) << "other sounds keep theirs";

  rig.am->PauseIngameSounds(true);
  rig.am->StopAllSounds();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.Ch(i).IsPlaying()) << i;
  rig.am->PauseIngameSounds(false);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.Ch(i).IsPlaying()) << "no pause mark survives to resume it: " << i;
  EXPECT_FALSE(rig.am->IsSoundPlaying(eSound::LEVEL_WIN));
}

TEST(AudioManager, AmbientLoopsLoadFadeInChangeByFadingOutOrCrossFadingAndStop) {
  AudioRig rig(AddTestEntries);
  rig.am->ChangeAmbient(kWind, 0.5f, eTransition::FADE_IN_OUT);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::RELOAD) << "the first loop loads, then fades in";
  SettleAmbient(rig);
  ASSERT_EQ(rig.am->AmbientState(), eAmbientState::DONE);
  EXPECT_TRUE(Ambient(rig, 0).IsPlaying());
  EXPECT_FLOAT_EQ(Ambient(rig, 0).Volume(), 0.6f);
  rig.am->ChangeAmbient(kWind, 0.5f, eTransition::FADE_IN_OUT);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::DONE) << "the same loop: nothing";

  // Fade out, reload on the same source, fade in.
  rig.am->ChangeAmbient(kSea, 0.5f, eTransition::FADE_IN_OUT);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::FADE_OUT);
  rig.Run(0.25f);
  EXPECT_NEAR(Ambient(rig, 0).Volume(), 0.3f, 0.03f);
  SettleAmbient(rig);
  EXPECT_TRUE(Ambient(rig, 0).IsPlaying());
  EXPECT_FLOAT_EQ(Ambient(rig, 0).Volume(), 0.4f);

  // A cross-fade moves both sources at half a unit a second and hands over.
  rig.am->ChangeAmbient(kWind, 0.0f, eTransition::CROSS_FADE);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::CROSS_FADE);
  SettleAmbient(rig);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::DONE);
  EXPECT_FALSE(Ambient(rig, 0).IsPlaying());
  EXPECT_EQ(Ambient(rig, 0).clip, nullptr) << "the faded-out loop is unloaded";
  EXPECT_TRUE(Ambient(rig, 1).IsPlaying());
  EXPECT_FLOAT_EQ(Ambient(rig, 1).Volume(), 0.6f);

  // Paused in-game sounds hold the ambient machine where it is.
  rig.am->StopAmbient(0.5f);
  rig.am->PauseIngameSounds(true);
  rig.Run(1.0f);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::FADE_OUT);
  rig.am->PauseIngameSounds(false);
  SettleAmbient(rig);
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::DONE);
  EXPECT_EQ(Ambient(rig, 0).clip, nullptr);
  EXPECT_EQ(Ambient(rig, 1).clip, nullptr);

  eng::LogCapture log;
  rig.am->ChangeAmbient(static_cast<eAmbient>(7), 0.5f, eTransition::FADE_IN_OUT);
  EXPECT_TRUE(log.Contains("no ambient 7 in the catalogue", eng::LogLevel::Error));
  EXPECT_EQ(rig.am->AmbientState(), eAmbientState::DONE);
}
