/*
 * Rebuilds and tracks a level's run-time objectives, answers crowd-size lookups in its level-up
 * table, and rejects broken level assets at load by throwing. SetUpObjectives has to run before
 * deposits can count: it fills Objectives from the editor list, with each character type passed
 * through the swap pairs. OnDeposit then advances those copies, refreshes the display and may end
 * the level or start fever mode. The table lookups share no state with the objectives and depend
 * only on the crowd size passed in.
 */
#include "gameplay/level/LevelObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/run/RunServices.h"

ENG_ASSET(cLevelObject);
ENG_ASSET(cLevelRandomisationConfig);
ENG_ASSET(cLevelList);

// ------------------------------------------------------------------ unit substitution

bool cLevelRandomisationConfig::IsReplaced(const cCharacterUnit* unit, std::shared_ptr<cCharacterUnit>& replacement) const {
  // Pairs are tried in list order and a result is not looked up again: with pairs A to B and B to
  // C, A becomes B, not C.
  for (const auto& pair : m_UnitReplacements) {
    if (cCharacterUnit::Same(pair.m_Unit1.get(), unit)) {
      replacement = pair.m_Unit2;
      return true;
    }
  }
  replacement.reset();
  return false;
}

std::shared_ptr<cCharacterUnit> GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desired,
                                               const cLevelRandomisationConfig* config) {
  if (!config) return desired;
  std::shared_ptr<cCharacterUnit> replacement;
  // IsReplaced empties its output on a miss, so it writes to a local and `desired` is returned in
  // that case.
  if (config->IsReplaced(desired.get(), replacement)) return replacement;
  return desired;
}

std::shared_ptr<cCharacterUnit> GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desired) {
  const cLevelManager* lm = Main::LevelManager.Get();
  return GetCorrectUnit(desired, lm ? lm->RandomisationConfig.get() : nullptr);
}

// ------------------------------------------------------------------ objectives

void cLevelObject::RefreshObjectives() {
  for (auto& o : m_Objectives) o.m_CurrentProgress = 0;
}

void cLevelObject::SetUpObjectives() {
  // The configuration is read at the moment of the call; a later change reaches Objectives only
  // through another call.
  const cLevelManager* lm = Main::LevelManager.Get();
  SetUpObjectives(lm ? lm->RandomisationConfig.get() : nullptr);
}

void cLevelObject::SetUpObjectives(const cLevelRandomisationConfig* config) {
  // Clearing first lets the same level be set up again without doubling its objectives.
  Objectives.clear();
  Objectives.reserve(m_Objectives.size());
  for (const auto& source : m_Objectives) {
    cObjective o;
    o.m_CharacterUnit = GetCorrectUnit(source.m_CharacterUnit, config);
    o.m_RequiredAmount = source.m_RequiredAmount;
    o.m_CurrentProgress = 0;
    Objectives.push_back(std::move(o));
  }
}

bool cLevelObject::IsObjectivesComplete() const {
  return std::all_of(Objectives.begin(), Objectives.end(), [](const cObjective& o) { return o.IsComplete(); });
}

void cLevelObject::OnDeposit(const cCharacterUnit* crowdMember) {
  auto& ui = cRunServices::Get().ui;
  for (auto& o : Objectives) {
    if (!cCharacterUnit::Same(o.m_CharacterUnit.get(), crowdMember)) continue;
    // The count stops at the required amount: with 3 required, 2 becomes 3 and stays 3 on further
    // deposits. std::max keeps the upper bound from falling below 0, which std::clamp does not
    // allow, so a negative requirement counts as met.
    o.m_CurrentProgress = std::clamp(o.m_CurrentProgress + 1, 0, std::max(0, o.m_RequiredAmount));
    if (o.m_CurrentProgress >= o.m_RequiredAmount && ui.tryCompleteObjective) ui.tryCompleteObjective(o);
  }
  if (ui.refreshObjectives) ui.refreshObjectives();
  cLevelManager* lm = Main::LevelManager.Get();
  if (!lm) return;
  // Checked after every objective has advanced and the display is refreshed. An empty list counts
  // as complete, so the first deposit ends such a level. A fever character that completes the last
  // objective ends the level without starting fever mode.
  if (IsObjectivesComplete()) lm->EndLevel(cLevelManager::eLevelEndState::GOALS_COMPLETE);
  else if (crowdMember && crowdMember->FeverCharacter()) lm->SetFeverMode(true);
}

// ------------------------------------------------------------------ level-up table

const cPlayerLevelUp& cLevelObject::FallbackLevelUp() {
  // Static, so the returned reference outlives the call; it holds the member defaults, speed 5 and
  // camera 15.
  static const cPlayerLevelUp fallback{};
  return fallback;
}

