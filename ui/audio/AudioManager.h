#pragma once
// cAudioManager (Main::AudioManager): the one sound service of the app.
//
//   - short sounds by id on a fixed pool of channels, reused round robin (a looping
//     channel that plays is skipped); sound groups drawn from shuffle bags;
//   - music on two sources: a change fades the playing one out, then the new one in
//     on the other source; music can be queued;
//   - one ambient loop on two sources, faded out then reloaded, or cross-faded;
//   - the player's music and sound switches, the in-game pause, the global volume,
//     and the pause of everything while an advert plays sound (AdvertsHaveAudio).
//
// Every clip of the catalogue is decoded when the manager is created, so playing
// never loads anything (ambient loops load on a worker thread). Fades run on the
// frame's unscaled time: music fades in on a title page whose game time stands still.
// The manager's object is kept across scene loads (eng::World::DontDestroyOnLoad),
// also after it has been attached under the scene's audio listener.

#include "engine/services/AdFrameworkInterface.h"
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/collections/ShuffleBag.h"
#include "ui/audio/AudioCatalogue.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
class cIngameSound;

class cAudioManager final : public eng::Component {
 public:
  using eSound = audio_ids::eSound;
  using eMusic = audio_ids::eMusic;
  using eAmbient = audio_ids::eAmbient;
  using eGroup = audio_ids::eGroup;
  enum class eAmbientSwitchState { FADE_OUT = 0, RELOAD = 1, FADE_IN = 2, CROSS_FADE = 3, DONE = 4 };
  enum class eMusicSwitchState { FADE_OUT_THEN_IN = 0, FADE_IN = 1, FADE_OUT = 2, DONE = 3 };
  enum class eAmbientTransitionType { FADE_IN_OUT = 0, CROSS_FADE = 1 };

  struct cSoundData {
    eSound m_Type = eSound::NOT_SET;
    bool m_bLoop = false;
    std::shared_ptr<eng::AudioClip> m_AudioClip;
    float delay = 0.0f;
    float volume = 1.0f;
  };
  struct sSoundFade {
    float volume = 0.0f;     // target (0 for a fade-out)
    int sound = 0;           // the channel index
    float fadeSpeed = 0.0f;  // [Unit: volume per s]
  };
  struct sQueue {
    eMusic m_Music = eMusic::NOT_SET;
    bool m_bOverrideFade = false;
    float m_fFadeTime = 0.0f;
    bool m_bFade = false;
    std::optional<float> m_fFadeAfter;  // [Unit: s] of the playing music's position
  };

  // Raised by the advertising front with whether the advert now showing plays
  // sound: all audio pauses while it does. It is the advert layer's own event,
  // which lives below the UI, so the front (above it) needs no link to us.
  static inline eng::Event<bool>& AdvertsHaveAudio = Ventrix::AdFramework::AdvertEvents::AdvertsHaveAudio;

  // ---- editor-set
  bool m_AutoAttachToAudioListener = true;
  int m_AudioChannels = 32;          // [Limit: >= 1]
  bool m_MusicShouldFadeInOut = true;
  float m_MusicFadeTime = 0.5f;      // [Unit: s] music fades and the ambient fade-in
  std::shared_ptr<cAudioCatalogue> m_Catalogue;
  // The catalogue's lists (copied from m_Catalogue at creation when it is set).
  std::vector<cSoundClipInfo> m_SoundsList;
  std::vector<cMusicClipInfo> m_MusicList;
  std::vector<cAmbientClipInfo> m_AmbientList;

  template <class V>
  void Describe(V& v) {
    v("m_AutoAttachToAudioListener", m_AutoAttachToAudioListener);
    v("m_AudioChannels", m_AudioChannels);
    v("m_MusicShouldFadeInOut", m_MusicShouldFadeInOut);
    v("m_MusicFadeTime", m_MusicFadeTime);
    v("m_Catalogue", m_Catalogue);
  }

