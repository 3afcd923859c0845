/*
 * Turns the draw data of the root canvases into renderer camera passes on top of the finished
 * frame. Render takes the canvases in drawing order and compares each one's draw data and texture
 * state with what was kept from its last build. Only on a difference does Build cut the batches
 * into runs and BuildRun copy them into meshes; DrawRuns then submits the kept runs. Bound
 * textures and their counter are shared by every instance, while file textures, the atlas texture
 * and kept runs belong to one instance.
 */
#include "engine/canvas/CanvasRender.h"

#include <cstring>
#include <string_view>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/RenderComponents.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// The attributes, u_ViewProj and i_Model are used without being declared here, so this text is not
// a whole shader by itself and these names must stay as they are.
const char* kUiVertex = R"(
out vec4 v_Colour;
out vec2 v_UV;
void main() {
  v_Colour = a_Colour;
  v_UV = a_UV0;
  gl_Position = u_ViewProj * i_Model * vec4(a_Position, 1.0);
}
)";

const char* kUiFragment = R"(
uniform sampler2D _MainTex;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() { o_Colour = texture(_MainTex, v_UV) * v_Colour; }
)";

// Built on the first call and then shared, so every CanvasRender's material uses the same shader
// object.
std::shared_ptr<Shader> UiShader() {
  static const std::shared_ptr<Shader> shader = [] {
    ShaderState state;
    state.blend = BlendMode::Alpha;
    state.cull = CullMode::None;
    state.depthTest = false;
    state.depthWrite = false;
    // Drawn in the opaque pass: it is the one that takes the camera's scissor,
    // and its sort keeps submission order among equal depths.
    state.renderQueue = RenderQueue::Geometry;
    return Shader::Create("UI", kUiVertex, kUiFragment, state);
  }();
  return shader;
}

// Held in a function so that the map is constructed on first use, whatever order other files'
// statics are initialised in.
std::map<CanvasTextureId, std::shared_ptr<Texture>>& BoundTextures() {
  static std::map<CanvasTextureId, std::shared_ptr<Texture>> bound;
  return bound;
}

constexpr std::string_view kRuntimePrefix = "runtime:";

// Grows with every BindTexture, so kept batches pick up a new picture.
uint64_t g_bindings = 0;

// The walk starts at the parent, so a canvas never counts as above itself. An ancestor whose
// Canvas is switched off does not count either: the nested canvas is then drawn as a root of its
// own.
bool HasCanvasAbove(const Canvas& canvas) {
  for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
    if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return true;
  return false;
}

}  // namespace

CanvasRender::CanvasRender() {
  m_material = std::make_shared<Material>(UiShader(), "UI");
  m_white = Texture::FromImage(Image(1, 1, 0xffffffffu), "ui white");
  m_camera.name = "UI";
  m_camera.clearFlags = ClearFlags::Nothing;
  // The view stays identity because each run's projection already holds the canvas's whole
  // world-to-clip matrix.
  m_camera.SetWorldToCamera(glm::mat4(1.0f));
}

CanvasRender::~CanvasRender() { Detach(); }

void CanvasRender::Attach(RenderSystem& system) {
  // Drops an earlier subscription first; otherwise attaching twice would draw the canvases twice
  // per frame.
  Detach();
  m_system = &system;
  m_token = system.onFrameRendered.Subscribe([this] {
    if (m_system) Render(m_system->GetRenderer());
  });
}

void CanvasRender::Detach() {
  // A zero token means nothing is subscribed. The callback captures `this`, so it has to be
  // removed before this object goes away.
  if (m_system && m_token) m_system->onFrameRendered.Unsubscribe(m_token);
  m_system = nullptr;
  m_token = 0;
}

std::vector<Canvas*> CanvasRender::CanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::All())
    if (c && c->Alive() && c->IsActiveAndEnabled() && !HasCanvasAbove(*c)) out.push_back(c);
  // Canvases that compare equal keep their order from Canvas::All(). A camera canvas with sort
  // order 5 still comes before an overlay with sort order 1.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->EventCamera() == nullptr, bo = b->EventCamera() == nullptr;
    if (ao != bo) return !ao;  // camera canvases first, overlays on top
    return a->SortOrder() < b->SortOrder();
  });
  return out;
}

void CanvasRender::BindTexture(CanvasTextureId id, std::shared_ptr<Texture> texture) {
  // Counted for unbinding too, since kept property blocks go on holding the earlier texture until
  // their canvas is rebuilt.
  ++g_bindings;
  if (texture) BoundTextures()[id] = std::move(texture);
  else BoundTextures().erase(id);
}

std::shared_ptr<Texture> CanvasRender::BoundTexture(CanvasTextureId id) {
  auto it = BoundTextures().find(id);
  return it == BoundTextures().end() ? nullptr : it->second;
}

