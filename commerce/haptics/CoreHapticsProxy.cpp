/*
 * Turns intensity and sharpness into a six-step vibration waveform and plays it on the device's
 * vibrator, once for a tap or looped for a timed buzz. CalculateDutyCycle writes the shared tables
 * s_times and s_amps and CallVibrator sends what they hold, so the two must run in that order. A
 * loop has no end of its own: PlayContinuous sets s_continuousTimer, Update counts it down and
 * Stop cancels the vibrator. Until Initialise has found a vibrator, CanPlay is false and the play
 * calls return without effect. The CoreHaptics classes only build the JSON text of described
 * patterns.
 */
#include "commerce/haptics/CoreHapticsProxy.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/Main.h"
#include "foundation/helpers/BuildAttributes.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "ui/buttons/ButtonActions.h"

// Haptics: the system's haptics framework (weakly: devices without it still run)
// and the permission to use the vibrator.
VENTRIX_BUILD_ATTRIBUTE(CoreHapticsProxy, AdditionalIOSFrameworkDependencyAttribute("CoreHaptics", true));
VENTRIX_BUILD_ATTRIBUTE(CoreHapticsProxy, AdditionalAndroidPermissionAttribute("android.permission.VIBRATE"));

ENG_COMPONENT(CoreHapticsProxy);

namespace CoreHaptics {

namespace {
// A two-way choice, as in the overloads below: an enumerator added later would come out under the
// second name until it gets a case here.
const char* Name(EventType t) { return t == EventType::HapticTransient ? "HapticTransient" : "HapticContinuous"; }
const char* Name(HapticsType t) { return t == HapticsType::HapticIntensity ? "HapticIntensity" : "HapticSharpness"; }
const char* Name(ParameterIDType t) {
  return t == ParameterIDType::HapticIntensityControl ? "HapticIntensityControl" : "HapticSharpnessControl";
}
// Out-of-range and non-finite values from callers become the nearest valid one.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// The value is kept as given; Unit is not applied to pattern parameters.
EventParameter::EventParameter(HapticsType id, float value) : ParameterID(Name(id)), ParameterValue(value) {}

HapticEvent::HapticEvent(float time, CoreHaptics::EventType type, std::vector<EventParameter> parameters, float duration) {
  Event.Time = time;
  Event.EventType = Name(type);
  Event.EventDuration = duration;
  Event.EventParameters = std::move(parameters);
}

nlohmann::ordered_json HapticEvent::ToJson() const {
  // Made an array explicitly, so an event without parameters gives [] and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const EventParameter& p : Event.EventParameters)
    params.push_back({{"ParameterID", p.ParameterID}, {"ParameterValue", p.ParameterValue}});
  return {{"Event",
           {{"Time", Event.Time}, {"EventType", Event.EventType}, {"EventDuration", Event.EventDuration},
            {"EventParameters", params}}}};
}

HapticParameterCurve::HapticParameterCurve(float time, ParameterIDType id, std::vector<ParameterCurveControlPoint> points) {
  ParameterCurve.ParameterID = Name(id);
  ParameterCurve.Time = time;
  ParameterCurve.ParameterCurveControlPoints = std::move(points);
}

nlohmann::ordered_json HapticParameterCurve::ToJson() const {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const ParameterCurveControlPoint& p : ParameterCurve.ParameterCurveControlPoints)
    points.push_back({{"Time", p.Time}, {"ParameterValue", p.ParameterValue}});
  return {{"ParameterCurve",
           {{"ParameterID", ParameterCurve.ParameterID}, {"Time", ParameterCurve.Time},
            {"ParameterCurveControlPoints", points}}}};
}

// Null events are skipped, so a pattern without events gives {"Pattern":[]}.
std::string HapticsPattern::ToJson() const {
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const auto& e : Pattern)
    if (e) events.push_back(e->ToJson());
  return nlohmann::ordered_json{{"Pattern", events}}.dump();
}

}  // namespace CoreHaptics

// ---------------------------------------------------------------- facade

namespace {
float Unit(float v) { return CoreHaptics::Unit(v); }
}  // namespace

