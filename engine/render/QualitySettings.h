#pragma once
// QualitySettings: the engine's table of graphics quality levels and the current one.
//
// Six levels, 0 "Very Low" to 5 "Ultra". The game uses 3, 4 and 5 for its low,
// medium and high settings. What a level changes is plain data that the renderer
// and the effect code read: blob shadows, the particle budget, the water's refraction pass, anti-aliasing (a
// window made after the change uses it) and the LOD bias.

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace eng {

struct QualityLevelSettings {
  std::string name;
  bool shadows = true;          // blob shadows under characters and props
  int antiAliasing = 4;         // multisample count of new contexts [Limit: 0..16]
  float particleBudget = 1.0f;  // fraction of the particles an effect emits [Limit: 0..1]
  float lodBias = 1.0f;
  bool waterRefraction = true;  // the sea shows what lies below its surface (an extra pass)
};

struct QualitySettings {
  static const std::vector<QualityLevelSettings>& Levels();
  static std::vector<std::string> Names();
  // The current level's index; Ultra (5) until something chooses.
  static int GetQualityLevel();
  static const QualityLevelSettings& Current();
  // Out-of-range indices are clamped (and logged). applyExpensiveChanges: also
  // change what needs new GPU resources (anti-aliasing); recorded for the back-end.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // Raised with the new index after every SetQualityLevel.
  static Event<int>& Changed();
  // Back to Ultra with no subscribers removed (tests).
  static void Reset();
};

}  // namespace eng