void CanvasRender::Render(Renderer& renderer, const std::shared_ptr<RenderTarget>& target) {
  m_camera.target = target;
  m_passes = 0;
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  std::set<const Canvas*> worldCanvases;
  for (auto& [canvas, retained] : m_retained) retained.seen = false;
  for (Canvas* canvas : canvases) {
    // A world-space canvas nobody gave a camera is seen through the main camera,
    // like the rest of the world; it follows that camera frame by frame.
    if (canvas->Mode() == RenderMode::WorldSpace && (!canvas->EventCamera() || m_worldCanvases.count(canvas))) {
      if (CameraComponent* main = CameraComponent::Main()) {
        Camera& cam = main->GetCamera();
        canvas->SetCamera(CanvasCamera::From(cam.ViewProjection(), glm::inverse(cam.WorldToCamera()),
                                             {cam.PixelWidth(), cam.PixelHeight()}));
        // Remembered for the next frame: by then EventCamera() is no longer null, and only this
        // set tells a camera copied in here from one somebody else gave the canvas.
        worldCanvases.insert(canvas);
      }
    }
    // Skipping the rest leaves `seen` false, so runs kept from when drawing was on are freed
    // below.
    if (!m_drawing) {
      canvas->Refresh();
      continue;
    }
    const CanvasDrawData& data = canvas->DrawData();
    Retained& retained = m_retained[canvas->InstanceId()];
    retained.seen = true;
    // Read after DrawData(), so an atlas change made during that call is already counted.
    const uint64_t textures = TextureState();
    if (retained.drawVersion != canvas->DrawDataVersion() || retained.textures != textures) {
      Build(data, retained);
      retained.drawVersion = canvas->DrawDataVersion();
      retained.textures = textures;
    }
    DrawRuns(renderer, retained);
  }
  // A canvas not drawn this frame is built afresh if it comes back.
  std::erase_if(m_retained, [](const auto& entry) { return !entry.second.seen; });
  m_worldCanvases = std::move(worldCanvases);
  // Lets go of the shared target, so this camera does not keep it alive between frames.
  m_camera.target.reset();
}

uint64_t CanvasRender::TextureState() {
  // The atlas version takes the low 40 bits and the binding count the bits above: version 7 with 2
  // bindings gives 7 + 2 * 2^40. A change in either one changes the sum.
  return CanvasTextures::AtlasVersion() + (g_bindings << 40);
}

// Returns a reference into a member or a map node. Map nodes do not move when others are added,
// but unbinding an id destroys its node, so the result is for immediate use.
const std::shared_ptr<Texture>& CanvasRender::TextureFor(CanvasTextureId id) {
  if (id == kWhiteTexture) return m_white;
  if (id == kGlyphAtlasTexture) {
    const uint64_t version = CanvasTextures::AtlasVersion();
    const int size = CanvasTextures::AtlasSize();
    const auto& pixels = CanvasTextures::AtlasPixels();
    // Covers the time before the first glyph, when the pixel array is empty.
    if (size <= 0 || pixels.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) return m_white;
    if (!m_atlas || version != m_atlasVersion) {
      // The atlas keeps coverage only, v = 0 in its first row; images keep their top row
      // first. The texture's own pixels are rewritten in place: white, the coverage in alpha.
      if (!m_atlas) m_atlas = Texture::FromImage(Image(size, size, 0xffffff00u), "ui glyph atlas");
      Image& img = m_atlas->EditPixels();
      if (img.width != size || img.height != size) img = Image(size, size, 0xffffff00u);
      for (int y = 0; y < size; ++y) {
        // Flips the rows: with size 4, image row 0 is read from atlas row 3 and image row 3 from
        // atlas row 0.
        const uint8_t* from = &pixels[static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size)];
        uint8_t* to = &img.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) * 4];
        // Only byte 3 of each texel, the alpha, is written; the colour bytes keep the white they
        // were filled with.
        for (int x = 0; x < size; ++x) to[static_cast<size_t>(x) * 4 + 3] = from[x];
      }
      m_atlasVersion = version;
    }
    return m_atlas;
  }
  // Looked up before the file cache, so a binding wins over a file already loaded for the same id.
  if (auto bound = BoundTextures().find(id); bound != BoundTextures().end()) return bound->second;
  auto it = m_files.find(id);
  // A null entry records a failed load, which keeps a bad file from being read and logged again
  // every time it is used.
  if (it != m_files.end()) return it->second ? it->second : m_white;
  const std::string& path = CanvasTextures::Path(id);
  // Returns before anything is cached, so a later binding or unbinding needs no clean-up here.
  if (path.rfind(kRuntimePrefix, 0) == 0) return m_white;
  std::shared_ptr<Texture> tex;
  if (!path.empty()) {
    const Image img = ReadPng(Assets::Resolve(path));
    if (!img.Empty()) tex = Texture::FromImage(img, path);
  }
  if (!tex) Log::Error("CanvasRender: texture " + (path.empty() ? std::to_string(id) : path) + " cannot be read; drawn white");
  const std::shared_ptr<Texture>& kept = m_files.emplace(id, std::move(tex)).first->second;
  return kept ? kept : m_white;
}

void CanvasRender::Draw(Renderer& renderer, const CanvasDrawData& data) {
  // Rebuilt on every call without a version check; the scratch runs only save allocating the
  // meshes again.
  Build(data, m_scratch);
  DrawRuns(renderer, m_scratch);
}

