#pragma once
// cCharacterVisual: draws one character as a procedural low-poly figure with a blob
// shadow. Characters of one look share a mesh and are drawn in ONE instanced draw
// per frame, through the figure registry (Collect).
//
// The look is the character type's figure (cCharacterUnit::m_Figure of the object's
// cCrowdMember), or m_Figure when the object has no type (the leader). Body and
// limbs take the figure's body colour per instance; the hat shows while the
// member's cHat object is active; nothing is drawn while its visuals container is
// hidden (fever characters). The figure stands in the pose of the object's cFigurePose
// (what its animator writes), if it has one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "gameplay/level/CharacterUnit.h"

namespace eng { class Material; class Mesh; }
class cCrowdMember;
class cFigurePose;

class cCharacterVisual : public eng::Component {
 public:
  // Used when the object has no character type.
  cCharacterUnit::sFigure m_Figure;
  bool m_CastShadow = true;
  float m_ShadowRadius = 0.45f;  // [Unit: m] of a figure 1 m tall

  // Adds every enabled visual to `list`: one instanced draw per figure look, then one
  // for all blob shadows (when shadows is true).
  static void Collect(eng::DrawList& list, bool shadows);
  // Figure looks that have a mesh so far (tests).
  static size_t LookCount();
  static const std::vector<cCharacterVisual*>& All();

  // The figure in use: the type's, else m_Figure.
  const cCharacterUnit::sFigure& Figure() const;
  // False while the visuals container is hidden.
  bool Visible() const;
  bool HatShown() const;

  // A short white flash of the body (a character joining the crowd).
  void Flash(float seconds = 0.3f);
  // The instance values this figure is drawn with: transform, colour and pose.
  eng::InstanceData Instance() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("m_Figure", m_Figure);
    v("m_CastShadow", m_CastShadow);
    v("m_ShadowRadius", m_ShadowRadius);
  }

 private:
  eng::Ref<cCrowdMember> m_Member;
  eng::Ref<cFigurePose> m_Pose;
  double m_FlashStart = -1.0;  // [Unit: s] scaled time
  float m_FlashLength = 0.0f;
  // The look last drawn and what chose it: a look is found by its key only when the
  // figure or the hat changes, not every frame.
  mutable void* m_Look = nullptr;
  mutable const cCharacterUnit::sFigure* m_LookFigure = nullptr;
  mutable bool m_LookHat = false;
};