  // ---- sounds
  // Typical call: TryPlaySound(eSound::BUTTON_PRESS). `delay` none: the configured
  // delay; `volume` scales the configured one. Pitch and reverb are kept for
  // callers; the mixer plays at pitch 1 without reverb.
  void TryPlaySound(eSound sound, std::optional<float> delay = std::nullopt, bool allowDuplicates = true,
                    bool bypassReverb = true, float fPitch = 1.0f, std::optional<float> volume = std::nullopt,
                    bool bFadeIn = false, float fFadeSpeed = 3.0f);
  void TryPlayGroupSound(eGroup group, std::optional<float> delay = std::nullopt, bool allowDuplicates = true,
                         bool bypassReverb = true, float fPitch = 1.0f, std::optional<float> volume = std::nullopt,
                         bool bFadeIn = false);
  void StopSound(eSound sound, bool bFadeOut = false, float fFadeSpeed = 3.0f);
  void StopAllSounds();
  void ChangeSoundVolume(eSound sound, float volume, float changeSpeed);
  bool IsSoundPlaying(eSound sound) const;
  void ToggleSoundsGlobal(bool on);
  void PauseIngameSounds(bool paused);
  bool IsAudioEnabled() const { return m_bSoundEnabled; }
  bool AreSoundsPaused() const { return m_bSoundsPaused; }
  void RegisterInGameSound(cIngameSound* sound);
  void DeregisterInGameSound(cIngameSound* sound);

  // ---- music
  void PlayMusic(eMusic music);
  void PlayMusic(eMusic music, float fFadeTime);
  void StopMusic();
  void StopMusic(float fFadeOutTime, bool clearQueue);
  void QueueMusic(eMusic music, float fFadeTime, std::optional<float> fFadeAfter = std::nullopt);
  void QueueMusic(eMusic music, bool bFade, float fFadeTime, std::optional<float> fFadeAfter = std::nullopt);
  void ClearQueue() { m_MusicQueue.clear(); }
  void ToggleMusicGlobal(bool on);
  bool IsMusicEnabled() const { return m_bMusicEnabled; }

  // ---- ambient
  void ChangeAmbient(eAmbient ambient, float fFadeTime, eAmbientTransitionType type);
  void StopAmbient(float fFadeOutTime);

  // ---- global
  void SetGlobalVolume(float volume, float fadeTime);

