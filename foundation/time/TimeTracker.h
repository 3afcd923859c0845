#pragma once
// cTimeTracker: counts minutes of play in a per-identifier record of the player
// save (cSaveDataTimeTracker, found or created by identifier).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "foundation/save/records/SaveDataPlayer.h"

class cTimeTracker {
 public:
  // Finds or creates the player record's tracker with this identifier. Without a
  // player record (logged) the tracker counts into a record of its own that is
  // never saved.
  explicit cTimeTracker(const std::string& mTrackerID);

  // When the tracker last counted; nullopt when the stored value is not a time.
  std::optional<std::chrono::system_clock::time_point> LastPlayed() const;
  int MinutesInTracker() const { return m_TrackerData->m_MinutesInTracker; }
  void SetMinutesInTracker(int minutes) { m_TrackerData->m_MinutesInTracker = minutes; }
  int SecondsInTracker() const { return static_cast<int>(m_SecondsTracker); }  // rounded down

  // Adds the whole minutes since LastPlayed (when more than 0), then stamps now.
  void StartSession();
  // Adds the frame's unscaled time; at 60 s a minute is counted and the seconds
  // restart at 0 (the excess is dropped).
  void UpdateTracker();
  void ClearSeconds() { m_SecondsTracker = 0.0f; }

  const std::shared_ptr<cSaveDataTimeTracker>& TrackerData() const { return m_TrackerData; }

 private:
  std::string m_TrackerID;  // never set
  float m_SecondsTracker = 0.0f;  // [Unit: s]
  std::shared_ptr<cSaveDataTimeTracker> m_TrackerData;
};