void CanvasRender::Build(const CanvasDrawData& data, Retained& into) {
  into.used = 0;
  if (data.batches.empty() || data.vertices.empty()) return;
  size_t first = 0;
  // Runs one step past the last batch to close the final run. Scissors A A B B A give the ranges
  // [0,2), [2,4) and [4,5): three passes, as the two A groups are not adjacent and must not be
  // merged.
  for (size_t i = 1; i <= data.batches.size(); ++i) {
    if (i == data.batches.size() || data.batches[i].scissor != data.batches[first].scissor) {
      if (into.used == into.runs.size()) into.runs.emplace_back();
      Run& run = into.runs[into.used];
      BuildRun(data, first, i, run);
      // A run that produced no draw is not counted, so the next one overwrites its slot.
      if (!run.list.Items().empty()) ++into.used;
      first = i;
    }
  }
}

void CanvasRender::DrawRuns(Renderer& renderer, Retained& retained) {
  // Stops at `used`: the runs beyond it are left over from a larger build and hold old content.
  for (size_t r = 0; r < retained.used; ++r) {
    Run& run = retained.runs[r];
    m_camera.SetProjection(run.viewProjection);
    // Set or reset for every run, because the one camera is shared and would otherwise carry the
    // previous run's rectangle along.
    if (run.scissor) m_camera.scissor = RectInt{run.scissor->x, run.scissor->y, run.scissor->width, run.scissor->height};
    else m_camera.scissor.reset();
    renderer.RenderCamera(run.list, m_camera);
    ++m_passes;
  }
}

void CanvasRender::BuildRun(const CanvasDrawData& data, size_t first, size_t last, Run& run) {
  // Every batch mesh also carries the canvas's two extreme corners (unindexed),
  // so all draws share one bounding sphere: equal depths keep the batches in
  // order, and the sphere is never culled while any of the canvas is seen.
  glm::vec3 lo(1e30f), hi(-1e30f);
  // Taken over the whole canvas, not just this run, so that separate runs get the same corners
  // too.
  for (const UiVertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }

  run.list.Clear();
  size_t used = 0;
  static const PropertyId mainTex = ShaderProperty::ToId("_MainTex");
  for (size_t b = first; b < last; ++b) {
    const UiBatch& batch = data.batches[b];
    if (batch.indexCount == 0) continue;
    // Widened to size_t before adding, so a large firstIndex plus indexCount cannot wrap around in
    // 32 bits; the end is then clamped to the index array.
    const size_t end = std::min<size_t>(size_t(batch.firstIndex) + batch.indexCount, data.indices.size());
    if (batch.firstIndex >= end) continue;
    // A batch is a run of whole graphics, so its vertices are one range.
    uint32_t vMin = ~0u, vMax = 0;
    for (size_t k = batch.firstIndex; k < end; ++k) {
      vMin = std::min(vMin, data.indices[k]);
      vMax = std::max(vMax, data.indices[k]);
    }
    // Checking the largest index is enough to keep all the vertex reads below in range.
    if (vMax >= data.vertices.size()) continue;
    if (used == run.meshes.size()) {
      // Meshes and blocks sit behind unique_ptr, so their addresses hold while these vectors or
      // the list of runs grow; the draw list is handed them by reference and pointer.
      run.meshes.push_back(std::make_unique<Mesh>(MeshData{}, "ui batch"));
      run.meshes.back()->dynamic = true;
      run.blocks.push_back(std::make_unique<PropertyBlock>());
    }
    Mesh& mesh = *run.meshes[used];
    MeshData& d = mesh.EditData();
    d.Clear();
    d.topology = Topology::Triangles;
    // The extra 2 are the corners. Indices from 40 to 47 give 8 + 2 = 10 vertices.
    const size_t count = vMax - vMin + 1 + 2;
    d.positions.reserve(count);
    d.colours.reserve(count);
    d.uv0.reserve(count);
    d.uv1.reserve(count);
    for (uint32_t v = vMin; v <= vMax; ++v) {
      const UiVertex& u = data.vertices[v];
      d.positions.push_back(u.position);
      d.colours.push_back(u.colour);
      d.uv0.push_back(u.uv0);
      d.uv1.push_back(u.uv1);
    }
    for (const glm::vec3& corner : {lo, hi}) {
      d.positions.push_back(corner);
      d.colours.emplace_back(0.0f);
      d.uv0.emplace_back(0.0f);
      d.uv1.emplace_back(0.0f);
    }
    d.indices.reserve(end - batch.firstIndex);
    // Rebased to the copied range: with vMin 40, index 43 becomes 3.
    for (size_t k = batch.firstIndex; k < end; ++k) d.indices.push_back(data.indices[k] - vMin);
    mesh.MarkChanged();
    PropertyBlock& block = *run.blocks[used];
    // The texture is fixed here at build time, which is why Render also has to rebuild when
    // TextureState() changes.
    block.SetTexture(mainTex, TextureFor(batch.texture));
    ++used;
    run.list.Draw(mesh, *m_material, glm::mat4(1.0f), 0, &block);
  }
  run.viewProjection = data.viewProjection;
  run.scissor = data.batches[first].scissor;
}

}  // namespace eng
