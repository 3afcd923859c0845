/*
 * Fills one objective row and fires its animations. SetObjective and SetResultsObjective both draw
 * through Show, which also remembers the objective and whether it is met. TryComplete later
 * compares that remembered state with the objective's live progress, so it has to run after the
 * progress rises and before the row is shown again.
 */
#include "ui/hud/ObjectiveUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "gameplay/level/LevelObject.h"
#include "ui/UIHaptics.h"

std::string cObjectiveUI::HexRGBA(const glm::vec4& c) {
  // Clamping first keeps each channel at two digits; rounding turns 0.5 (127.5) into 128, written
  // 80.
  auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::string cObjectiveUI::CountText(int progress, int required, bool complete, const glm::vec4& red,
                                    const glm::vec4& green) {
  if (complete) return fmt::format("<color=#{}>{}/{}", HexRGBA(green), progress, required);
  return fmt::format("<color=#{}>{}<color=white>/{}", HexRGBA(red), progress, required);
}

void cObjectiveUI::Show(const cObjective& objective) {
  const cCharacterUnit* unit = objective.m_CharacterUnit.get();
  if (eng::Label* name = m_ObjectiveName.Get()) name->SetText(unit ? unit->m_CharacterName : std::string());
  if (eng::RawImage* icon = m_ObjectiveIcon.Get()) icon->SetTexturePath(unit ? unit->m_CharacterIcon : std::string());
  // Only the address is kept, so the objective must outlive the row's use of it: TryComplete reads
  // it later.
  m_Objective = &objective;

  m_Complete = objective.m_CurrentProgress >= objective.m_RequiredAmount;
  if (eng::GameObject* tick = m_Tick.Get()) tick->SetActive(m_Complete);
  if (eng::GameObject* backing = m_CompletedBacking.Get()) backing->SetActive(m_Complete);
  if (eng::Label* count = m_Count.Get()) {
    count->GetGameObject().SetActive(!m_Complete);
    // Written while hidden too, so the text is right the moment the row opens again.
    count->SetText(CountText(objective.m_CurrentProgress, objective.m_RequiredAmount, m_Complete, m_Red, m_Green));
  }
}

void cObjectiveUI::SetObjective(const cObjective& objective) {
  Show(objective);
  // Compared with the last value stored by this method; SetResultsObjective leaves m_CurrentValue
  // alone.
  if (objective.m_CurrentProgress > m_CurrentValue)
    if (eng::Animator* anim = m_Anim.Get()) anim->SetTrigger("Pulse");
  m_CurrentValue = objective.m_CurrentProgress;
}

void cObjectiveUI::SetResultsObjective(const cObjective& objective) { Show(objective); }

void cObjectiveUI::TryComplete() {
  // Show already sets m_Complete for a met objective, so a row drawn after the deposit plays
  // nothing here.
  if (!m_Objective || m_Complete || m_Objective->m_CurrentProgress < m_Objective->m_RequiredAmount) return;
  if (eng::Animator* pfx = m_PFX.Get()) pfx->SetTrigger("Play");
  m_Complete = true;
  cUIHaptics::Success();
}

ENG_COMPONENT(cObjectiveUI);
