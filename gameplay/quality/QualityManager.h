#pragma once
// cQualityManager: the game's graphics quality (Main::QualityManager). It holds the
// level, applies it to the engine's quality settings (engine levels 3, 4 and 5 for
// low, medium and high), keeps it under "prefs_key_quality_level", sets the frame
// rate from the battery saver ("prefs_key_battery_saver": 30 fps when non-zero,
// else 60) and records the screen's resolutions for the page system.
//
// The level comes from the preference at creation (MEDIUM on a first start), from
// the settings screen, and from a device rating: scores below the tuning asset's
// low threshold are LOW, above its high threshold HIGH, anything else MEDIUM.
// Other code reads the level through QualityLevel::Current() too.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

class cQualityManager : public eng::Component {
 public:
  enum class eQuality { LOW = 0, MEDIUM = 1, HIGH = 2 };

  static constexpr const char* kQualityPrefsKey = "prefs_key_quality_level";
  static constexpr const char* kBatterySaverPrefsKey = "prefs_key_battery_saver";
  // Engine quality level of LOW; MEDIUM and HIGH follow.
  static constexpr int kEngineLevelOffset = 3;

  struct sResolution {
    int width = 0;   // [Unit: px]
    int height = 0;  // [Unit: px]
  };

  eQuality m_CurrentQuality = eQuality::HIGH;
  float m_fPerformanceScore = 0.0f;  // shown in the debug menu
  sResolution m_OriginalResolution;
  sResolution m_NativeResolution;
  // Expected loading times per level [Unit: s]; the loading scene, which has no
  // quality manager, takes these defaults.
  static constexpr float kDefaultLowTimer = 30.0f;
  static constexpr float kDefaultMediumTimer = 18.0f;
  static constexpr float kDefaultHighTimer = 14.0f;
  float m_DefaultLowTimer = kDefaultLowTimer;
  float m_DefaultMediumTimer = kDefaultMediumTimer;
  float m_DefaultHighTimer = kDefaultHighTimer;
  float m_CurrentDefaultTimer = kDefaultHighTimer;

  // The level a quality manager starts in: the saved preference, else MEDIUM.
  static eQuality SavedQuality();
  // The default expected loading time of a level. [Unit: s]
  static float DefaultLoadingTimer(eQuality quality);

  // Raised after every SetQualityLevel, where the page system recalculates its UI
  // borders (it subscribes when it exists).
  static eng::Event<>& QualityApplied();

  void SetQualityLevel(eQuality newQuality);
  void SetupDefaultQuality() { SetQualityLevel(eQuality::MEDIUM); }
  void AdjustQualityBasedOnDeviceScore(float fTotalScore);
  eQuality GetQualityLevel() const { return m_CurrentQuality; }
  void UpdateTargetFrameRate();
  float GetQualityDefaultTimer(eQuality quality) const;
  float GetDefaultLoadingTimer() const { return m_CurrentDefaultTimer; }
  void ChangeResolutionBasedOnQuality() {}

  static const char* QualityName(eQuality quality);

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_DefaultLowTimer", m_DefaultLowTimer);
    v("m_DefaultMediumTimer", m_DefaultMediumTimer);
    v("m_DefaultHighTimer", m_DefaultHighTimer);
  }

 private:
  bool m_InstalledProvider = false;
};

ENG_ENUM_NAMES(cQualityManager::eQuality, {{cQualityManager::eQuality::LOW, "LOW"},
                                           {cQualityManager::eQuality::MEDIUM, "MEDIUM"},
                                           {cQualityManager::eQuality::HIGH, "HIGH"}});
