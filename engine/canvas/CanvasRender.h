#pragma once
// CanvasRender: draws the canvases' CPU draw data through the renderer, on top
// of the 3D frame.
//
// Every enabled root canvas of the current world is drawn (a canvas below
// another is part of it): camera-mode and world-space canvases first, then
// overlays, each group in increasing sort order. A canvas's batches keep their
// order; they are drawn with the "UI" shader (vertex colour x texture, straight
// alpha blending, no depth, no culling) through an overlay camera that clears
// nothing. Consecutive batches with the same scissor share one camera pass,
// whose opaque-pass scissor is that rectangle, so RectMask clipping costs one
// pass per clipped run, not per batch.
//
// Textures: id 0 white, id 1 the glyph atlas (re-uploaded when its version
// changes), an id bound to a texture made at run time (BindTexture: a captured
// picture), other ids the image files CanvasTextures::Path names (an unreadable
// file is logged once and drawn white). A path starting with "runtime:" names
// no file: until something is bound to it, it draws white.
//
//   eng::CanvasRender ui;
//   ui.Attach(renderSystem);      // draws after every frame the system renders
//   ...or, by hand after the 3D frame:  ui.Render(renderer);
//
// Canvas::ScreenSize() should equal the renderer's target size (the app sets it
// on start and on every resize); the overlay projection maps that size onto the
// target.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <vector>

#include "engine/canvas/CanvasDraw.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Canvas;
class Renderer;
class RenderSystem;
class RenderTarget;
class Texture;

class CanvasRender {
 public:
  CanvasRender();
  ~CanvasRender();
  CanvasRender(const CanvasRender&) = delete;
  CanvasRender& operator=(const CanvasRender&) = delete;

  // Draws after every frame `system` renders (its onFrameRendered), until
  // Detach or destruction. The system must outlive the attachment.
  void Attach(RenderSystem& system);
  void Detach();

  // Draws every canvas of the current world now, over what the target holds
  // (null: the screen).
  void Render(Renderer& renderer, const std::shared_ptr<RenderTarget>& target = nullptr);
  // Draws one canvas's data now.
  void Draw(Renderer& renderer, const CanvasDrawData& data);

  // Binds a texture made at run time to a texture id (from CanvasTextures::Id of
  // a "runtime:" name); null unbinds it. Shared by every CanvasRender.
  static void BindTexture(CanvasTextureId id, std::shared_ptr<Texture> texture);
  static std::shared_ptr<Texture> BoundTexture(CanvasTextureId id);

  // Off: Render only brings each canvas's layout up to date and builds and draws
  // nothing (a headless run, whose renderer draws nothing, needs no draw data).
  void SetDrawing(bool on) { m_drawing = on; }
  bool Drawing() const { return m_drawing; }

  // The root canvases Render draws, in drawing order.
  static std::vector<Canvas*> CanvasesInDrawOrder();
  // Camera passes issued by the last Render / Draw calls since the last Render.
  int LastPassCount() const { return m_passes; }

 private:
  // One camera pass: consecutive batches sharing a scissor, as meshes.
  struct Run {
    DrawList list;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<PropertyBlock>> blocks;
    glm::mat4 viewProjection{1.0f};
    std::optional<ScissorRect> scissor;
  };
  // A canvas's passes as last built, kept while its draw data and the textures
  // stay as they were, so an unchanged canvas is drawn without copying a vertex.
  struct Retained {
    uint64_t drawVersion = 0;
    uint64_t textures = ~0ull;
    std::vector<Run> runs;
    size_t used = 0;
    bool seen = false;
  };

  const std::shared_ptr<Texture>& TextureFor(CanvasTextureId id);
  void Build(const CanvasDrawData& data, Retained& into);
  void BuildRun(const CanvasDrawData& data, size_t first, size_t last, Run& run);
  void DrawRuns(Renderer& renderer, Retained& retained);
  // Names the state of the textures batches may use: the atlas's version and the
  // runtime bindings.
  static uint64_t TextureState();

  std::shared_ptr<Material> m_material;
  std::shared_ptr<Texture> m_white;
  std::shared_ptr<Texture> m_atlas;
  uint64_t m_atlasVersion = ~0ull;
  std::map<CanvasTextureId, std::shared_ptr<Texture>> m_files;
  std::map<uint64_t, Retained> m_retained;  // by the canvas's instance id, never reused
  Retained m_scratch;  // Draw's
  Camera m_camera;
  bool m_drawing = true;
  RenderSystem* m_system = nullptr;
  EventToken m_token = 0;
  int m_passes = 0;
  // World-space canvases this renderer points at the main camera every frame.
  std::set<const Canvas*> m_worldCanvases;
};

}  // namespace eng
