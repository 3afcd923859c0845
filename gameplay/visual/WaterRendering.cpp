/*
 * Renders the scene below the water plane into colour and depth textures before a frame's cameras
 * draw, then publishes the textures and their matrix through eng::WaterGlobals. Both components
 * subscribe to the render system's frame-begin event while enabled, pick a source camera, and
 * build a squashed view and a clipped projection from it. The globals are withdrawn during the
 * refraction's own rendering and published again after it. WaterRendering shares one static camera
 * and one re-entry flag between instances, while RefractionRenderer uses the cameras and flag of
 * its own object.
 */
#include "gameplay/visual/WaterRendering.h"

#include <algorithm>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraUtils.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "foundation/Main.h"
#include "gameplay/camera/CameraManager.h"

ENG_COMPONENT(WaterRendering);
ENG_COMPONENT(RefractionRenderer);

namespace {

bool RefractionAllowed() { return eng::QualitySettings::Current().waterRefraction; }

// Clip plane: through the surface (lowered by offset), facing down, so the
// oblique near plane keeps only what lies below the water.
glm::mat4 RefractionProjection(const eng::Camera& source, const eng::Camera& view, float planeY, float offset) {
  const glm::vec4 plane = eng::CameraUtils::CameraSpacePlane(view, {0.0f, planeY, 0.0f}, {0, -1, 0}, 1.0f, offset);
  return eng::ObliqueProjection(source.Projection(), plane);
}

}  // namespace

eng::Camera* RefractionSourceCamera() {
  // The rig's camera counts only while active and enabled; otherwise the engine's main camera
  // takes over, so a switched-off rig camera does not by itself stop the refraction.
  if (cCameraManager* rig = Main::CameraManager.Get())
    if (eng::CameraComponent* c = rig->m_MainCamera.Get(); c && c->IsActiveAndEnabled()) return &c->GetCamera();
  if (eng::CameraComponent* c = eng::CameraComponent::Main()) return &c->GetCamera();
  return nullptr;
}

// ------------------------------------------------------------------ WaterRendering

eng::Camera* WaterRendering::RefractionCamera() { return s_RefractionCamera.get(); }

float WaterRendering::PlaneHeight() const {
  const eng::Transform& t = GetTransform();
  // SurfaceHeight is scaled but not rotated: an object at y 2 with a y scale of 2 and
  // SurfaceHeight 0.5 gives 3. A tilted object still has a level water plane.
  return t.Position().y + SurfaceHeight * t.LossyScale().y;
}

void WaterRendering::OnEnable() {
  m_System = eng::RenderSystem::Current();
  if (m_System)
    m_Token = m_System->onBeginFrame.Subscribe([this](std::span<eng::Camera* const> cams) { OnBeginFrame(cams); });
}

void WaterRendering::OnDisable() {
  // The stored pointer is only compared until it proves to be the current system, so one that has
  // gone is not dereferenced here.
  if (m_System && m_System == eng::RenderSystem::Current()) m_System->onBeginFrame.Unsubscribe(m_Token);
  m_System = nullptr;
  // The camera is shared, so this drops it for other instances as well; DrawRefraction makes a new
  // one when next called.
  if (s_RefractionCamera) s_RefractionCamera->target.reset();
  DestroyTextures();
  s_RefractionCamera.reset();
  eng::WaterGlobals::Withdraw();
}

void WaterRendering::DestroyTextures() {
  m_Target.reset();
  _refractionRenderTex.reset();
  _refractionDepthTex.reset();
  _OldTexSize = 0;
}

void WaterRendering::OnBeginFrame(std::span<eng::Camera* const> cameras) {
  // The flag is static, so a frame begun inside one instance's refraction is ignored by the others
  // too.
  if (!IsActiveAndEnabled() || _insideRendering || !m_System) return;
  // A frame drawn for the refraction camera alone is the refraction's own.
  if (cameras.size() == 1 && cameras[0] == s_RefractionCamera.get()) return;
  if (!RefractionAllowed()) {
    // Withdrawn so the shader does not keep using images from an earlier frame.
    eng::WaterGlobals::Withdraw();
    return;
  }
  eng::Camera* source = RefractionSourceCamera();
  if (!source) {
    eng::WaterGlobals::Withdraw();
    return;
  }
  _insideRendering = true;
  // This comes first because it sets up the shared camera rendered below. It also publishes the
  // globals, which is why the withdrawal must follow it.
  DrawRefraction(*source);
  // The sea must not sample the image it is being drawn into.
  eng::WaterGlobals::Withdraw();
  m_System->GetRenderer().RenderCamera(m_System->List(), *s_RefractionCamera);
  eng::WaterGlobals::Publish(_refractionRenderTex, _refractionDepthTex, m_VPMatrix);
  _insideRendering = false;
}

