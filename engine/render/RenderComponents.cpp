/*
 * Connects scene objects to the renderer through three process-wide lists, one per component kind.
 * Components add themselves when enabled and remove themselves when disabled, so each list is in
 * enabling order and holds plain pointers it does not own. Cameras also copy their fields and pose
 * into an engine camera on request, and light lookups fall back to shared settings when no light
 * component is enabled.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

ENG_COMPONENT(MeshRenderer);
ENG_COMPONENT(CameraComponent);
ENG_COMPONENT(LightSettings);

namespace {

// Keeps the order of the remaining items, which Main() and Active() depend on. An item that is not
// in the list leaves it unchanged.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A function-local static is built on first call, so the list exists whenever the first component
// registers.
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
std::vector<CameraComponent*>& Cameras() {
  static std::vector<CameraComponent*> list;
  return list;
}
std::vector<LightSettings*>& Lights() {
  static std::vector<LightSettings*> list;
  return list;
}

}  // namespace

// ------------------------------------------------------------------ MeshRenderer

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

void MeshRenderer::Awake() {
  // A mesh already set by code wins over the primitive. This return also skips the default
  // material, so such code has to supply one too.
  if (primitive.empty() || mesh) return;
  MeshData data;
  if (primitive == "box") data = meshes::Box(size, colour);
  else if (primitive == "sphere") data = meshes::Icosphere(size.x, 1, colour);
  else if (primitive == "cylinder") data = meshes::Cylinder(size.x, size.x, size.y, 10, colour);
  else if (primitive == "quad") data = meshes::Quad(glm::vec2(size.x, size.z), colour);
  else if (primitive == "disc") data = meshes::Disc(size.x, 24, colour, colour);
  else {
    Log::Error("MeshRenderer on " + GetGameObject().Path() + ": unknown primitive \"" + primitive + "\"; nothing is drawn");
    return;
  }
  mesh = std::make_shared<Mesh>(std::move(data), primitive);
  // A material assigned beforehand is kept; only an empty slot gets one made from the shader name.
  if (!material) material = Material::Create(shader, primitive);
}

void MeshRenderer::OnEnable() { Renderers().push_back(this); }
void MeshRenderer::OnDisable() { Erase(Renderers(), this); }

void MeshRenderer::WorldSphere(glm::vec3& centre, float& radius) const {
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  const Bounds& b = mesh ? mesh->LocalBounds() : Bounds{};
  centre = glm::vec3(m * glm::vec4(b.Centre(), 1.0f));
  // The first three columns are the object's axes in world space, so their lengths are its scales.
  // Taking the largest keeps the mesh inside the sphere under uneven scaling: scales 1, 2 and 3
  // turn a radius of 2 into 6.
  const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  radius = b.Radius() * scale;
}

// ------------------------------------------------------------------ CameraComponent

const std::vector<CameraComponent*>& CameraComponent::All() { return Cameras(); }

CameraComponent* CameraComponent::Main() {
  // With several tagged cameras the one enabled earliest is returned; the tag is compared afresh
  // on each call.
  for (CameraComponent* c : Cameras())
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

glm::mat4 CameraComponent::ViewFromPose(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
  // The inverse pose puts a point 5 m ahead at z = +5, and the flip makes that -5, in front of a
  // GL camera that looks along -Z. x is untouched, so right stays right.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

void CameraComponent::Awake() {
  m_camera.name = GetGameObject().Name();
  // Screen questions asked before the first frame (the tall-screen check) see the
  // size the renderer will draw at.
  if (RenderSystem* rs = RenderSystem::Current()) {
    const glm::ivec2 size = rs->GetRenderer().DefaultTargetSize();
    m_camera.SetTargetSize(size.x, size.y);
  }
}

void CameraComponent::OnEnable() { Cameras().push_back(this); }
void CameraComponent::OnDisable() { Erase(Cameras(), this); }

void CameraComponent::Sync() {
  const Transform& t = GetTransform();
  const glm::vec3 p = t.Position();
  const glm::quat q = t.Rotation();
  m_camera.enabled = true;
  // The engine camera looks along its -Z: turning the pose half a turn about up
  // keeps Forward() and Up() true for code that asks the camera directly.
  m_camera.position = p;
  // Turning -Z half a turn about up gives the transform's +Z. The turn also reverses x, so the
  // view matrix below is built from the unturned pose instead of this rotation.
  m_camera.rotation = q * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  m_camera.SetWorldToCamera(ViewFromPose(p, q));
  m_camera.fieldOfView = fieldOfView;
  m_camera.orthographic = orthographic;
  m_camera.orthographicSize = orthographicSize;
  m_camera.nearClip = nearClip;
  m_camera.farClip = farClip;
  m_camera.clearColour = clearColour;
  m_camera.clearFlags = clearFlags;
  m_camera.cullingMask = cullingMask;
  m_camera.depth = depth;
  m_camera.viewport = viewport;
}

// Syncs on each call, so a direct edit to one of the copied camera fields lasts only until the
// next call; lasting changes belong on the component.
Camera& CameraComponent::GetCamera() {
  Sync();
  return m_camera;
}

// ------------------------------------------------------------------ LightSettings

RenderSettings& LightSettings::Fallback() {
  static RenderSettings settings;
  return settings;
}

// If A and then B are enabled, B is active; disabling B brings A back.
LightSettings* LightSettings::Active() { return Lights().empty() ? nullptr : Lights().back(); }

glm::vec4 LightSettings::FogColour() {
  const LightSettings* l = Active();
  return l ? l->settings.fogColour : Fallback().fogColour;
}

void LightSettings::SetFogColour(const glm::vec4& colour) {
  // The colour is written into whichever settings are active now, so it stays with that component
  // and does not carry over when another becomes active.
  if (LightSettings* l = Active()) l->settings.fogColour = colour;
  else Fallback().fogColour = colour;
}

void LightSettings::OnEnable() { Lights().push_back(this); }
void LightSettings::OnDisable() { Erase(Lights(), this); }

}  // namespace eng
