#pragma once
// CoreHapticsProxy: the game's haptics facade. Short taps (transient), timed
// buzzes (continuous), preset and described patterns, stop; all gated by device
// support and the player's haptics switch. The operations take Core-Haptics-style
// intensity and sharpness (each clamped to [0, 1]) and drive a vibrator
// (engine/services/Vibrator.h) with waveforms computed from them.
//
// One instance in the main scene receives the start, per-frame and pause
// call-backs; all state is static.
//
//   CoreHapticsProxy::PlayTransient(0.3f, 0.5f);   // a button press
//   CoreHapticsProxy::PlayPattern(CoreHapticsProxy::ePattern::Success);

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/services/Vibrator.h"

// ---- pattern model: field names are the Apple Haptic and Audio Pattern keys
namespace CoreHaptics {

enum class EventType : int { HapticTransient = 0, HapticContinuous = 1 };
enum class HapticsType : int { HapticIntensity = 0, HapticSharpness = 1 };
enum class ParameterIDType : int { HapticIntensityControl = 0, HapticSharpnessControl = 1 };

struct EventParameter {
  std::string ParameterID;
  float ParameterValue = 0.0f;
  EventParameter(HapticsType id, float value);
};

struct Event {
  float Time = 0.0f;
  std::string EventType;
  float EventDuration = 0.0f;
  std::vector<EventParameter> EventParameters;
};

struct ParameterCurveControlPoint {
  float Time = 0.0f;
  float ParameterValue = 0.0f;
};

struct ParameterCurve {
  std::string ParameterID;
  float Time = 0.0f;
  std::vector<ParameterCurveControlPoint> ParameterCurveControlPoints;
};

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual nlohmann::ordered_json ToJson() const = 0;
};

class HapticEvent final : public IEvent {
 public:
  HapticEvent(float time, CoreHaptics::EventType type, std::vector<EventParameter> parameters, float duration);
  CoreHaptics::Event Event;
  nlohmann::ordered_json ToJson() const override;
};

class HapticParameterCurve final : public IEvent {
 public:
  HapticParameterCurve(float time, ParameterIDType id, std::vector<ParameterCurveControlPoint> points);
  CoreHaptics::ParameterCurve ParameterCurve;
  nlohmann::ordered_json ToJson() const override;
};

class HapticsPattern {
 public:
  HapticsPattern() = default;
  explicit HapticsPattern(std::vector<std::shared_ptr<IEvent>> events) : Pattern(std::move(events)) {}
  explicit HapticsPattern(size_t capacity) { Pattern.reserve(capacity); }
  void AddEvent(std::shared_ptr<IEvent> e) { Pattern.push_back(std::move(e)); }
  std::string ToJson() const;
  std::vector<std::shared_ptr<IEvent>> Pattern;
};

}  // namespace CoreHaptics

class CoreHapticsProxy : public eng::Component {
 public:
  enum class LogsLevel : int { None = 0, Verbose = 1 };
  enum class ePattern : int { Selection = 0, Success = 1, Warning = 2, Failure = 3 };
  using HapticStoppedDelegate = std::function<void(int reason)>;

  static inline LogsLevel LogLevel = LogsLevel::None;
  static inline eng::Event<int> OnHapticStopped;   // stopCode; raised by no one on this platform
  static inline eng::Event<int> OnPatternStopped;

  // Which vibrator the facade finds at creation; default: the device's own.
  static inline std::function<std::unique_ptr<eng::Vibrator>()> VibratorFactory;

  static void PlayTransient(float intensity = 0.5f, float sharpness = 0.5f);
  static void PlayContinuous(float intensity = 0.5f, float sharpness = 0.5f, float durationInSeconds = 30.0f);
  static void PlayPattern(ePattern pattern);
  static void PlayPattern(const CoreHaptics::HapticsPattern& pattern);
  static void PlayPattern(const std::string&) {}
  static void PlayFromFileWithName(const std::string&) {}
  static void PlayFromFileWithURL(const std::string&) {}
  static void UpdateContinuousValues(float intensity, float sharpness);
  static void Stop();
  static void StopPlayer() { Stop(); }
  static void ToggleHaptic(bool bDisabled);
  static bool IsSupported() { return s_isSupported; }
  static bool HapticSettingDisabled() { return s_hapticSettingDisabled; }

  // The waveform for intensity and sharpness; returns its length [Unit: ms].
  static int64_t CalculateDutyCycle(float intensity, float sharpness);
  static const std::array<int64_t, 6>& VibratorTimes() { return s_times; }
  static const std::array<int, 6>& VibratorAmps() { return s_amps; }
  static float ContinuousTimer() { return s_continuousTimer; }
  static eng::Vibrator* Vibrator() { return s_vibrator.get(); }

  // Finds the vibrator; the component's creation does this.
  static void Initialise();
  // No vibrator, switches and tables back to their start (tests).
  static void ResetStatics();

  template <class V> void Describe(V&) {}
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void CallVibrator(int repeat);
  static bool CanPlay() { return s_isSupported && !s_hapticSettingDisabled; }

  static inline bool s_hapticSettingDisabled = false;
  static inline bool s_isSupported = false;
  static inline std::unique_ptr<eng::Vibrator> s_vibrator;
  static inline bool s_modernAPI = false;
  static inline bool s_hasAmplitude = false;
  static inline std::array<int64_t, 6> s_times = {0, 20, 1, 40, 1, 20};
  static inline std::array<int, 6> s_amps = {128, 128, 255, 255, 255, 128};
  static inline float s_continuousTimer = 0.0f;
};
