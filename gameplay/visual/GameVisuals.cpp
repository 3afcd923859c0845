/*
 * Gives characters and islands the components that draw them, and fills the draw list whenever the
 * render system collects. Awake scans the world once and subscribes CollectInto; after that
 * Created only queues an object, and LateUpdate empties the queue. Both routes end in AttachTo,
 * which adds a look only where none exists, so an object that arrives by both gets one. The
 * instance that woke last sits in a shared reference, where the static Created finds it.
 */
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
#include "gameplay/visual/ParticleEffect.h"

ENG_COMPONENT(cGameVisuals);

cGameVisuals::cGameVisuals() {
  // The leader stands out: the player's own colour and a crown.
  m_LeaderFigure.m_BodyColour = glm::vec4(0.16f, 0.55f, 1.0f, 1.0f);
  m_LeaderFigure.m_HatShape = "crown";
  m_LeaderFigure.m_HatColour = glm::vec4(1.0f, 0.8f, 0.15f, 1.0f);
  m_LeaderFigure.m_Height = 1.3f;
}

namespace {
// The visuals of the world being played; creation call-backs report to it.
eng::Ref<cGameVisuals>& Current() {
  static eng::Ref<cGameVisuals> current;
  return current;
}
}  // namespace

void cGameVisuals::Created(eng::GameObject& go) {
  // Objects of another world are ignored, and so is every object announced while no visuals are
  // awake.
  if (cGameVisuals* v = Current().Get(); v && &v->GetGameObject().GetWorld() == &go.GetWorld())
    v->m_Pending.emplace_back(&go);
}

void cGameVisuals::Awake() {
  // Set before the scan, so that objects created while looks are being attached already reach
  // m_Pending.
  Current() = this;
  AttachVisuals();
  m_System = eng::RenderSystem::Current();
  if (m_System) m_Token = m_System->onCollect.Subscribe([](eng::DrawList& list) { CollectInto(list); });
}

void cGameVisuals::OnDestroy() {
  // A later instance may have taken the reference over, and then it must stay.
  if (Current().Get() == this) Current() = nullptr;
  if (m_System && m_System == eng::RenderSystem::Current()) m_System->onCollect.Unsubscribe(m_Token);
  m_System = nullptr;
}

void cGameVisuals::LateUpdate() {
  // Swapped out first: a look's own creation call-backs may announce more objects.
  std::vector<eng::Ref<eng::GameObject>> pending;
  // Objects announced during the loop wait for the next LateUpdate; those destroyed while queued
  // are skipped.
  pending.swap(m_Pending);
  for (const auto& r : pending)
    if (eng::GameObject* go = r.Get()) AttachTo(*go);
  if (m_FollowPlayerLeader)
    if (cCameraManager* rig = Main::CameraManager.Get(); rig && !rig->m_CameraTarget)
      if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader()) rig->SetPlayerTarget(&leader->GetTransform());
}

void cGameVisuals::AttachTo(eng::GameObject& go) {
  // The member test comes first: an object that is both member and leader does not get
  // m_LeaderFigure.
  if (go.GetComponent<cCrowdMember>()) {
    if (!go.GetComponent<cCharacterVisual>()) go.AddComponent<cCharacterVisual>();
  } else if (go.GetComponent<cCrowdLeader>()) {
    if (!go.GetComponent<cCharacterVisual>()) go.AddComponent<cCharacterVisual>()->m_Figure = m_LeaderFigure;
  } else if (go.GetComponent<cIslandLayout>()) {
    if (!go.GetComponent<cIslandVisual>()) go.AddComponent<cIslandVisual>();
  }
}

void cGameVisuals::AttachVisuals() {
  eng::World& world = GetGameObject().GetWorld();
  for (cCrowdMember* m : world.FindObjectsOfType<cCrowdMember>(true)) AttachTo(m->GetGameObject());
  for (cCrowdLeader* l : world.FindObjectsOfType<cCrowdLeader>(true)) AttachTo(l->GetGameObject());
  for (cIslandLayout* layout : world.FindObjectsOfType<cIslandLayout>(true)) AttachTo(layout->GetGameObject());
}

void cGameVisuals::CollectInto(eng::DrawList& list) {
  cShaderGlobalValues::ForEach([](const std::string& name, float value) { eng::ShaderGlobals::SetFloat(name, value); });
  const bool shadows = eng::QualitySettings::Current().shadows;
  cIslandVisual::Collect(list, shadows);
  cCharacterVisual::Collect(list, shadows);
  cParticleEffect::Collect(list);
  cTrailEffect::Collect(list);
}
