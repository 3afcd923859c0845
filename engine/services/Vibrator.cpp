/*
 * Turns vibration patterns into single rumbles of a game controller through SDL.
 * OpenDeviceVibrator picks the controller if there is one and otherwise a vibrator that does
 * nothing. Patterns are first reduced to a Rumble by FromTimings or FromWaveform, which touch no
 * device, and then sent by Play. A length of 0 in a Rumble means a loop.
 */
#include "engine/services/Vibrator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
// A loop rumbles this long unless cancelled (SDL needs a length).
constexpr uint32_t kLoopMilliseconds = 60 * 1000;

// Limits instead of wrapping: 4294967296 ms would wrap to 0, which Play takes for a loop.
uint32_t Clamp32(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 0xFFFFFFFFll)); }
}  // namespace

// On success the SDL subsystem and the pad stay open and belong to the returned object, whose
// destructor releases both. Each failing path after the start gives the subsystem back here.
std::unique_ptr<SdlRumbleVibrator> SdlRumbleVibrator::Open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    if (SDL_GameControllerHasRumble(pad)) {
      Log::Info(std::string("Haptics: rumble of ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "a controller"));
      // Plain new, because the constructor is private and make_unique could not reach it.
      return std::unique_ptr<SdlRumbleVibrator>(new SdlRumbleVibrator(pad));
    }
    SDL_GameControllerClose(pad);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

SdlRumbleVibrator::~SdlRumbleVibrator() {
  auto* pad = static_cast<SDL_GameController*>(m_controller);
  // Stops the motors while the pad is still open; the pad must in turn be closed before its
  // subsystem is shut down.
  SDL_GameControllerRumble(pad, 0, 0, 0);
  SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlRumbleVibrator::Rumble SdlRumbleVibrator::FromTimings(const std::vector<int64_t>& timings, int repeat) {
  // Even places wait, odd places buzz at full strength.
  int64_t total = 0, on = 0;
  for (size_t i = 0; i < timings.size(); ++i) {
    // A negative time counts as 0 but keeps its place, so the waiting and buzzing places do not
    // shift.
    const int64_t t = std::max<int64_t>(timings[i], 0);
    total += t;
    if (i % 2 == 1) on += t;
  }
  Rumble r;
  // Timings {100, 300} buzz for 300 of 400 ms, giving 65535 * 300 / 400 = 49151. An empty or
  // all-zero pattern keeps strength 0 and avoids a division by zero.
  if (total > 0) r.strength = static_cast<uint16_t>(65535 * on / total);
  r.milliseconds = repeat >= 0 ? 0 : Clamp32(total);
  return r;
}

SdlRumbleVibrator::Rumble SdlRumbleVibrator::FromWaveform(const std::vector<int64_t>& timings,
                                                          const std::vector<int>& amplitudes, int repeat) {
  int64_t total = 0, weighted = 0;
  for (size_t i = 0; i < timings.size(); ++i) {
    const int64_t t = std::max<int64_t>(timings[i], 0);
    // A segment without an amplitude is silent but still adds to the length, which lowers the
    // mean; surplus amplitudes are ignored.
    const int a = i < amplitudes.size() ? std::clamp(amplitudes[i], 0, 255) : 0;
    total += t;
    weighted += t * a;
  }
  Rumble r;
  // Timings {100, 100} with amplitudes {0, 255} give 25500 * 65535 / (200 * 255) = 32767, about
  // half strength.
  if (total > 0) r.strength = static_cast<uint16_t>(weighted * 65535 / (total * 255));
  r.milliseconds = repeat >= 0 ? 0 : Clamp32(total);
  return r;
}

void SdlRumbleVibrator::Play(Rumble r) {
  auto* pad = static_cast<SDL_GameController*>(m_controller);
  // Both motors get the same strength, and a new rumble replaces the one still running.
  SDL_GameControllerRumble(pad, r.strength, r.strength, r.milliseconds == 0 ? kLoopMilliseconds : r.milliseconds);
}

void SdlRumbleVibrator::Vibrate(int64_t ms) {
  // A length of 0 must not reach Play, where it would start a loop at full strength.
  if (ms > 0) Play({65535, Clamp32(ms)});
}
void SdlRumbleVibrator::Vibrate(const std::vector<int64_t>& timings, int repeat) { Play(FromTimings(timings, repeat)); }
void SdlRumbleVibrator::VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes,
                                        int repeat) {
  Play(FromWaveform(timings, amplitudes, repeat));
}
void SdlRumbleVibrator::Cancel() { SDL_GameControllerRumble(static_cast<SDL_GameController*>(m_controller), 0, 0, 0); }

// The result is never null, so callers need no test for a missing motor.
std::unique_ptr<Vibrator> OpenDeviceVibrator(bool headless) {
  if (!headless)
    if (auto pad = SdlRumbleVibrator::Open()) return pad;
  return std::make_unique<NullVibrator>();
}

}  // namespace eng
