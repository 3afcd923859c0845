#pragma once
// cGameVisuals: the main scene's presentation glue (one, on the "Visuals" object).
//
// Characters (cCrowdMember, cCrowdLeader) and islands (cIslandLayout) get their look (a
// cCharacterVisual or a cIslandVisual) once: those that exist when the visuals wake are
// found by one scan, later ones announce themselves when they are created (Created) and
// are given their look in the next LateUpdate. Nothing scans the world per frame: that
// scan was most of a frame's cost with a few hundred pooled characters.
// Each frame, late:
//   - the camera rig is given the player's leader to follow while nothing else has
//     set its target (the player object will do that itself once it exists);
// and while the render system fills its draw list it adds the islands, the figures
// (one instanced draw per look), the blob shadows (when the quality level has them)
// and copies the gameplay shader values ("_FeverOn_Off") into the shader globals.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>
#include "gameplay/level/CharacterUnit.h"

namespace eng { class DrawList; class GameObject; class RenderSystem; }

class cGameVisuals : public eng::Component {
 public:
  // The leader's look (it has no character type).
  cCharacterUnit::sFigure m_LeaderFigure;
  bool m_FollowPlayerLeader = true;

  // Adds looks to every object that lacks one (Awake calls it; tests call it).
  void AttachVisuals();
  // A character or island was created: the visuals alive (if any) give it a look late
  // this frame. Called by the characters' and islands' creation call-backs.
  static void Created(eng::GameObject& go);
  // What the render system's collection step runs.
  static void CollectInto(eng::DrawList& list);

  cGameVisuals();
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_LeaderFigure", m_LeaderFigure);
    v("m_FollowPlayerLeader", m_FollowPlayerLeader);
  }

 private:
  void AttachTo(eng::GameObject& go);

  std::vector<eng::Ref<eng::GameObject>> m_Pending;
  eng::RenderSystem* m_System = nullptr;
  eng::EventToken m_Token = 0;
};
