#pragma once
// cGameVisuals: the main scene's presentation glue (one, on the "Visuals" object).
//
// Each frame, late:
//   - characters (cCrowdMember, cCrowdLeader) and islands (cIslandLayout) that have
//     no look yet get one: a cCharacterVisual or a cIslandVisual is added to them;
//   - the camera rig is given the player's leader to follow while nothing else has
//     set its target (the player object will do that itself once it exists);
// and while the render system fills its draw list it adds the islands, the figures
// (one instanced draw per look), the blob shadows (when the quality level has them)
// and copies the gameplay shader values ("_FeverOn_Off") into the shader globals.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/level/CharacterUnit.h"

namespace eng { class DrawList; class RenderSystem; }

class cGameVisuals : public eng::Component {
 public:
  // The leader's look (it has no character type).
  cCharacterUnit::sFigure m_LeaderFigure;
  bool m_FollowPlayerLeader = true;

  // Adds looks to objects that lack one (LateUpdate calls it; tests call it).
  void AttachVisuals();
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
  eng::RenderSystem* m_System = nullptr;
  eng::EventToken m_Token = 0;
};