  // ---- for tests and the summary
  eng::AudioSource* Channel(int i) const;
  eSound SoundOnChannel(int i) const { return m_SoundsPlayedOnChannel.at(static_cast<size_t>(i)); }
  eng::AudioSource* MusicSource(int i) const;
  int CurrentMusicSource() const { return m_CurrentMusicSource; }
  eMusic CurrentMusic() const { return m_CurrentMusic; }
  eMusicSwitchState MusicState() const { return m_MusicSwitchState; }
  eAmbientSwitchState AmbientState() const { return m_AmbientSwitchState; }
  int NextFreeChannel() const { return m_NextFreeChannel; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The run's sounds and the animation events' sound reach the manager through these.
  static void InstallPlayers();
  void IndexCatalogue();
  void CreateSources();
  // Starts decoding the catalogue on a worker thread.
  void LoadClips();
  // Takes the decoded clips in; waits for the worker when it is not done yet.
  void TakeDecodedClips() const;
  void PlaySound(float volume, std::optional<float> delay, bool bypassReverb, float pitch, bool fadeIn,
                 float fadeSpeed);
  bool IsLoaded(eSound sound) const;
  float ConfiguredFade() const { return m_MusicShouldFadeInOut ? m_MusicFadeTime : 0.0f; }
  eng::AudioSource* ActiveMusic() const { return m_MusicSource[static_cast<size_t>(m_CurrentMusicSource)]; }
  eng::AudioSource* OtherMusic() const { return m_MusicSource[static_cast<size_t>(1 - m_CurrentMusicSource)]; }
  eng::AudioSource* MakeSource(const std::string& name);
  void UpdateAmbient(float dt);
  void UpdateMusic(float dt);
  void UpdateFades(float dt);
  void UpdateQueue();
  void UpdateGlobalVolume(float dt);
  void FadeOutAmbientSource(eng::AudioSource* source, float p);
  void ClearAmbientSource(eng::AudioSource* source);

  eng::EventToken m_AdvertToken = 0;

  std::map<eGroup, cShuffleBag<cSoundClipInfo>> m_GroupDictionary;
  std::optional<cAmbientClipInfo> m_CurrentAmbient;
  eMusic m_CurrentMusic = eMusic::NOT_SET;
  int m_NextFreeChannel = 0;
  int m_CurrentMusicSource = 0;
  cSoundData m_TemporarySoundData;
  eng::AudioSource* m_Ambient[2] = {nullptr, nullptr};
  int m_nActiveAmbient = 0;
  std::vector<bool> m_ChannelAudioPaused;
  std::vector<eSound> m_SoundsPlayedOnChannel;
  std::vector<eng::AudioSource*> m_Channels;
  std::optional<std::shared_future<std::shared_ptr<eng::AudioClip>>> m_AmbientRequest;
  bool m_bMusicEnabled = true;
  bool m_bSoundEnabled = true;
  bool m_bSoundsPaused = false;
  // Filled from m_Decoding the first time a clip is needed or once the worker is done.
  mutable std::vector<std::shared_ptr<eng::AudioClip>> m_Musiclips;
  eng::AudioSource* m_MusicSource[2] = {nullptr, nullptr};
  mutable std::map<eSound, cSoundData> m_SoundsLoaded;
  struct sDecoded {
    std::vector<cSoundData> sounds;
    std::vector<std::pair<size_t, std::shared_ptr<eng::AudioClip>>> music;
  };
  mutable std::future<sDecoded> m_Decoding;
  std::vector<sSoundFade> m_SoundsToFadeOut;
  std::vector<sSoundFade> m_SoundsToFade;
  std::vector<cIngameSound*> m_IngameSounds;
  eAmbientSwitchState m_AmbientSwitchState = eAmbientSwitchState::DONE;
  eMusicSwitchState m_MusicSwitchState = eMusicSwitchState::DONE;
  float m_fCurrentMusicFadeTime = 0.0f;
  float m_fMusicFadeTimer = 0.0f;
  float m_fMusicFadeStartVolume = 0.0f;
  float m_fMusicFadeEndVolume = 0.0f;
  float m_fCurrentAmbientFadeTime = 0.0f;
  float m_fAmbientFadeTimer = 0.0f;
  float m_fAmbientStartVolume = 0.0f;
  std::map<eSound, bool> m_SoundIsUsedInUI;
  std::map<eSound, bool> m_SoundIsLooped;
  std::map<eSound, float> m_SoundIsDelayed;
  std::map<eSound, float> m_SoundVolume;
  std::map<eSound, std::string> m_SoundsPath;
  std::map<eAmbient, cAmbientClipInfo> m_AmbientClipInfo;
  std::map<eMusic, cMusicClipInfo> m_MusicClipInfo;
  float m_fGlobalVolume = 1.0f;
  float m_fGlobalTargetVolume = 1.0f;
  float m_fGlobalVolumeFadeTime = 0.0f;
  float m_fGlobalVolumeFadeTimer = 0.0f;
  sQueue m_BatchQueue;
  std::vector<sQueue> m_MusicQueue;
};

// A sound placed in a scene: follows the sound switch and the in-game pause.
class cIngameSound final : public eng::Component {
 public:
  bool m_bAutoPlay = true;
  template <class V>
  void Describe(V& v) { v("m_bAutoPlay", m_bAutoPlay); }

  void SetSoundPaused(bool paused);
  void SetSoundEnabled(bool on);
  void UpdateAudioClip(std::shared_ptr<eng::AudioClip> clip);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ApplySwitch();
  eng::AudioSource* m_AudioSource = nullptr;
  eng::Ref<cAudioManager> m_AudioManager;
  bool m_bStarted = false;
};

// Animation-event targets that play sounds with the callers' usual settings.
class cAnimationAudio final : public eng::Component {
 public:
  template <class V>
  void Describe(V&) {}
  void PlaySound(cAudioManager::eSound sound);
  void PlaySoundGroup(cAudioManager::eGroup group);
};
