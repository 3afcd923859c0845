#pragma once
// The sound side of the engine, over SDL2_mixer (loaded with the first device: Mixer.h).
//
//   AudioDevice   the one output device. Nothing opens it by itself: windowed runs
//                 open it at start, headless runs only when asked (--audio). A
//                 machine without a sound card gets the "dummy" driver and one warning.
//   AudioClip     a WAV file decoded at load (never while playing) to 16-bit stereo
//                 at AudioDevice::kRate.
//   AudioSource   a component that plays one clip at a time on its own mixer channel.
//   AudioListener the scene's ear: the global volume and the global pause.
//
// Sources keep their own clock (the frame's unscaled time), so they behave the same
// with and without a device: a one-shot ends when its length has played, a delayed
// play starts when its delay has passed. With a device open, each source mirrors its
// state onto its mixer channel. Main thread only, except AudioClip::LoadAsync.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

struct Mix_Chunk;

namespace eng {

class AudioDevice {
 public:
  static constexpr int kRate = 44100;   // [Unit: Hz] samples per second of every clip and the device
  static constexpr int kChannels = 2;   // stereo

  // Opens the output once; true when a device (possibly the dummy one) is open.
  // A failure of the default driver falls back to "dummy" with one warning; when
  // even that fails the game runs silent, with that same one warning.
  static bool Open();
  static void Close();
  static bool IsOpen() { return s_open; }
  // The SDL driver in use ("disk", "dummy", "pulseaudio", ...); empty when closed.
  static const std::string& Driver() { return s_driver; }

  // A mixer channel for a source, valid for the whole run (see Release).
  static int AcquireChannel();
  static void ReleaseChannel(int channel);

 private:
  static bool TryOpen(std::string& error);
  static inline bool s_open = false;
  static inline std::string s_driver;
  static inline int s_channels = 0;  // channels handed out so far (the mixer has at least this many)
  static inline std::vector<int> s_free;
};

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Decodes an assets-relative WAV file. A file that is missing or not audio is one
  // logged error naming it, and null.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // The same on a worker thread (for long loops that must not stall a frame).
  static std::shared_future<std::shared_ptr<AudioClip>> LoadAsync(const std::string& path);
  // A clip from samples already in the clip format (tests, generated tones).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> interleavedStereo);

  const std::string& Path() const { return m_path; }
  float Length() const { return static_cast<float>(Frames()) / AudioDevice::kRate; }  // [Unit: s]
  size_t Frames() const { return m_samples.size() / AudioDevice::kChannels; }
  const std::vector<int16_t>& Samples() const { return m_samples; }
  // The mixer's view of the samples; null while no device is open.
  Mix_Chunk* Chunk();

 private:
  AudioClip() = default;
  std::string m_path;
  std::vector<int16_t> m_samples;
  Mix_Chunk* m_chunk = nullptr;
};

class AudioSource final : public Component {
 public:
  // ---- editor-set
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;                 // [Limit: 0..1]
  float pitch = 1.0f;                  // kept for callers; the mixer plays every clip at pitch 1
  bool loop = false;
  bool playOnAwake = false;
  bool bypassReverbZones = false;      // there are no reverb zones; kept for callers
  bool ignoreListenerVolume = false;   // true: the listener's volume does not scale this source

  template <class V>
  void Describe(V& v) {
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("ignoreListenerVolume", ignoreListenerVolume);
  }

  void Play();
  void PlayDelayed(float delay);  // [Unit: s]
  void Stop();
  void Pause();
  void UnPause();
  // Playing or waiting for its delay, and not paused.
  bool IsPlaying() const { return m_playing && !m_paused; }
  // Waiting out the delay of PlayDelayed.
  bool IsDelayed() const { return m_playing && m_delay > 0.0f; }
  float Time() const { return m_position; }  // [Unit: s] play position
  void SetVolume(float v);
  float Volume() const { return volume; }
  void SetClip(std::shared_ptr<AudioClip> c);
  // The mixer channel (-1 without a device).
  int Channel() const { return m_channel; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Every live source (the listener's volume and pause act on them).
  static const std::vector<AudioSource*>& All() { return s_all; }
  // Pushes volume and pause to the mixer (after a listener change).
  void ApplyToMixer();

 private:
  void StartOnMixer();
  void HaltOnMixer();
  float EffectiveVolume() const;

  bool m_playing = false;
  bool m_paused = false;
  bool m_onMixer = false;    // the mixer is playing it
  float m_delay = 0.0f;      // [Unit: s] left before it sounds
  float m_position = 0.0f;   // [Unit: s]
  int m_channel = -1;
  float m_appliedVolume = -1.0f;
  static inline std::vector<AudioSource*> s_all;
};

class AudioListener final : public Component {
 public:
  template <class V>
  void Describe(V&) {}

  // [Limit: 0..1] scales every source that does not ignore it.
  static void SetVolume(float volume);
  static float Volume() { return s_volume; }
  // Pauses every source, whatever its own state (an advert with sound, say).
  static void SetPause(bool paused);
  static bool Paused() { return s_paused; }
  // The listener of the scene (the last one enabled), or null.
  static AudioListener* Current();
  // Back to volume 1, not paused (tests, a new world).
  static void Reset();

  void OnEnable() override;
  void OnDisable() override;

 private:
  static void ApplyAll();
  static inline float s_volume = 1.0f;
  static inline bool s_paused = false;
  static inline std::vector<AudioListener*> s_listeners;
};

}  // namespace eng
