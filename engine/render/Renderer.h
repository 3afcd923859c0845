#pragma once
// Renderer: draws a frame's DrawList through each camera.
//
// Section index
//   RenderSettings  light, ambient, fog: the scene-wide look
//   BuildCameraQueue  culling and sorting, pure CPU (tested without a GPU)
//   Renderer        the front-end every back-end shares; frame and camera events
//   NullRenderer    records what would be drawn; no GL, no SDL
//   CreateRenderer  GL when given a context, null otherwise
//
// Per camera: layer mask and frustum culling, then the opaque pass (render queue
// < Transparent) front to back inside the camera's scissor band, then the
// transparent pass back to front. Sprites, trails, particles and lines are built
// into camera-facing batches per camera and join the transparent pass (or the
// opaque one, by their material's queue).

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class RenderContext;

struct RenderSettings {
  glm::vec3 lightDirection{-0.35f, -0.8f, -0.45f};  // the way the light travels (normalised when used)
  glm::vec3 lightColour{0.76f, 0.69f, 0.58f};       // warm sun
  glm::vec3 ambientSky{0.42f, 0.47f, 0.55f};        // ambient on faces looking up
  glm::vec3 ambientGround{0.30f, 0.27f, 0.27f};     // ambient on faces looking down
  bool fog = true;
  glm::vec4 fogColour{0.62f, 0.86f, 0.95f, 1.0f};   // a = strength
  float fogStart = 30.0f;  // [Unit: m] distance from the camera
  float fogEnd = 120.0f;   // [Unit: m]
  // The run-time debug display: while it is allowed, F3 in a window switches its
  // view (every mesh drawn as lines) on and off. The game switches it off.
  bool runtimeDebugDisplay = true;
  bool wireframe = false;
  bool WireframeShown() const { return runtimeDebugDisplay && wireframe; }
};

struct QueuedDraw {
  const DrawItem* item = nullptr;
  float depth = 0.0f;  // view-space distance of the bounding sphere's centre [Unit: m]
  int queue = 0;
};

struct CameraQueue {
  std::vector<QueuedDraw> opaque;       // queue < Transparent: by queue, then near to far
  std::vector<QueuedDraw> transparent;  // by queue, then far to near
  int culled = 0;
};

// Culls `items` for the camera (layer mask, frustum) and sorts them. Ties keep
// submission order, so the result is the same on every run.
void BuildCameraQueue(std::span<const DrawItem> items, const Camera& camera, CameraQueue& out);

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int instances = 0;   // drawn instances of instanced draws
  int64_t triangles = 0;
  int culled = 0;
  void Reset() { *this = RenderStats{}; }
};

class Renderer {
 public:
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderSettings settings;

  // Renders every enabled camera in increasing `depth` (ties: list order).
  // Sets the "_Time" global from the frame clock, raises onBeginFrame first (its
  // handlers may render extra cameras through RenderCamera) and onEndFrame last.
  void RenderFrame(const DrawList& list, std::span<Camera* const> cameras);
  // Renders one camera, raising onBeginCamera and onEndCamera around it.
  void RenderCamera(const DrawList& list, Camera& camera);

  Event<std::span<Camera* const>> onBeginFrame;
  Event<Camera&> onBeginCamera;
  Event<Camera&> onEndCamera;
  Event<> onEndFrame;

  // What a camera drew into `target` (null: the context's framebuffer), RGBA8,
  // first row at the top. The null back-end returns the last clear colour.
  virtual Image ReadPixels(const RenderTarget* target = nullptr) = 0;
  // The size cameras without a target draw at.
  virtual glm::ivec2 DefaultTargetSize() const = 0;
  // For logs and the developer tools ("OpenGL llvmpipe", "null").
  virtual std::string Describe() const = 0;
  // Builds the shader's GPU program now rather than at its first draw (a
  // loading screen warms the game's shaders so play does not stall on them).
  // The null back-end has nothing to build.
  virtual void WarmUp(const Shader& /*shader*/) {}

  // Counts of the last RenderFrame (or of RenderCamera calls since it).
  const RenderStats& Stats() const { return m_stats; }

 protected:
  Renderer();

  // Back-end hooks, called in this order for each camera.
  virtual void BeginCamera(const Camera& camera) = 0;  // bind target, viewport, clear
  // scissor: the opaque band, or null.
  virtual void DrawPass(const Camera& camera, std::span<const QueuedDraw> draws, const DrawList& list,
                        const RectInt* scissor) = 0;
  virtual void EndCamera(const Camera& camera) = 0;

  RenderStats m_stats;

 private:
  void BuildCameraBatches(const DrawList& list, const Camera& camera);

  CameraQueue m_queue;
  std::vector<DrawItem> m_camItems;  // list items plus this camera's batches
  std::vector<std::unique_ptr<Mesh>> m_batchMeshes;
  std::shared_ptr<Material> m_lineMaterial;
  int m_depth = 0;
};

// Records passes and draws; renders nothing. Headless runs and tests use it.
class NullRenderer final : public Renderer {
 public:
  struct Pass {
    std::string camera;
    const RenderTarget* target;
    ClearFlags clear;
    glm::vec4 clearColour;
  };
  struct Draw {
    std::string camera;
    const Mesh* mesh;
    const Material* material;
    const PropertyBlock* block;
    glm::mat4 transform;
    uint32_t layer;
    uint32_t instanceCount;  // 0 for a single draw
    int queue;
    float depth;
    bool scissored;
    size_t vertices;  // of the mesh at draw time (batches change every camera)
  };

  explicit NullRenderer(glm::ivec2 size = {1080, 1920}) : m_size(size) {}

  Image ReadPixels(const RenderTarget* target = nullptr) override;
  glm::ivec2 DefaultTargetSize() const override { return m_size; }
  void SetDefaultTargetSize(glm::ivec2 size) { m_size = size; }
  std::string Describe() const override { return "null"; }

  const std::vector<Pass>& Passes() const { return m_passes; }
  const std::vector<Draw>& Draws() const { return m_draws; }
  // Forgets what was recorded (call per frame when only the last frame matters).
  void ClearRecord() {
    m_passes.clear();
    m_draws.clear();
  }

 protected:
  void BeginCamera(const Camera& camera) override;
  void DrawPass(const Camera& camera, std::span<const QueuedDraw> draws, const DrawList& list,
                const RectInt* scissor) override;
  void EndCamera(const Camera&) override {}

 private:
  glm::ivec2 m_size;
  std::vector<Pass> m_passes;
  std::vector<Draw> m_draws;
};

// A GL renderer drawing with `context` (which must outlive it), or a
// NullRenderer when context is null.
std::unique_ptr<Renderer> CreateRenderer(RenderContext* context);

}  // namespace eng