void CoreHapticsProxy::Initialise() {
  s_vibrator = VibratorFactory ? VibratorFactory() : eng::OpenDeviceVibrator(eng::Application::Headless());
  // A vibrator object without a motor is dropped here, so the null test below is enough to decide
  // support.
  if (s_vibrator && !s_vibrator->HasVibrator()) s_vibrator.reset();
  s_modernAPI = Ventrix::Base::Runtime::PlatformUtils::AndroidSdkInt() > 25;
  // Needs the two results above: amplitudes count only with both a new enough system and a motor
  // that can vary its strength.
  s_hasAmplitude = s_vibrator && s_modernAPI && s_vibrator->HasAmplitudeControl();
  // CalculateDutyCycle's amplitude branch rewrites only steps 1, 3 and 5, so the 0 and 1 ms steps
  // between them must be set here.
  s_times = {0, 20, 1, 40, 1, 20};
  s_amps = {128, 128, 255, 255, 255, 128};
  // Support is a vibrator to drive: a new enough system without one cannot buzz.
  s_isSupported = s_vibrator != nullptr;
  LogLevel = LogsLevel::None;
}

void CoreHapticsProxy::ResetStatics() {
  s_vibrator.reset();
  s_isSupported = s_modernAPI = s_hasAmplitude = s_hapticSettingDisabled = false;
  s_times = {0, 20, 1, 40, 1, 20};
  s_amps = {128, 128, 255, 255, 255, 128};
  s_continuousTimer = 0.0f;
  LogLevel = LogsLevel::None;
  VibratorFactory = nullptr;
}

namespace {
// Every button press taps through the facade.
struct ButtonHaptics final : IButtonHaptics {
  void PlayTransient(float intensity, float sharpness) override { CoreHapticsProxy::PlayTransient(intensity, sharpness); }
  void ToggleHaptic(bool disabled) override { CoreHapticsProxy::ToggleHaptic(disabled); }
};
// Lives at namespace scope, so the pointer handed to cButtonActions does not depend on the
// component's lifetime.
ButtonHaptics g_buttonHaptics;
}  // namespace

void CoreHapticsProxy::Awake() {
  Initialise();
  cButtonActions::SetHaptics(&g_buttonHaptics);
}

void CoreHapticsProxy::OnDestroy() {
  // Unregisters only its own object; a handler that someone else has set since stays in place.
  if (cButtonActions::Haptics() == &g_buttonHaptics) cButtonActions::SetHaptics(nullptr);
}

void CoreHapticsProxy::Start() {
  // Without a player record the switch keeps its present value.
  if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    s_hapticSettingDisabled = player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED);
}

void CoreHapticsProxy::Update() {
  if (s_continuousTimer <= 0.0f) return;
  // Unscaled time, so slowing or freezing the game clock does not lengthen a buzz.
  s_continuousTimer -= eng::Time::UnscaledDeltaTime();
  if (s_continuousTimer <= 0.0f) Stop();
}

void CoreHapticsProxy::OnApplicationPause(bool paused) {
  // A looping waveform relies on Update to end it, so it is cancelled here. Nothing restarts it on
  // resume.
  if (paused) Stop();
}

int64_t CoreHapticsProxy::CalculateDutyCycle(float intensity, float sharpness) {
  const double s = 1.0 - Unit(sharpness);
  // Maps intensity to 0.2..1, so even intensity 0 gives a pulse that can be felt.
  const double i = 0.8 * Unit(intensity) + 0.2;
  if (s_hasAmplitude) {
    // Sharpness moves time from the weak edges to the strong middle. For 0.5 and 0.5, s is 0.5 and
    // i is 0.6: the middle a is 60 ms, each edge b is 10 ms, low is 77, high is 153, and the
    // returned length is 60 + 20 + 2 = 82.
    const int64_t a = static_cast<int64_t>(80.0 - 40.0 * s);
    const int64_t b = (80 - a) / 2;
    s_times[1] = b;
    s_times[3] = a;
    s_times[5] = b;
    // The + 1 keeps amplitudes in 1..255, so no step falls to 0, which would be silence.
    const int low = static_cast<int>(std::floor(254.0 * i * s)) + 1;
    const int high = static_cast<int>(std::floor(254.0 * i)) + 1;
    s_amps = {low, low, high, high, high, low};
  } else {
    // Without amplitude control, strength is imitated by timing: a weaker intensity shortens the
    // pulses e and t and lengthens the pauses d. For 0.5 and 0.5, m is 55, giving pauses of 8 ms,
    // edges of 7 ms and a middle of 33 ms.
    const double m = 80.0 - 50.0 * s;
    const int64_t d = static_cast<int64_t>(20.0 - 19.0 * i);
    const int64_t e = static_cast<int64_t>(i * (80.0 - m) / 2.0);
    const int64_t t = static_cast<int64_t>(i * m);
    s_times = {d, e, d, t, d, e};
  }
  return s_times[3] + 2 * s_times[1] + 2;
}

