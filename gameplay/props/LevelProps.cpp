/*
 * Builds a level's gates and cars from data, and supplies the gates' navigation strips to a mesh
 * built before the gates exist. BuildGates and BuildCars work alike: they resolve the template,
 * create a switched-off holder, configure a copy for each usable entry and switch the holder on
 * last. SetUpGate serves both the real gates and the template read in CollectNavGeometry, which
 * keeps their strips equal. m_GatesBuilt marks the handover from one source to the other.
 */
#include "gameplay/props/LevelProps.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "gameplay/interactables/RequirementInteractable.h"
#include "gameplay/props/Car.h"
#include "gameplay/props/SplinePath.h"

ENG_COMPONENT(cLevelProps);

namespace {
constexpr const char* kGateTemplate = "templates/props/Gate.json";
constexpr const char* kCarTemplate = "templates/props/Car.json";

// Turns about the vertical axis only: at 0 a gate's width runs along x, at 90 along z.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }
}  // namespace

std::shared_ptr<eng::Template> cLevelProps::TemplateOr(const std::shared_ptr<eng::Template>& t, const char* fallback) {
  // An assigned template wins over the fallback path. A fallback that fails to load is logged and
  // becomes null, on which the callers return, so the level goes on without those props.
  if (t) return t;
  try {
    return eng::Assets::LoadTemplate(fallback);
  } catch (const eng::AssetError& e) {
    eng::Log::Error(fmt::format("cLevelProps: the template {} does not load: {}", fallback, e.what()));
    return nullptr;
  }
}

void cLevelProps::Awake() {
  BuildGates();
  BuildCars();
}

cRequirementInteractable* cLevelProps::SetUpGate(eng::GameObject& go, const sGate& g) {
  go.GetTransform().SetLocalPosition(g.m_Position);
  go.GetTransform().SetLocalRotation(Yaw(g.m_Yaw));
  auto* gate = go.GetComponent<cRequirementInteractable>();
  if (!gate) return nullptr;
  gate->m_AmountNeeded = g.m_AmountNeeded;
  gate->m_OptionalUnitNeeded = g.m_UnitNeeded;
  gate->m_NavArea = g.m_NavArea;
  // The default gate of 6 by 1 gets an area of 6 by 2: the extra metre goes across the barrier,
  // not along it.
  gate->m_AreaSize = {g.m_Width, g.m_Depth + 1.0f};  // a little wider than the barrier
  return gate;
}

void cLevelProps::CollectNavGeometry(eng::NavMeshInput& input) const {
  if (m_GatesBuilt || m_Gates.empty()) return;
  const std::shared_ptr<eng::Template> tpl = TemplateOr(m_GateTemplate, kGateTemplate);
  if (!tpl) return;
  // Straight under this object: the holder Awake puts between them stands at the origin.
  eng::World& world = GetGameObject().GetWorld();
  for (const sGate& g : m_Gates) {
    // The same test as in BuildGates, so a gate that will not be built leaves no strip in the mesh
    // either.
    if (!GateSizeValid(g)) continue;  // Awake reports it
    world.ReadTemplate(*tpl, &GetTransform(), [&](eng::GameObject& go) {
      if (const cRequirementInteractable* gate = SetUpGate(go, g)) gate->CollectNavGeometry(input);
    });
  }
}

