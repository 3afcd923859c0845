#pragma once
// cFigurePose: the pose a character's animator writes and its figure is drawn in. The
// animator's clips (assets/anim/characters/) animate these values; cCharacterVisual hands
// them to the renderer as the instance's pose, so a crowd of any size still draws in one
// instanced call per look while every figure swings its own limbs.
//
// Animated properties: "FigurePose.limbs" (left leg, right leg, left arm, right arm
// [Unit: degrees], positive swings a limb's end forward) and "FigurePose.bob" (the
// body's lift [Unit: m] of a figure 1 m tall).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class cFigurePose : public eng::Component {
 public:
  glm::vec4 m_Limbs{0.0f};  // [Unit: degrees]
  float m_Bob = 0.0f;       // [Unit: m]

  template <class V> void Describe(V& v) {
    v("m_Limbs", m_Limbs);
    v("m_Bob", m_Bob);
  }
};
