/*
 * Plays clips through SDL_mixer, each source holding one mixer channel from Awake to OnDestroy. A
 * source keeps its own play state, delay and position and advances them in Update, so its timing
 * does not depend on the mixer and goes on without an open device. Volume and pause reach the
 * mixer only through ApplyToMixer, which the source setters, the listener's shared settings and
 * the opening of the device all call. Clips hold decoded 16-bit samples and make their mixer chunk
 * on first use.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

ENG_COMPONENT(AudioSource);
ENG_COMPONENT(AudioListener);

// ------------------------------------------------------------------ device

bool AudioDevice::TryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // No format changes allowed: SDL converts to the device, so every clip stays in
  // the one format it was decoded to.
  if (mixer::Get().OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    // Undoes the init above, so a second try initialises audio afresh and can pick up a changed
    // driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool AudioDevice::Open() {
  // Repeated calls are harmless: an open device is kept as it is.
  if (s_open) return true;
  std::string error;
  if (!mixer::Load(error)) {
    Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    return false;
  }
  if (!TryOpen(error)) {
    // The default drivers fail on machines without a sound card: play on the dummy
    // driver instead, so the game runs the same, silently.
    std::string second;
    // Override priority makes the hint win over a driver chosen through the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen(second)) {
      Log::Warning("Audio: no sound device (" + error + "; dummy driver: " + second + "); the game runs silent");
      return false;
    }
    Log::Warning("Audio: no sound device (" + error + "); playing on the dummy driver");
  }
  // Has to be true before the loop below, since ApplyToMixer returns at once while the device is
  // closed.
  s_open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  s_driver = driver ? driver : "";
  mixer::Get().AllocateChannels(std::max(s_channels, 1));
  // Sources made before the device was opened get their channels now.
  for (AudioSource* s : AudioSource::All()) s->ApplyToMixer();
  return true;
}

void AudioDevice::Close() {
  if (!s_open) return;
  // Channel -1 stands for all channels.
  mixer::Get().HaltChannel(-1);
  mixer::Get().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_open = false;
  s_driver.clear();
}

int AudioDevice::AcquireChannel() {
  // Released channels are handed out again first, so the count grows only when none is free.
  if (!s_free.empty()) {
    const int c = s_free.back();
    s_free.pop_back();
    return c;
  }
  // AllocateChannels(-1) below only reports the current number. With 16 allocated, taking the 17th
  // channel asks for 17 + 15 = 32. While the device is closed only the count grows, and Open
  // allocates that many.
  const int c = s_channels++;
  // Grown in blocks: sources are made at start, never per sound.
  if (s_open && mixer::Get().AllocateChannels(-1) < s_channels) mixer::Get().AllocateChannels(s_channels + 15);
  return c;
}

void AudioDevice::ReleaseChannel(int channel) {
  if (channel < 0) return;
  // Silences the channel before another source can take it over.
  if (s_open) mixer::Get().HaltChannel(channel);
  s_free.push_back(channel);
}

// ------------------------------------------------------------------ clip

AudioClip::~AudioClip() {
  // The chunk points into m_samples (quick-loaded): freeing it frees only the chunk.
  if (m_chunk && AudioDevice::IsOpen()) mixer::Get().FreeChunk(m_chunk);
}

namespace {
// Fills `out` with the file's samples in the clip format; false with `error` set.
bool DecodeWav(const std::string& path, std::string& error, std::vector<int16_t>& out) {
  const std::string file = Assets::Resolve(path).string();
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt{};
  // The result is negative on failure, 0 when the file already has the clip format, and 1 when a
  // conversion is needed.
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      AudioDevice::kChannels, AudioDevice::kRate);
  if (built < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, which is
  // len_mult times the input. Going from 8-bit mono to 16-bit stereo alone takes four times the
  // bytes.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  size_t bytes = length;
  if (built > 0) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = SDL_GetError();
      return false;
    }
    // The converted size is usually smaller than the work buffer; using the buffer's size would
    // append stray samples.
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  out.resize(bytes / sizeof(int16_t));
  std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
  return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string error;
  std::vector<int16_t> samples;
  if (!DecodeWav(path, error, samples)) {
    Log::Error("Audio clip " + path + " cannot be loaded: " + error);
    return nullptr;
  }
  return FromSamples(path, std::move(samples));
}

std::shared_future<std::shared_ptr<AudioClip>> AudioClip::LoadAsync(const std::string& path) {
  // The path is copied into the lambda because the caller's string may be gone before the thread
  // reads it. Letting go of the last copy of the future blocks until the load has finished, as
  // with any std::async future.
  return std::async(std::launch::async, [path] { return Load(path); }).share();
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> interleavedStereo) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->m_path = std::move(name);
  clip->m_samples = std::move(interleavedStereo);
  // Drops half a frame at the end, so left and right stay paired: 5 samples become 4.
  if (clip->m_samples.size() % AudioDevice::kChannels) clip->m_samples.pop_back();
  return clip;
}

Mix_Chunk* AudioClip::Chunk() {
  if (!AudioDevice::IsOpen() || m_samples.empty()) return nullptr;
  // The chunk uses the samples in place, so m_samples must not be resized or replaced once it
  // exists.
  if (!m_chunk)
    m_chunk = mixer::Get().QuickLoad_RAW(reinterpret_cast<Uint8*>(m_samples.data()),
                                         static_cast<Uint32>(m_samples.size() * sizeof(int16_t)));
  return m_chunk;
}

// ------------------------------------------------------------------ source

void AudioSource::Awake() {
  s_all.push_back(this);
  m_channel = AudioDevice::AcquireChannel();
  // Comes after the channel is acquired, because StartOnMixer does nothing without one.
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
  HaltOnMixer();
  AudioDevice::ReleaseChannel(m_channel);
  m_channel = -1;
  std::erase(s_all, this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delay) {
  HaltOnMixer();
  // Without a clip the call amounts to a stop. With a delay the mixer stays untouched until Update
  // has counted it down.
  m_playing = clip != nullptr;
  m_paused = false;
  m_position = 0.0f;
  m_delay = std::max(delay, 0.0f);
  if (m_playing && m_delay <= 0.0f) StartOnMixer();
}

void AudioSource::Stop() {
  HaltOnMixer();
  m_playing = false;
  m_paused = false;
  m_delay = 0.0f;
  m_position = 0.0f;
}

void AudioSource::Pause() {
  if (!m_playing || m_paused) return;
  // This also freezes a pending delay, since Update returns early while paused.
  m_paused = true;
  ApplyToMixer();
}

void AudioSource::UnPause() {
  if (!m_paused) return;
  m_paused = false;
  ApplyToMixer();
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  ApplyToMixer();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  // Setting the same clip again does not interrupt playback.
  if (c == clip) return;
  Stop();
  clip = std::move(c);
}

float AudioSource::EffectiveVolume() const {
  return volume * (ignoreListenerVolume ? 1.0f : AudioListener::Volume());
}

void AudioSource::StartOnMixer() {
  if (!AudioDevice::IsOpen() || m_channel < 0 || !clip) return;
  Mix_Chunk* chunk = clip->Chunk();
  if (!chunk) return;
  // No volume from 0 to 1 equals -1, so the next ApplyToMixer is sure to send it.
  m_appliedVolume = -1.0f;
  // Volume first: the first mixed samples must already be at it.
  ApplyToMixer();
  if (mixer::Get().PlayChannel(m_channel, chunk, loop ? -1 : 0) < 0) return;
  // The call before PlayChannel returned before its pause step because this was false. The second
  // call applies a pause, so a source started while the listener is paused stays silent.
  m_onMixer = true;
  ApplyToMixer();
}

void AudioSource::HaltOnMixer() {
  if (m_onMixer && AudioDevice::IsOpen()) mixer::Get().HaltChannel(m_channel);
  m_onMixer = false;
}

void AudioSource::ApplyToMixer() {
  if (!AudioDevice::IsOpen() || m_channel < 0) return;
  const float v = EffectiveVolume();
  if (v != m_appliedVolume) {
    // The mixer takes whole steps up to 128, so 0.5 becomes 64.
    mixer::Get().Volume(m_channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    m_appliedVolume = v;
  }
  if (!m_onMixer) return;
  // Either pause is enough to hold the channel, so lifting the listener's pause leaves a source
  // that was paused by itself paused.
  const bool paused = m_paused || AudioListener::Paused();
  if (paused != (mixer::Get().Paused(m_channel) != 0)) {
    if (paused) mixer::Get().Pause(m_channel);
    else mixer::Get().Resume(m_channel);
  }
}

void AudioSource::Update() {
  if (!m_playing || m_paused || AudioListener::Paused() || !clip) return;
  // Sound runs on the wall clock: a stopped game time does not stop it.
  float dt = eng::Time::UnscaledDeltaTime();
  if (m_delay > 0.0f) {
    m_delay -= dt;
    if (m_delay > 0.0f) return;
    // Time past the end of the delay counts as played: with 0.010 s left and a frame of 0.016 s,
    // the position starts at 0.006.
    dt = -m_delay;
    m_delay = 0.0f;
    StartOnMixer();
  }
  m_position += dt;
  const float length = clip->Length();
  if (m_position < length) return;
  // fmod also copes with a frame longer than the clip. A looping clip of zero length ends instead,
  // as there is nothing to wrap around.
  if (loop && length > 0.0f) {
    m_position = std::fmod(m_position, length);
  } else {
    HaltOnMixer();
    m_playing = false;
    m_position = 0.0f;
  }
}

// ------------------------------------------------------------------ listener

void AudioListener::SetVolume(float volume) {
  s_volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyAll();
}

void AudioListener::SetPause(bool paused) {
  s_paused = paused;
  ApplyAll();
}

void AudioListener::ApplyAll() {
  for (AudioSource* s : AudioSource::All()) s->ApplyToMixer();
}

// The listener enabled last is the current one; when it is disabled, the one enabled before it
// takes over.
AudioListener* AudioListener::Current() { return s_listeners.empty() ? nullptr : s_listeners.back(); }

// Restores the shared volume and pause only; the list of enabled listeners stays.
void AudioListener::Reset() {
  s_volume = 1.0f;
  s_paused = false;
  ApplyAll();
}

void AudioListener::OnEnable() { s_listeners.push_back(this); }
void AudioListener::OnDisable() { std::erase(s_listeners, this); }

}  // namespace eng
