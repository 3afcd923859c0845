#pragma once
// cObjectiveUI: one objective row of the heads-up display or of the results page:
// the character's icon and name, the progress "2/5" (red while open, green when
// met), and a tick with its backing once met. The row pulses when its progress
// rises and plays its effect (and a success haptic) once, on the deposit that
// completes the objective.
//
// m_CurrentValue survives from level to level, so the first refresh of a new level
// pulses a row only when its progress is above the last value the row showed.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Animator;
class Label;
class RawImage;
}  // namespace eng
class cObjective;

class cObjectiveUI : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::Label> m_Count;
  eng::Ref<eng::Label> m_ObjectiveName;
  eng::Ref<eng::RawImage> m_ObjectiveIcon;
  eng::Ref<eng::GameObject> m_Tick;
  eng::Ref<eng::GameObject> m_CompletedBacking;
  eng::Ref<eng::Animator> m_PFX;   // trigger "Play": the completion burst
  eng::Ref<eng::Animator> m_Anim;  // trigger "Pulse"
  glm::vec4 m_Red{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 m_Green{0.0f, 1.0f, 0.0f, 1.0f};

  // ---- run time
  const cObjective* m_Objective = nullptr;  // owned by the level definition
  int m_CurrentValue = 0;
  bool m_Complete = false;

  const cObjective* Objective() const { return m_Objective; }

  // Shows the objective; pulses when its progress rose since the last show.
  void SetObjective(const cObjective& objective);
  // The same look without the pulse (the results page).
  void SetResultsObjective(const cObjective& objective);
  // Plays the completion effect once, when the requirement was just reached.
  void TryComplete();

  // "<color=#00FF00FF>3/3" when met, "<color=#FF0000FF>1<color=white>/3" when open.
  static std::string CountText(int progress, int required, bool complete, const glm::vec4& red, const glm::vec4& green);
  // Eight upper-case hexadecimal digits, RRGGBBAA.
  static std::string HexRGBA(const glm::vec4& colour);

  template <class V> void Describe(V& v) {
    v("m_Count", m_Count);
    v("m_ObjectiveName", m_ObjectiveName);
    v("m_ObjectiveIcon", m_ObjectiveIcon);
    v("m_Tick", m_Tick);
    v("m_CompletedBacking", m_CompletedBacking);
    v("m_PFX", m_PFX);
    v("m_Anim", m_Anim);
    v("m_Red", m_Red);
    v("m_Green", m_Green);
  }

 private:
  void Show(const cObjective& objective);
};