void WaterRendering::DrawRefraction(eng::Camera& c) {
  const int size = std::clamp(TexSize, 16, 4096);
  // _OldTexSize holds the clamped size, so a TexSize of 5000 gives 4096 once and does not rebuild
  // the textures each frame.
  if (!_refractionRenderTex || size != _OldTexSize) {
    DestroyTextures();
    _refractionRenderTex = eng::Texture::CreateTarget(size, size, eng::TextureFormat::RGBA8,
                                                      "__RefRenderTexture" + std::to_string(InstanceId()));
    _refractionDepthTex = eng::Texture::CreateTarget(size, size, eng::TextureFormat::Depth24,
                                                     "__RefDepthTexture" + std::to_string(_refractionRenderTex->Id()));
    m_Target = eng::RenderTarget::FromTextures(_refractionRenderTex, _refractionDepthTex);
    _OldTexSize = size;
  }
  if (!s_RefractionCamera) {
    s_RefractionCamera = std::make_unique<eng::Camera>();
    s_RefractionCamera->name = "__RefCamera for " + std::to_string(InstanceId());
  }
  eng::Camera& ref = *s_RefractionCamera;
  // Cloned before the lines below, so that their settings override whatever the source camera
  // brought.
  eng::CameraUtils::CloneCameraModes(c, &ref, -1.0f);
  // Where nothing lies below the surface the image stays transparent, and the
  // shader shows plain water there.
  ref.clearFlags = eng::ClearFlags::ColourAndDepth;
  ref.clearColour.a = 0.0f;
  ref.nearClip = c.nearClip;
  ref.position = c.position;
  ref.rotation = c.rotation;
  const float planeY = PlaneHeight();
  // The view goes in before the projection, because RefractionProjection expresses the clip plane
  // in this camera's space.
  ref.SetWorldToCamera(eng::CameraUtils::SquashedView(c, RefractionAngle, planeY));
  ref.SetProjection(RefractionProjection(c, ref, planeY, ClipPlaneOffset));
  ref.cullingMask = Layers;
  ref.target = m_Target;
  ref.enabled = true;
  m_VPMatrix = ref.ViewProjection();
  eng::WaterGlobals::Publish(_refractionRenderTex, _refractionDepthTex, m_VPMatrix);
}

// ------------------------------------------------------------------ RefractionRenderer

void RefractionRenderer::Awake() {
  const int size = std::clamp(TexSize, 16, 4096);
  auto* own = GetGameObject().GetComponent<eng::CameraComponent>();
  eng::Transform& t = GetTransform();
  eng::CameraComponent* child =
      t.ChildCount() > 0 ? t.GetChild(0)->GetGameObject().GetComponent<eng::CameraComponent>() : nullptr;
  // On this path m_Camera stays null, and OnBeginFrame then returns at once.
  if (!own || !child) {
    eng::Log::Error(ToString() + ": needs a camera on its object and on its first child; no refraction is drawn");
    return;
  }
  // The two cameras render only through this component, never in the frame.
  m_Camera = &own->GetCamera();
  m_DepthCamera = &child->GetCamera();
  own->SetEnabled(false);
  child->SetEnabled(false);
  // A target the camera already has is kept with its own size; TexSize applies only to those made
  // here.
  if (!m_Camera->target) m_Camera->target = eng::RenderTarget::Create(size, size, true, false, "refraction colour");
  if (!m_DepthCamera->target)
    m_DepthCamera->target = eng::RenderTarget::Create(size, size, false, true, "refraction depth");
  m_RenderTex = m_Camera->target;
  m_DepthRenderTex = m_DepthCamera->target;
}

void RefractionRenderer::OnEnable() {
  m_System = eng::RenderSystem::Current();
  if (m_System)
    m_Token = m_System->onBeginFrame.Subscribe([this](std::span<eng::Camera* const> cams) { OnBeginFrame(cams); });
}

void RefractionRenderer::OnDisable() {
  if (m_System && m_System == eng::RenderSystem::Current()) m_System->onBeginFrame.Unsubscribe(m_Token);
  m_System = nullptr;
}

void RefractionRenderer::OnBeginFrame(std::span<eng::Camera* const> cameras) {
  if (!IsActiveAndEnabled() || m_Inside || !m_Camera || cameras.empty()) return;
  eng::Camera* source = nullptr;
  // A lone camera is followed directly, whether or not it is the main one, unless it is one of
  // this component's two, whose render must not start another. With several cameras the main one
  // is followed.
  if (cameras.size() == 1) {
    if (cameras[0] == m_Camera || cameras[0] == m_DepthCamera) return;
    source = cameras[0];
  } else {
    source = RefractionSourceCamera();
  }
  if (!source) return;
  if (!RefractionAllowed()) {
    eng::WaterGlobals::Withdraw();
    return;
  }
  eng::CameraUtils::CloneCameraModes(*source, m_Camera, -2.0f);
  eng::CameraUtils::CloneCameraModes(*source, m_DepthCamera, -1.0f);
  m_Camera->clearColour.a = 0.0f;
  // The water plane is fixed at world height 0 here, unlike the PlaneHeight used by
  // WaterRendering.
  const glm::mat4 view = eng::CameraUtils::SquashedView(*source, RefractionAngle, 0.0f);
  m_Camera->SetWorldToCamera(view);
  m_DepthCamera->SetWorldToCamera(view);
  // Worked out only after m_Camera has its view. The depth camera has the same view, so one
  // projection serves both and colour and depth show the same points.
  const glm::mat4 projection = RefractionProjection(*source, *m_Camera, 0.0f, ClipPlaneOffset);
  m_Camera->SetProjection(projection);
  m_DepthCamera->SetProjection(projection);
  m_Camera->position = m_DepthCamera->position = source->position;
  m_Camera->rotation = m_DepthCamera->rotation = source->rotation;
  // The engine camera looks along its -Z, the object along +Z: undo the half turn.
  GetTransform().SetPositionAndRotation(source->position,
                                        source->rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  // The same definition WaterRendering publishes: world to the images' clip space.
  m_VPMatrix = projection * view;
  if (m_System) {
    m_Inside = true;
    eng::WaterGlobals::Withdraw();
    m_System->GetRenderer().RenderCamera(m_System->List(), *m_Camera);
    m_System->GetRenderer().RenderCamera(m_System->List(), *m_DepthCamera);
    m_Inside = false;
  }
  eng::WaterGlobals::Publish(m_RenderTex->ColourTexture(), m_DepthRenderTex->DepthTexture(), m_VPMatrix);
}
