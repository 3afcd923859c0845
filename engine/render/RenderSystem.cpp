/*
 * Gathers enabled cameras and mesh renderers into a draw list each frame and hands them to
 * whichever renderer is in use. Listeners subscribe to this object's events, which forward the
 * renderer's own, so a replaced renderer must be hooked again. The newest system is the current
 * one, and each remembers its predecessor.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderContext.h"

namespace eng {

namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }

RenderSystem::RenderSystem(RenderContext* context) : m_previous(g_current) {
  g_current = this;
  UseContext(context);
}

RenderSystem::~RenderSystem() {
  // With A made before B, destroying B makes A current again.
  if (g_current == this) g_current = m_previous;
}

void RenderSystem::UseContext(RenderContext* context) {
  // Copied before the old renderer is destroyed, so its settings carry over to the new one.
  RenderSettings keep = m_renderer ? m_renderer->settings : RenderSettings{};
  m_context = context;
  m_renderer = CreateRenderer(context);
  m_renderer->settings = keep;
  HookRenderer();
  Log::Info("RenderSystem: drawing with " + m_renderer->Describe());
}

void RenderSystem::HookRenderer() {
  m_renderer->onBeginCamera.Subscribe([this](Camera& c) { onBeginCamera.Raise(c); });
  m_renderer->onEndCamera.Subscribe([this](Camera& c) { onEndCamera.Raise(c); });
  m_renderer->onBeginFrame.Subscribe([this](std::span<Camera* const> cams) { onBeginFrame.Raise(cams); });
}

void RenderSystem::Collect() {
  m_list.Clear();
  m_cameras.clear();
  // GetCamera() syncs each camera, so onCollect subscribers already see this frame's poses. The
  // pointers refer into the components, which own the cameras.
  for (CameraComponent* c : CameraComponent::All()) m_cameras.push_back(&c->GetCamera());
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->mesh || !r->material) continue;
    const GameObject& go = r->GetGameObject();
    m_list.Draw(*r->mesh, *r->material, r->GetTransform().LocalToWorldMatrix(), uint32_t(go.Layer()), r->Block());
  }
  onCollect.Raise(m_list);
}

void RenderSystem::RenderNow() {
  Collect();
  const LightSettings* light = LightSettings::Active();
  // Read after Collect(), so a fog colour changed by an onCollect subscriber applies to this same
  // frame.
  m_renderer->settings = light ? light->settings : LightSettings::Fallback();
  if (auto* null = dynamic_cast<NullRenderer*>(m_renderer.get())) null->ClearRecord();
  m_renderer->RenderFrame(m_list, m_cameras);
  // Counted before the event, so handlers see a total that includes this frame.
  ++m_frames;
  onFrameRendered.Raise();
}

void RenderSystem::PostLateUpdate() {
  if (renderEveryFrame) RenderNow();
}

}  // namespace eng
