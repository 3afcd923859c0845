/*
 * Keeps one process-wide quality index and a fixed table that turns it into settings. Readers poll
 * the current record or subscribe to the change event. A change stores the index before raising
 * the event, so handlers that ask for the current record get the new one.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

namespace {
int g_level = 5;
}

const std::vector<QualityLevelSettings>& QualitySettings::Levels() {
  static const std::vector<QualityLevelSettings> levels = {
      {"Very Low", false, 0, 0.25f, 0.3f, false}, {"Low", false, 0, 0.4f, 0.4f, false},
      {"Medium", false, 2, 0.6f, 0.7f, false},    {"High", false, 2, 0.7f, 1.0f, false},
      {"Very High", true, 4, 1.0f, 1.5f, true},   {"Ultra", true, 4, 1.0f, 2.0f, true},
  };
  return levels;
}

std::vector<std::string> QualitySettings::Names() {
  std::vector<std::string> out;
  for (const auto& l : Levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return g_level; }
const QualityLevelSettings& QualitySettings::Current() { return Levels()[size_t(g_level)]; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  const int last = int(Levels().size()) - 1;
  if (index < 0 || index > last) {
    Log::Warning("QualitySettings: level " + std::to_string(index) + " does not exist; using " +
                 std::to_string(std::clamp(index, 0, last)));
    // With six levels, -1 becomes 0 and 9 becomes 5, which keeps the stored index a valid
    // subscript for Current().
    index = std::clamp(index, 0, last);
  }
  (void)applyExpensiveChanges;  // contexts read Current().antiAliasing when they are made
  g_level = index;
  Changed().Raise(index);
}

Event<int>& QualitySettings::Changed() {
  static Event<int> event;
  return event;
}

// Writes the index without raising Changed(), so subscribers are not told.
void QualitySettings::Reset() { g_level = 5; }

}  // namespace eng
