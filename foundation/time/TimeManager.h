#pragma once
// cTimeManager: keeps the player record's time stamps and, once switched on, drives
// registered components with game time, with the time the app was away and with
// save requests.
//
// The manager is off from creation until StartGame(). While off, its frame and
// pause steps do nothing; its quit step always runs, so quitting stamps the player
// record and performs a full save. "Off" is the manager's own switch, not the
// engine's enabled flag: the engine sends no quit call-back to a disabled component.
//
// Away time is measured between UTC instants: the stamp is local wall-clock text,
// converted back to an instant with the local time zone's rules, so a daylight-
// saving change while away does not add or remove an hour.

#include <chrono>
#include <vector>

#include "engine/core/Component.h"

// Told how long the app was away. [Unit: s]
class IResumeComponent {
 public:
  virtual ~IResumeComponent() = default;
  virtual void ResumeGame(float fDeltaTime) = 0;
};
// Told the frame's game time (scaled by m_TimeMultiplier). [Unit: s]
class IUpdateComponent {
 public:
  virtual ~IUpdateComponent() = default;
  virtual void UpdateGame(float fDeltaTime) = 0;
};
// Asked to save before the game is saved.
class ISaveComponent {
 public:
  virtual ~ISaveComponent() = default;
  virtual void SaveGame() = 0;
};

class cTimeManager : public eng::Component {
 public:
  void StartGame();   // switches the manager on for good, then ResumeGame()
  bool IsOn() const { return m_bOn; }
  // Reports the time since the player record's last stamp (stamping now first when
  // there is none). A stamp that does not read as a time is logged and reports nothing.
  void ResumeGame();
  void ProcessResume(std::chrono::duration<double> timePassed);
  // Each save component, then a new stamp on the player record, then a full save.
  // Throws save::SaveError when a file cannot be written.
  void SaveGame();

  // Registered objects must outlive the manager or stay registered only while alive;
  // duplicates are not checked.
  void RegisterResumeComponent(IResumeComponent* component) { m_ResumeComponents.push_back(component); }
  void RegisterUpdateComponent(IUpdateComponent* component) { m_UpdateComponents.push_back(component); }
  void RegisterSaveComponent(ISaveComponent* component) { m_SaveComponents.push_back(component); }
  void MarkSaveDirty() { m_SaveDirty = true; }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  template <class V> void Describe(V& v) { v("m_TimeMultiplier", m_TimeMultiplier); }

  float m_TimeMultiplier = 1.0f;  // editor-set

 private:
  // SaveGame from an engine call-back: a failure is logged, as the engine would.
  void SaveFromCallback(const char* when);

  std::vector<IResumeComponent*> m_ResumeComponents;
  std::vector<IUpdateComponent*> m_UpdateComponents;
  std::vector<ISaveComponent*> m_SaveComponents;
  bool m_SaveDirty = false;
  bool m_bOn = false;
};
