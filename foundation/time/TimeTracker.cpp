/*
 * Counts minutes directly in the tracker record taken from the player save. StartSession credits
 * the gap since the last stamp, and UpdateTracker, meant to run once per frame, credits a minute
 * for every 60 seconds gathered. Both then renew the stamp, so the next gap starts where counting
 * stopped.
 */
#include "foundation/time/TimeTracker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/save/records/SaveTime.h"

cTimeTracker::cTimeTracker(const std::string& mTrackerID) {
  if (cSaveDataPlayer* player = Main::SaveDataPlayer()) m_TrackerData = player->GetTimeTracker(mTrackerID);
  if (!m_TrackerData) {
    eng::Log::Error("cTimeTracker " + mTrackerID + ": no player save record; this tracker is not saved");
    m_TrackerData = std::make_shared<cSaveDataTimeTracker>(mTrackerID);
  }
}

std::optional<std::chrono::system_clock::time_point> cTimeTracker::LastPlayed() const {
  return save::FromBinaryDateTime(m_TrackerData->m_LastTimeOpened);
}

void cTimeTracker::StartSession() {
  const auto now = std::chrono::system_clock::now();
  if (const auto last = LastPlayed()) {
    // The cast cuts toward zero: 59 s counts 0 minutes and 90 s counts 1. A stamp later than now
    // gives zero or less, which the check below keeps from lowering the total.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - *last).count();
    if (minutes > 0) m_TrackerData->m_MinutesInTracker += static_cast<int>(minutes);
  }
  m_TrackerData->m_LastTimeOpened = save::ToBinaryDateTimeLocal(now);
}

void cTimeTracker::UpdateTracker() {
  m_SecondsTracker += eng::Time::UnscaledDeltaTime();
  if (m_SecondsTracker >= 60.0f) {
    m_SecondsTracker = 0.0f;
    m_TrackerData->m_MinutesInTracker += 1;
    m_TrackerData->m_LastTimeOpened = save::ToBinaryDateTimeLocal(std::chrono::system_clock::now());
  }
}
