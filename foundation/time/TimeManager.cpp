/*
 * Relays engine call-backs to the registered components and ties them to the player record's time
 * stamp. Saving renews the stamp and resuming measures from it, so the stamp marks where an away
 * period begins. StartGame sets m_bOn, which Update and OnApplicationPause check first. Call-backs
 * save through SaveFromCallback, which logs failures; direct callers of SaveGame get the exception
 * themselves.
 */
#include "foundation/time/TimeManager.h"

#include <ctime>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/records/SaveDataPlayer.h"

ENG_COMPONENT(cTimeManager);

void cTimeManager::Awake() {
  // Runs on the record built at creation, before the save manager loads the file,
  // so a loaded record keeps its own first stamp.
  if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    player->CreateFirstSessionTimeStamp();
  else
    eng::Log::Error("cTimeManager: created before the player save component; no first-session time stamp");
  Main::TimeManager = this;
  m_bOn = false;
}

void cTimeManager::StartGame() {
  m_bOn = true;
  ResumeGame();
}

void cTimeManager::Update() {
  if (!m_bOn) return;
  const float dt = eng::Time::DeltaTime();
  // Indexing with a fresh size() lets a component register another one during its own call: the
  // vector may reallocate, which would invalidate iterators, and the newcomer is still reached in
  // this pass.
  for (size_t i = 0; i < m_UpdateComponents.size(); ++i) m_UpdateComponents[i]->UpdateGame(dt * m_TimeMultiplier);
  if (m_SaveDirty) {
    // Cleared before saving, so a request raised by a save component during the save is kept for
    // the next frame. Several requests within one frame cost a single save.
    m_SaveDirty = false;
    SaveFromCallback("on request");
  }
}

void cTimeManager::OnApplicationPause(bool paused) {
  if (!m_bOn) return;
  if (paused)
    SaveFromCallback("on pause");
  else
    ResumeGame();
}

void cTimeManager::OnApplicationQuit() { SaveFromCallback("on quit"); }

void cTimeManager::SaveFromCallback(const char* when) {
  try {
    SaveGame();
  } catch (const std::exception& e) {
    eng::Log::Exception(std::string("cTimeManager: saving ") + when + " failed: " + e.what());
  }
}

void cTimeManager::ResumeGame() {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (!player) {
    eng::Log::Error("cTimeManager: no player save record to resume from");
    return;
  }
  // On a first start the stamp becomes the present moment, so the components are told of
  // practically no away time.
  if (!player->GetTimeStamp() || player->GetTimeStamp()->empty()) player->CreateTimeStamp();
  const std::optional<std::time_t> stamp = player->ParsedTimeStamp();
  if (!stamp) {
    eng::Log::Error("cTimeManager: the time stamp \"" + player->GetTimeStamp().value_or("") + "\" is not a time; no away time reported");
    return;
  }
  const auto then = std::chrono::system_clock::from_time_t(*stamp);
  ProcessResume(std::chrono::system_clock::now() - then);
}

void cTimeManager::ProcessResume(std::chrono::duration<double> timePassed) {
  const auto seconds = static_cast<float>(timePassed.count());
  for (size_t i = 0; i < m_ResumeComponents.size(); ++i) m_ResumeComponents[i]->ResumeGame(seconds);
}

void cTimeManager::SaveGame() {
  // The order matters: components write their data and the stamp is renewed before the manager
  // saves, so that save can include both.
  for (size_t i = 0; i < m_SaveComponents.size(); ++i) m_SaveComponents[i]->SaveGame();
  if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    player->CreateTimeStamp();
  else
    eng::Log::Error("cTimeManager: no player save record to stamp");
  if (cSaveDataManager* manager = Main::SaveDataManager.Get())
    manager->SaveGame();
  else
    eng::Log::Error("cTimeManager: no cSaveDataManager to save the game with");
}
