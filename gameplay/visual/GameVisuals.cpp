#include "gameplay/visual/GameVisuals.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "foundation/Main.h"
#include "gameplay/ShaderGlobalValues.h"
#include "gameplay/camera/CameraManager.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/level/IslandLayout.h"
#include "gameplay/visual/CharacterVisual.h"
#include "gameplay/visual/IslandVisual.h"
#include "gameplay/visual/WaterRendering.h"

ENG_COMPONENT(cGameVisuals);

cGameVisuals::cGameVisuals() {
  // The leader stands out: the player's own colour and a crown.
  m_LeaderFigure.m_BodyColour = glm::vec4(0.16f, 0.55f, 1.0f, 1.0f);
  m_LeaderFigure.m_HatShape = "crown";
  m_LeaderFigure.m_HatColour = glm::vec4(1.0f, 0.8f, 0.15f, 1.0f);
  m_LeaderFigure.m_Height = 1.15f;
}

void cGameVisuals::Awake() {
  m_System = eng::RenderSystem::Current();
  if (m_System) m_Token = m_System->onCollect.Subscribe([](eng::DrawList& list) { CollectInto(list); });
}

void cGameVisuals::OnDestroy() {
  if (m_System && m_System == eng::RenderSystem::Current()) m_System->onCollect.Unsubscribe(m_Token);
  m_System = nullptr;
}

void cGameVisuals::LateUpdate() { AttachVisuals(); }

void cGameVisuals::AttachVisuals() {
  eng::World& world = GetGameObject().GetWorld();
  for (cCrowdMember* m : world.FindObjectsOfType<cCrowdMember>(true)) {
    eng::GameObject& go = m->GetGameObject();
    if (!go.GetComponent<cCharacterVisual>()) go.AddComponent<cCharacterVisual>();
  }
  for (cCrowdLeader* l : world.FindObjectsOfType<cCrowdLeader>(true)) {
    eng::GameObject& go = l->GetGameObject();
    if (!go.GetComponent<cCharacterVisual>()) go.AddComponent<cCharacterVisual>()->m_Figure = m_LeaderFigure;
  }
  for (cIslandLayout* layout : world.FindObjectsOfType<cIslandLayout>(true)) {
    eng::GameObject& go = layout->GetGameObject();
    if (go.GetComponent<cIslandVisual>()) continue;
    cIslandVisual* visual = go.AddComponent<cIslandVisual>();
    // The sea shows what lies below it (the cliffs going down into the water).
    if (visual->Built() && !go.GetComponent<WaterRendering>())
      go.AddComponent<WaterRendering>()->SurfaceHeight = visual->WaterHeight();
  }
  if (m_FollowPlayerLeader)
    if (cCameraManager* rig = Main::CameraManager.Get(); rig && !rig->m_CameraTarget)
      if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader()) rig->SetPlayerTarget(&leader->GetTransform());
}

void cGameVisuals::CollectInto(eng::DrawList& list) {
  cShaderGlobalValues::ForEach([](const std::string& name, float value) { eng::ShaderGlobals::SetFloat(name, value); });
  const bool shadows = eng::QualitySettings::Current().shadows;
  cIslandVisual::Collect(list, shadows);
  cCharacterVisual::Collect(list, shadows);
}