void cLevelProps::BuildGates() {
  if (m_Gates.empty()) return;
  const std::shared_ptr<eng::Template> tpl = TemplateOr(m_GateTemplate, kGateTemplate);
  if (!tpl) return;
  eng::World& world = GetGameObject().GetWorld();
  // Built switched off and configured before they wake, as if the level file held them.
  eng::GameObject* holder = world.CreateGameObject("Gates", &GetTransform());
  holder->SetActive(false);
  // Set before the rebuild at the end, since from here on the gates supply their own strips and
  // CollectNavGeometry would add them a second time. It stays false when there are no gates or no
  // template.
  m_GatesBuilt = true;
  for (size_t i = 0; i < m_Gates.size(); ++i) {
    const sGate& g = m_Gates[i];
    if (!GateSizeValid(g)) {
      eng::Log::Error(fmt::format("{}: gate {} has size {} x {}; it is left out", ToString(), i, g.m_Width, g.m_Depth));
      continue;
    }
    eng::GameObject* go = world.Instantiate(*tpl, &holder->GetTransform());
    // The number is the entry's index in m_Gates, so names have gaps where entries are left out:
    // without gate 1 there are Gate_0 and Gate_2.
    go->SetName(fmt::format("Gate_{}", i));
    auto* gate = SetUpGate(*go, g);
    if (!gate) {
      eng::Log::Error(ToString() + ": the gate template has no cRequirementInteractable");
      // Removed while the holder is still off, so the unusable copy does not wake with the others.
      world.DestroyImmediate(go);
      continue;
    }
    // Fits collider and mesh to the barrier's own width and depth, without the extra metre of the
    // navigation area; the height stays as the template has it.
    auto fit = [&](eng::GameObject* o) {
      if (!o) return;
      if (auto* box = o->GetComponent<eng::BoxCollider>()) box->size = {g.m_Width, box->size.y, g.m_Depth};
      if (auto* mesh = o->GetComponent<eng::MeshRenderer>()) mesh->size = {g.m_Width, mesh->size.y, g.m_Depth};
    };
    fit(gate->m_NavMeshObstacle.Get());
    // The barrier's look may be an object of its own that sinks away when the gate opens.
    if (eng::FeedbackPlayer* opening = gate->m_OnUnlockFeedback.Get()) fit(&opening->GetGameObject());
  }
  // The gates wake here, before the surface is asked to rebuild, so that the new mesh takes them
  // in.
  holder->SetActive(true);
  // The level's surface may have built its mesh before the gates were there.
  if (auto* surface = GetComponent<eng::NavMeshSurface>(); surface && surface->IsCurrent()) surface->BuildNavMesh();
}

void cLevelProps::BuildCars() {
  if (m_Cars.empty()) return;
  const std::shared_ptr<eng::Template> tpl = TemplateOr(m_CarTemplate, kCarTemplate);
  if (!tpl) return;
  eng::World& world = GetGameObject().GetWorld();
  eng::GameObject* holder = world.CreateGameObject("Cars", &GetTransform());
  holder->SetActive(false);
  for (size_t i = 0; i < m_Cars.size(); ++i) {
    const sCar& c = m_Cars[i];
    // A path of one point has no segments and length 0, on which the follower would never move.
    if (c.m_Path.size() < 2) {
      eng::Log::Error(fmt::format("{}: car {} has a path of {} points (at least 2); it is left out", ToString(), i,
                                  c.m_Path.size()));
      continue;
    }
    eng::GameObject* pathObject = world.CreateGameObject(fmt::format("CarPath_{}", i), &holder->GetTransform());
    auto* path = pathObject->AddComponent<cSplinePath>();
    path->SetPoints(c.m_Path, c.m_Closed);
    eng::GameObject* go = world.Instantiate(*tpl, &holder->GetTransform());
    go->SetName(fmt::format("Car_{}", i));
    auto* follower = go->GetComponent<cSplineController>();
    if (!follower || !go->GetComponent<cCar>()) {
      eng::Log::Error(ToString() + ": the car template needs a cSplineController and a cCar");
      world.DestroyImmediate(go);
      continue;
    }
    follower->m_Path = path;
    // Must come before the holder is switched on, because cCar takes this value as its starting
    // speed in Awake. A negative speed becomes 0.
    follower->SetSpeed(c.m_Speed);
    follower->m_Distance = c.m_StartDistance;
    // Uses the path and distance set just above, so the car already stands on its path when it
    // wakes.
    follower->Place();
    std::vector<eng::MeshRenderer*> bodies;
    go->GetComponentsInChildren(bodies, true);
    // Only renderers on objects named "Body" take the car's colour; other parts keep the
    // template's, so that name in the template matters.
    for (eng::MeshRenderer* r : bodies)
      if (r->GetGameObject().Name() == "Body") r->colour = c.m_Colour;
  }
  holder->SetActive(true);
}
