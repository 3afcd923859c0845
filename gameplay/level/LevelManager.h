#pragma once
// cLevelManager: chooses the level definition for the saved level number,
// instantiates its template, picks a randomisation configuration for replays,
// runs fever mode, ends the level and sells extra time. Main::LevelManager.
//
// Typical flow, driven by the run state machine:
//   Restart()          old level gone, LoadLevel(), fever off
//   SetInputMagnitude  every frame from the joystick; the timer starts past 0.05
//   OnDeposit          (through CurrentLevelData) may EndLevel(GOALS_COMPLETE)
//   timer at 0         EndLevel(FAIL_TIME)
//   AddExtraTime()     from the results page after a failure
//
// Navigation meshes: from its first frame on, one level a frame in the order play will
// reach them (from the saved level on), the manager reads the level's template and has
// its navigation mesh baked on a worker thread; loading the level later takes the baked
// mesh instead of building it inside that frame.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelObject.h"

namespace eng { class GameObject; }

class cLevelManager : public eng::Component {
 public:
  enum class eLevelEndState { GOALS_COMPLETE = 0, FAIL_TIME = 1 };

  // Which list a saved level number plays from.
  struct sLevelChoice {
    enum class eList { NONE, TUTORIAL, LEVEL } m_List = eList::NONE;
    int m_Index = -1;
    friend bool operator==(const sLevelChoice&, const sLevelChoice&) = default;
  };
  // Saved levels below the tutorial count play the tutorials once, the rest cycle
  // through the levels. A negative number counts as 0; with no repeating levels a
  // number past the tutorials chooses nothing.
  static sLevelChoice ChooseLevel(int savedLevel, size_t tutorialCount, size_t levelCount);

  // Seconds of fever mode left when a level ends during it.
  static constexpr float kFeverAfterLevelEnd = 1.0f;
  // Chance that a level completed more than once is randomised again.
  static constexpr float kReRandomiseChance = 0.66f;
  // Camera distance when the win is shown.
  static constexpr float kLevelCompleteCamera = 15.0f;
  static constexpr const char* kFeverShaderGlobal = "_FeverOn_Off";

  // ---- editor-set
  std::shared_ptr<cLevelList> m_LevelList;  // fills the three lists below when they are empty
  std::vector<std::shared_ptr<cLevelObject>> m_TutorialLevelObjects;
  std::vector<std::shared_ptr<cLevelObject>> m_LevelObjects;
  std::vector<std::shared_ptr<cLevelRandomisationConfig>> m_RandomConfigs;

  // ---- run time
  eng::Ref<eng::GameObject> m_Level;
  eng::Ref<cLevel> m_CurrentLevel;
  float m_FeverModeRemaining = 0.0f;  // [Unit: s]
  std::shared_ptr<cLevelRandomisationConfig> RandomisationConfig;
  std::shared_ptr<cLevelObject> CurrentLevelData;

  cLevel* CurrentLevel() const { return m_CurrentLevel.Get(); }
  bool FeverModeActive() const { return m_FeverModeRemaining > 0.0f; }

  void Restart();
  // False when no level object was made (no definition for the saved level).
  bool LoadLevel();
  void SetFeverMode(bool active);
  void DebugStartFeverMode() { SetFeverMode(true); }
  // Acts only while the run is in GAMEPLAY. Objectives met outside GAMEPLAY are
  // remembered and end the level as soon as GAMEPLAY is entered again.
  void EndLevel(eLevelEndState levelEndState);
  void CompleteLevel() { EndLevel(eLevelEndState::GOALS_COMPLETE); }
  void AddExtraTime();
  // Joystick magnitude, every frame (the player or a test driver calls it).
  void SetInputMagnitude(float magnitude);
  // Called by the run state machine on every entry to GAMEPLAY.
  void OnGameplayEntered();

  // Starts the bake of that level's navigation mesh (as it would be built under this
  // manager); its key, or nothing for a level without a template or a surface.
  std::optional<uint64_t> PrebakeNavigation(const cLevelObject& level);
  // Levels whose bake has not been started yet.
  size_t NavigationPrebakesLeft() const;

  // The player crowd's member count (crowd value - 1; 0 without a player).
  static int PlayerMemberCount();
  // The level's played count (per-level save record, or this manager's own count
  // when no save is wired).
  int LevelPlayedCount(const std::string& levelID) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_LevelList", m_LevelList);
    v("m_TutorialLevelObjects", m_TutorialLevelObjects);
    v("m_LevelObjects", m_LevelObjects);
    v("m_RandomConfigs", m_RandomConfigs);
  }

 private:
  int SavedLevel() const;
  void PickRandomisationConfig(int playedCount);
  eng::Routine LevelCompleteSequence();

  void PrebakeNextLevel();

  eng::RoutineHandle m_LevelCompleteRoutine;
  bool m_PrebakesListed = false;
  std::vector<std::shared_ptr<cLevelObject>> m_Prebakes;  // in the order play reaches them
  size_t m_NextPrebake = 0;
  bool m_GoalsMetOutsideGameplay = false;
  std::map<std::string, int> m_PlayedCountsWithoutSave;
};
