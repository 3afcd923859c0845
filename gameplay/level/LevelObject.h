#pragma once
// Level definitions (data assets, assets/levels/*.json) and their records.
//
//   cLevelObject                 one level: template, timer, objectives, crowds, level-up table
//   cLevelRandomisationConfig    character-type swaps for a replayed level
//   cObjective, cPlayerLevelUp, cCrowdSetup, cCharacterInt, cCharacterIntFloat,
//   cDoubleCharacterUnit         the records inside them
//   GetCorrectUnit               the unit substitution of the current level
//
// Crowd sizes passed to the lookups are member counts: crowd value - 1 (the leader
// is not counted).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/resources/Resource.h"

class cObjective {
 public:
  std::shared_ptr<cCharacterUnit> m_CharacterUnit;
  int m_RequiredAmount = 1;
  int m_CurrentProgress = 0;
  bool IsComplete() const { return m_CurrentProgress >= m_RequiredAmount; }
  template <class V> void Describe(V& v) {
    v("m_CharacterUnit", m_CharacterUnit);
    v("m_RequiredAmount", m_RequiredAmount);
    v("m_CurrentProgress", m_CurrentProgress);
  }
};

class cPlayerLevelUp {
 public:
  int m_CrowdAmount = 0;   // member count from which the entry applies
  float m_Speed = 5.0f;    // [Unit: m/s] leader speed
  float m_Camera = 15.0f;  // [Unit: m] camera distance
  template <class V> void Describe(V& v) {
    v("m_CrowdAmount", m_CrowdAmount);
    v("m_Speed", m_Speed);
    v("m_Camera", m_Camera);
  }
};

class cCrowdSetup {
 public:
  std::shared_ptr<cCharacterUnit> m_Unit;
  int m_Amount = 1;           // crowd size including its leader
  float m_Speed = 3.0f;       // [Unit: m/s] leader speed
  float m_EvadeRange = 6.0f;  // [Unit: m] flee radius
  float m_EvadeSpeed = 1.0f;  // flee speed boost
  template <class V> void Describe(V& v) {
    v("m_Unit", m_Unit);
    v("m_Amount", m_Amount);
    v("m_Speed", m_Speed);
    v("m_EvadeRange", m_EvadeRange);
    v("m_EvadeSpeed", m_EvadeSpeed);
  }
};

class cCharacterInt {
 public:
  std::shared_ptr<cCharacterUnit> m_Unit;
  int m_Value = 0;
  template <class V> void Describe(V& v) {
    v("m_Unit", m_Unit);
    v("m_Value", m_Value);
  }
};

class cCharacterIntFloat {
 public:
  std::shared_ptr<cCharacterUnit> m_Unit;
  int m_Value = 0;
  float m_FloatValue = 5.0f;  // [Unit: m/s] the wanderer's speed
  int m_Area = -1;            // navigation area index; 0 or less: any area
  template <class V> void Describe(V& v) {
    v("m_Unit", m_Unit);
    v("m_Value", m_Value);
    v("m_FloatValue", m_FloatValue);
    v("m_Area", m_Area);
  }
};

class cDoubleCharacterUnit {
 public:
  std::shared_ptr<cCharacterUnit> m_Unit1;  // the type to replace
  std::shared_ptr<cCharacterUnit> m_Unit2;  // its replacement
  template <class V> void Describe(V& v) {
    v("m_Unit1", m_Unit1);
    v("m_Unit2", m_Unit2);
  }
};

class cLevelRandomisationConfig : public eng::Asset {
 public:
  bool m_ErrorCheck = false;  // editor-only
  std::vector<cDoubleCharacterUnit> m_UnitReplacements;

  // The replacement of the first pair whose m_Unit1 is `unit`; null and false when none.
  bool IsReplaced(const cCharacterUnit* unit, std::shared_ptr<cCharacterUnit>& replacement) const;

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_ErrorCheck", m_ErrorCheck);
    v("m_UnitReplacements", m_UnitReplacements);
  }
};

// `desired` passed through `config` (null config: `desired` unchanged).
std::shared_ptr<cCharacterUnit> GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desired,
                                               const cLevelRandomisationConfig* config);
// The same with the level manager's current configuration (none without a level manager).
std::shared_ptr<cCharacterUnit> GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desired);

class cLevelObject : public eng::Asset {
 public:
  struct LevelDeltaResult {
    std::optional<cPlayerLevelUp> CurrentLevel;
    std::optional<cPlayerLevelUp> NextLevel;
    float Delta = 0.0f;  // [0, 1] progress from CurrentLevel towards NextLevel
  };

