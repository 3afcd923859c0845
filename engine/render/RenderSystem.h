#pragma once
// RenderSystem: the world system that owns the renderer and draws each frame.
//
// In PostLateUpdate (after every LateUpdate, so cameras and characters are where
// the frame leaves them) it:
//   1. brings every enabled CameraComponent up to date with its transform,
//   2. fills one DrawList: every enabled MeshRenderer, then onCollect (code that
//      draws without components: instanced crowds, the island, effects),
//   3. applies the active LightSettings and renders through the cameras,
//   4. raises onFrameRendered (the frame-end event).
//
// Without a RenderContext it draws with the NullRenderer: headless runs keep
// every rendering component working and never touch SDL video or GL.
//
//   eng::RenderSystem render;                 // null back-end
//   world.AddSystem(&render);
//   render.UseContext(ctx.get());             // later: draw with GL into ctx

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class RenderContext;
class CameraComponent;

class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(RenderContext* context = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The most recently made system still alive, or null.
  static RenderSystem* Current();

  // Replaces the renderer: GL with `context` (which must outlive this system or
  // the next call), null without. GPU copies of meshes are remade on first use.
  void UseContext(RenderContext* context);
  RenderContext* Context() const { return m_context; }

  Renderer& GetRenderer() { return *m_renderer; }
  // "null" or "gl": which back-end draws (the headless summary reports it).
  std::string BackendName() const { return m_context ? "gl" : "null"; }
  bool IsNull() const { return m_context == nullptr; }

  // Collect and render one frame now (PostLateUpdate does this every frame).
  void RenderNow();
  // When false, PostLateUpdate does nothing (tests that only collect).
  bool renderEveryFrame = true;

  // The draw list of the frame being built or last drawn.
  const DrawList& List() const { return m_list; }
  // The cameras of the last frame, in list order.
  const std::vector<Camera*>& Cameras() const { return m_cameras; }

  // Raised while the frame's list is filled, after the mesh renderers.
  Event<DrawList&> onCollect;
  // Raised after every camera of the frame has rendered.
  Event<> onFrameRendered;
  // Before and after each camera renders (the renderer's own events, re-raised so
  // subscribers survive a change of back-end).
  Event<Camera&> onBeginCamera;
  Event<Camera&> onEndCamera;
  // Before any camera of a frame renders, with the cameras about to render (the
  // refraction passes draw extra cameras through GetRenderer().RenderCamera here).
  Event<std::span<Camera* const>> onBeginFrame;

  // Frames rendered so far.
  int64_t FrameCount() const { return m_frames; }

  void PostLateUpdate() override;

 private:
  void Collect();
  void HookRenderer();

  RenderContext* m_context = nullptr;
  std::unique_ptr<Renderer> m_renderer;
  DrawList m_list;
  std::vector<Camera*> m_cameras;
  int64_t m_frames = 0;
  RenderSystem* m_previous = nullptr;
};

}  // namespace eng