// repeat is the step to loop from: 0 replays the whole waveform until it is cancelled, -1 plays it
// once.
void CoreHapticsProxy::CallVibrator(int repeat) {
  if (!s_vibrator) return;
  const std::vector<int64_t> times(s_times.begin(), s_times.end());
  if (s_modernAPI) s_vibrator->VibrateWaveform(times, std::vector<int>(s_amps.begin(), s_amps.end()), repeat);
  else s_vibrator->Vibrate(times, repeat);
}

void CoreHapticsProxy::PlayTransient(float intensity, float sharpness) {
  if (!CanPlay()) return;
  CalculateDutyCycle(intensity, sharpness);
  // Clears the time left of an earlier buzz; otherwise Update would reach its end and cancel this
  // tap.
  s_continuousTimer = 0.0f;
  CallVibrator(-1);
}

void CoreHapticsProxy::PlayContinuous(float intensity, float sharpness, float durationInSeconds) {
  if (!CanPlay()) return;
  CalculateDutyCycle(intensity, sharpness);
  // Negative, NaN and infinite durations become 0, which the check below ends at once.
  s_continuousTimer = std::isfinite(durationInSeconds) ? std::max(durationInSeconds, 0.0f) : 0.0f;
  CallVibrator(0);
  // A continuous haptic of no length ends at once instead of looping forever.
  if (s_continuousTimer <= 0.0f) Stop();
}

void CoreHapticsProxy::PlayPattern(ePattern pattern) {
  if (!CanPlay() || !s_vibrator) return;
  switch (pattern) {
    case ePattern::Selection: s_vibrator->Vibrate(int64_t{20}); break;
    // Times alternate pause and pulse, starting with a pause: here no wait, 40 ms on, 50 ms off,
    // 50 ms on.
    case ePattern::Success: s_vibrator->Vibrate(std::vector<int64_t>{0, 40, 50, 50}, -1); break;
    case ePattern::Warning: s_vibrator->Vibrate(std::vector<int64_t>{0, 50, 60, 40}, -1); break;
    case ePattern::Failure: s_vibrator->Vibrate(std::vector<int64_t>{0, 30, 30, 30, 30, 30, 30, 20}, -1); break;
    default: break;
  }
}

void CoreHapticsProxy::PlayPattern(const CoreHaptics::HapticsPattern& pattern) {
  if (!CanPlay()) return;
  const std::string json = pattern.ToJson();
  if (LogLevel > LogsLevel::None) eng::Log::Info("[CoreHapticProxy] " + json);
}

void CoreHapticsProxy::UpdateContinuousValues(float intensity, float sharpness) {
  if (!CanPlay()) return;
  // Rounded to even on halves, as the native side receives them; nothing on this
  // platform changes a running waveform.
  const int mode = std::fegetround();
  // nearbyint follows the thread's rounding mode, so the mode is set here and put back afterwards.
  // A value of 0.0625 becomes 62.5, then 62, then 0.062.
  std::fesetround(FE_TONEAREST);
  [[maybe_unused]] const float i = static_cast<float>(std::nearbyint(double(intensity) * 1000.0) / 1000.0);
  [[maybe_unused]] const float s = static_cast<float>(std::nearbyint(double(sharpness) * 1000.0) / 1000.0);
  std::fesetround(mode);
}

void CoreHapticsProxy::Stop() {
  // With the timer at 0, Update returns early and does not cancel again on later frames.
  s_continuousTimer = 0.0f;
  if (s_isSupported && s_vibrator) s_vibrator->Cancel();
}

void CoreHapticsProxy::ToggleHaptic(bool bDisabled) {
  // A running buzz must be cut here, since the flag only blocks new play calls. The choice is not
  // written to the player record here.
  if (bDisabled) Stop();
  s_hapticSettingDisabled = bDisabled;
}