  std::string m_SaveDataID;
  bool m_ResetID = false;  // editor-only
  std::string m_LevelName;
  std::shared_ptr<eng::Template> m_LevelPrefab;  // root carries a cLevel
  cResourceValue m_LevelCompleteResource;  // cash paid on completion
  bool m_ShowMarker = false;
  static constexpr float kMaxSpeed = 100.0f;           // [Unit: m/s] of a level-up entry
  static constexpr float kMaxCameraDistance = 1000.0f;  // [Unit: m]
  std::vector<cPlayerLevelUp> m_PlayerLevelUp;  // [Limit: >= 1 entry] checked at load
  float m_FeverCameraValue = 20.0f;              // [Unit: m]
  float m_PlayerFeverSpeedBoostMultiplier = 1.0f;
  glm::vec2 m_PlayerFeverSpeedBoostMinMax{0.0f, 0.0f};  // x minimum, y maximum [Unit: m/s]
  std::vector<cCharacterIntFloat> m_Wanderers;
  std::vector<cCharacterInt> m_PlayerStartingCrowdMembers;
  std::vector<cCrowdSetup> m_CrowdsSetup;
  float m_TimeLimit = 120.0f;  // [Unit: s]
  std::vector<cObjective> m_Objectives;
  float m_ExtraTimeValue = 0.0f;  // [Unit: s] 0 or less: no offer
  cResourceValue m_ExtraTimeCost;  // its m_Value is taken from cash

  // Run-time copies made by SetUpObjectives; never read from the file.
  std::vector<cObjective> Objectives;

  const std::string& LevelID() const { return m_SaveDataID; }

  // Zeroes the progress of the editor-set objectives.
  void RefreshObjectives();
  // Rebuilds Objectives from m_Objectives, each type passed through the unit
  // substitution (of `config`, or of the level manager's current one).
  void SetUpObjectives();
  void SetUpObjectives(const cLevelRandomisationConfig* config);
  // Every run-time objective met (true for none).
  bool IsObjectivesComplete() const;
  // Counts one character of this type that joined the player's crowd: advances
  // matching objectives, refreshes the heads-up display, then ends the level when
  // all are met or starts fever mode for a fever character.
  void OnDeposit(const cCharacterUnit* crowdMember);

  // The entry with the largest m_CrowdAmount not above crowdAmount (earliest of
  // equals), else the first entry.
  const cPlayerLevelUp& GetPlayerLevelSettings(int crowdAmount) const;
  LevelDeltaResult GetNormalizedLevelDelta(int crowdAmount) const;
  float GetLevelDelta(int crowdAmount) const { return GetNormalizedLevelDelta(crowdAmount).Delta; }

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_SaveDataID", m_SaveDataID);
    v("m_ResetID", m_ResetID);
    v("m_LevelName", m_LevelName);
    v("m_LevelPrefab", m_LevelPrefab);
    v("m_LevelCompleteResource", m_LevelCompleteResource);
    v("m_ShowMarker", m_ShowMarker);
    v("m_PlayerLevelUp", m_PlayerLevelUp);
    v("m_FeverCameraValue", m_FeverCameraValue);
    v("m_PlayerFeverSpeedBoostMultiplier", m_PlayerFeverSpeedBoostMultiplier);
    v("m_PlayerFeverSpeedBoostMinMax", m_PlayerFeverSpeedBoostMinMax);
    v("m_Wanderers", m_Wanderers);
    v("m_PlayerStartingCrowdMembers", m_PlayerStartingCrowdMembers);
    v("m_CrowdsSetup", m_CrowdsSetup);
    v("m_TimeLimit", m_TimeLimit);
    v("m_Objectives", m_Objectives);
    v("m_ExtraTimeValue", m_ExtraTimeValue);
    v("m_ExtraTimeCost", m_ExtraTimeCost);
  }

 private:
  static const cPlayerLevelUp& FallbackLevelUp();
};

// The tutorial and repeating level lists and the randomisation configurations,
// as one asset (assets/levels/LevelList.json) the level manager reads.
class cLevelList : public eng::Asset {
 public:
  std::vector<std::shared_ptr<cLevelObject>> m_TutorialLevelObjects;
  std::vector<std::shared_ptr<cLevelObject>> m_LevelObjects;
  std::vector<std::shared_ptr<cLevelRandomisationConfig>> m_RandomConfigs;

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_TutorialLevelObjects", m_TutorialLevelObjects);
    v("m_LevelObjects", m_LevelObjects);
    v("m_RandomConfigs", m_RandomConfigs);
  }
};
