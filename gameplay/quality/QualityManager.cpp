/*
 * Applies a graphics quality level and makes it known to other code. Awake records the
 * resolutions, installs the provider behind QualityLevel and only then applies the saved level, so
 * code reacting to that first change can already read it. A device score ends in the same
 * SetQualityLevel, which applies and saves the level before it raises the events.
 */
#include "gameplay/quality/QualityManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/canvas/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/pools/QualityLevel.h"
#include "foundation/debug/DebugExtensions.h"
#include "foundation/text/ValueText.h"

ENG_COMPONENT(cQualityManager);

eng::Event<>& cQualityManager::QualityApplied() {
  // Created on first use and shared by all managers, so code can subscribe before a manager
  // exists.
  static eng::Event<> event;
  return event;
}

const char* cQualityManager::QualityName(eQuality quality) {
  switch (quality) {
    case eQuality::LOW: return "LOW";
    case eQuality::MEDIUM: return "MEDIUM";
    case eQuality::HIGH: return "HIGH";
  }
  return "HIGH";
}

void cQualityManager::Awake() {
  Main::QualityManager = this;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Only the millisecond part of the clock is used, so the seed lies between 0 and 999.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  eng::Random::InitState(static_cast<uint32_t>(ms));  // ignored when the run's seed is locked

  const glm::ivec2 screen = eng::Canvas::ScreenSize();
  m_OriginalResolution = {screen.x, screen.y};
  try {
    eng::AndroidActivity& activity = Ventrix::Base::Runtime::PlatformUtils::PlayerActivity();
    m_NativeResolution = {activity.CallInt("getDecorViewWidth"), activity.CallInt("getDecorViewHeight")};
  } catch (const eng::AndroidJavaException& e) {
    eng::Log::Exception(std::string("cQualityManager: decor view size: ") + e.what());
    // If either call throws, width and height both come from the canvas size, so the two never mix
    // sources.
    m_NativeResolution = m_OriginalResolution;
  }

  // The provider holds a reference instead of a bare this, and answers with kDefault when the
  // reference is empty.
  eng::Ref<cQualityManager> self(this);
  QualityLevel::SetProvider([self] {
    const cQualityManager* m = self.Get();
    return m ? static_cast<int>(m->m_CurrentQuality) : QualityLevel::kDefault;
  });
  m_InstalledProvider = true;

  SetQualityLevel(SavedQuality());
}

cQualityManager::eQuality cQualityManager::SavedQuality() {
  if (!eng::Prefs::HasKey(kQualityPrefsKey)) return eQuality::MEDIUM;
  // Keeps a stored number within the enum: 7 becomes HIGH and -1 LOW. Without it the engine level
  // could leave the range 3 to 5.
  return static_cast<eQuality>(std::clamp(eng::Prefs::GetInt(kQualityPrefsKey), 0, 2));
}

// Needs no instance and returns the fixed defaults, unlike GetQualityDefaultTimer, which returns
// the fields that loaded data can change.
float cQualityManager::DefaultLoadingTimer(eQuality quality) {
  if (quality == eQuality::HIGH) return kDefaultHighTimer;
  if (quality == eQuality::MEDIUM) return kDefaultMediumTimer;
  return kDefaultLowTimer;
}

void cQualityManager::OnDestroy() {
  // Only a manager whose Awake got as far as installing a provider takes it away again.
  if (m_InstalledProvider) QualityLevel::SetProvider(nullptr);
  m_InstalledProvider = false;
}

void cQualityManager::SetQualityLevel(eQuality newQuality) {
  // Taken before the assignment, to tell a real change from a repeat. Changed() is raised only on
  // a change, QualityApplied() on every call. As the field starts at HIGH, a first start in MEDIUM
  // raises Changed with 2 and 1, while a saved HIGH raises none.
  const int previous = static_cast<int>(m_CurrentQuality);
  m_CurrentQuality = newQuality;
  eng::QualitySettings::SetQualityLevel(static_cast<int>(newQuality) + kEngineLevelOffset, true);
  UpdateTargetFrameRate();
  eng::Prefs::SetInt(kQualityPrefsKey, static_cast<int>(newQuality));
  eng::Prefs::Save();
  if (previous != static_cast<int>(newQuality)) QualityLevel::Changed().Raise(previous, static_cast<int>(newQuality));
  QualityApplied().Raise();
}

void cQualityManager::UpdateTargetFrameRate() {
  DebugExtensions::LogQuality("Start framerate: " + std::to_string(eng::Application::TargetFrameRate()));
  // Writes the missing preference as off. When called from SetQualityLevel, the save that follows
  // there covers this value too.
  if (!eng::Prefs::HasKey(kBatterySaverPrefsKey)) eng::Prefs::SetInt(kBatterySaverPrefsKey, 0);
  eng::Application::SetTargetFrameRate(eng::Prefs::GetInt(kBatterySaverPrefsKey) != 0 ? 30 : 60);
  DebugExtensions::LogQuality("Target framerate: " + std::to_string(eng::Application::TargetFrameRate()));
}

void cQualityManager::AdjustQualityBasedOnDeviceScore(float fTotalScore) {
  m_fPerformanceScore = fTotalScore;
  const float low = Main::Config ? Main::Config->m_fAndroidLowDeviceScore : 17.0f;
  const float high = Main::Config ? Main::Config->m_fAndroidHighDeviceScore : 19.5f;
  eQuality level = eQuality::MEDIUM;
  // Both limits belong to MEDIUM: with the fallback values, 17 and 19.5 are MEDIUM, 16.9 is LOW
  // and 19.6 is HIGH.
  if (fTotalScore < low) level = eQuality::LOW;
  else if (fTotalScore > high) level = eQuality::HIGH;
  // This also overwrites the saved preference, so the rated level is the one the next start begins
  // with.
  SetQualityLevel(level);
  eng::Log::Info(fmt::format("AdjustedQuality based on score: {} Quality {}", FloatText(fTotalScore), QualityName(level)));
  eng::Log::Info(fmt::format("Device rating score {}", FloatText(fTotalScore)));
}

float cQualityManager::GetQualityDefaultTimer(eQuality quality) const {
  if (quality == eQuality::HIGH) return m_DefaultHighTimer;
  if (quality == eQuality::MEDIUM) return m_DefaultMediumTimer;
  return m_DefaultLowTimer;
}
