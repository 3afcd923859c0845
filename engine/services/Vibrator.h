#pragma once
// Vibrator: the device's vibration motor, shaped after the Android vibrator
// service the haptics facade drives. Three kinds:
//   NullVibrator       no motor (headless runs, desktops without a pad)
//   RecordingVibrator  remembers every call (tests)
//   SdlRumbleVibrator  a game controller's rumble, where SDL finds one
//
// Timings are milliseconds; amplitudes 0..255; repeat -1 plays once, 0 loops
// from the first segment (Android's createWaveform and vibrate(long[], int)).

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual bool HasVibrator() const = 0;
  virtual bool HasAmplitudeControl() const = 0;
  // One buzz [Unit: ms].
  virtual void Vibrate(int64_t milliseconds) = 0;
  // Without amplitude control: wait, buzz, wait, buzz, ...
  virtual void Vibrate(const std::vector<int64_t>& timings, int repeat) = 0;
  // With amplitude control: each segment at its amplitude.
  virtual void VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat) = 0;
  virtual void Cancel() = 0;
};

class NullVibrator final : public Vibrator {
 public:
  bool HasVibrator() const override { return false; }
  bool HasAmplitudeControl() const override { return false; }
  void Vibrate(int64_t) override {}
  void Vibrate(const std::vector<int64_t>&, int) override {}
  void VibrateWaveform(const std::vector<int64_t>&, const std::vector<int>&, int) override {}
  void Cancel() override {}
};

class RecordingVibrator final : public Vibrator {
 public:
  enum class Kind { Duration, Timings, Waveform, Cancel };
  struct Call {
    Kind kind;
    std::vector<int64_t> timings;  // Duration: one entry
    std::vector<int> amplitudes;   // Waveform only
    int repeat = -1;
  };

  explicit RecordingVibrator(bool amplitudeControl = true) : m_amplitude(amplitudeControl) {}
  bool HasVibrator() const override { return true; }
  bool HasAmplitudeControl() const override { return m_amplitude; }
  void Vibrate(int64_t ms) override { calls.push_back({Kind::Duration, {ms}, {}, -1}); }
  void Vibrate(const std::vector<int64_t>& t, int repeat) override { calls.push_back({Kind::Timings, t, {}, repeat}); }
  void VibrateWaveform(const std::vector<int64_t>& t, const std::vector<int>& a, int repeat) override {
    calls.push_back({Kind::Waveform, t, a, repeat});
  }
  void Cancel() override { calls.push_back({Kind::Cancel, {}, {}, -1}); }

  std::vector<Call> calls;

 private:
  bool m_amplitude;
};

// Rumble of the first game controller that offers it. Patterns become one rumble
// of their summed length at their mean strength (a pad cannot follow 1 ms
// segments); a loop rumbles until Cancel.
class SdlRumbleVibrator final : public Vibrator {
 public:
  // Null when SDL finds no controller with rumble.
  static std::unique_ptr<SdlRumbleVibrator> Open();
  ~SdlRumbleVibrator() override;

  bool HasVibrator() const override { return true; }
  bool HasAmplitudeControl() const override { return true; }
  void Vibrate(int64_t ms) override;
  void Vibrate(const std::vector<int64_t>& timings, int repeat) override;
  void VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat) override;
  void Cancel() override;

  // Strength 0..65535 and length [Unit: ms] of the rumble a pattern becomes
  // (a loop: length 0, meaning until cancelled).
  struct Rumble {
    uint16_t strength = 0;
    uint32_t milliseconds = 0;
  };
  static Rumble FromTimings(const std::vector<int64_t>& timings, int repeat);
  static Rumble FromWaveform(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat);

 private:
  explicit SdlRumbleVibrator(void* controller) : m_controller(controller) {}
  void Play(Rumble r);
  void* m_controller;  // SDL_GameController
};

// The device's vibrator: SDL rumble when a controller offers it, else none.
// Headless runs never look for devices.
std::unique_ptr<Vibrator> OpenDeviceVibrator(bool headless);

}  // namespace eng