const cPlayerLevelUp& cLevelObject::GetPlayerLevelSettings(int crowdAmount) const {
  // Files are checked at load; this covers definitions built in code.
  if (m_PlayerLevelUp.empty()) return FallbackLevelUp();
  const cPlayerLevelUp* held = &m_PlayerLevelUp.front();
  for (const auto& e : m_PlayerLevelUp)
    if (e.m_CrowdAmount <= crowdAmount && e.m_CrowdAmount > held->m_CrowdAmount) held = &e;
  return *held;
}

cLevelObject::LevelDeltaResult cLevelObject::GetNormalizedLevelDelta(int crowdAmount) const {
  const cPlayerLevelUp* current = nullptr;
  const cPlayerLevelUp* next = nullptr;
  // One pass finds the nearest entry at or below the crowd size and the nearest above it, whatever
  // the table's order. With entries at 0, 10 and 30 and a crowd of 15, they are 10 and 30, and
  // Delta is 5 / 20 = 0.25.
  for (const auto& e : m_PlayerLevelUp) {
    if (e.m_CrowdAmount <= crowdAmount) {
      if (!current || e.m_CrowdAmount > current->m_CrowdAmount) current = &e;
    } else if (!next || e.m_CrowdAmount < next->m_CrowdAmount) {
      next = &e;
    }
  }
  LevelDeltaResult r;
  if (current) r.CurrentLevel = *current;
  if (next) r.NextLevel = *next;
  if (current && next) {
    const int span = next->m_CrowdAmount - current->m_CrowdAmount;
    r.Delta = span < 1 ? 0.0f : static_cast<float>(crowdAmount - current->m_CrowdAmount) / static_cast<float>(span);
  } else if (current) {
    // At or past the highest entry the progress is full. Below the lowest entry, or with an empty
    // table, Delta keeps its default of 0.
    r.Delta = 1.0f;
  }
  return r;
}

// ------------------------------------------------------------------ load checks

void cLevelObject::OnLoaded() {
  // Every size lookup starts from the first entry; without one the level cannot set
  // the leader's speed or the camera.
  if (m_PlayerLevelUp.empty())
    throw eng::AssetError("cLevelObject \"" + m_SaveDataID + "\": m_PlayerLevelUp needs at least one entry");
  if (m_SaveDataID.empty()) throw eng::AssetError("cLevelObject: m_SaveDataID must not be empty");
  // A leader faster than this crosses an island within a frame.
  for (size_t i = 0; i < m_PlayerLevelUp.size(); ++i) {
    const cPlayerLevelUp& up = m_PlayerLevelUp[i];
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(up.m_Speed > 0.0f && up.m_Speed <= kMaxSpeed && up.m_Camera > 0.0f && up.m_Camera <= kMaxCameraDistance))
      throw eng::AssetError(fmt::format("cLevelObject \"{}\": m_PlayerLevelUp[{}]: m_Speed must lie in (0, {}] m/s and m_Camera in (0, {}] m",
                                        m_SaveDataID, i, kMaxSpeed, kMaxCameraDistance));
  }
  for (size_t i = 0; i < m_Objectives.size(); ++i)
    if (!m_Objectives[i].m_CharacterUnit)
      throw eng::AssetError(fmt::format("cLevelObject \"{}\": m_Objectives[{}].m_CharacterUnit is missing", m_SaveDataID, i));
  // A negative price would pay the player for extra time, a negative reward fine them.
  if (m_ExtraTimeCost.m_Value < 0 || m_LevelCompleteResource.m_Value < 0)
    throw eng::AssetError("cLevelObject \"" + m_SaveDataID + "\": m_ExtraTimeCost and m_LevelCompleteResource must not be negative");
}

void cLevelRandomisationConfig::OnLoaded() {
  // A half-filled pair would hand a null type to the pools and objectives.
  for (size_t i = 0; i < m_UnitReplacements.size(); ++i)
    if (!m_UnitReplacements[i].m_Unit1 || !m_UnitReplacements[i].m_Unit2)
      throw eng::AssetError(fmt::format("cLevelRandomisationConfig: m_UnitReplacements[{}] needs both m_Unit1 and m_Unit2", i));
}

void cLevelList::OnLoaded() {
  auto check = [](const auto& list, const char* name) {
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]) throw eng::AssetError(fmt::format("cLevelList: {}[{}] is null", name, i));
  };
  // The level choice after the tutorials plays m_LevelObjects round and round.
  if (m_LevelObjects.empty()) throw eng::AssetError("cLevelList: m_LevelObjects needs at least one level");
  // Only m_LevelObjects has to be filled; the other two lists may be empty but may not contain
  // null entries.
  check(m_TutorialLevelObjects, "m_TutorialLevelObjects");
  check(m_LevelObjects, "m_LevelObjects");
  check(m_RandomConfigs, "m_RandomConfigs");
}
