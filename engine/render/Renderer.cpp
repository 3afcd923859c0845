/*
 * Turns a frame's draw list into sorted passes for each camera and hands them to a back-end.
 * RenderFrame orders the cameras; RenderCamera adds that camera's generated batches to the list
 * items, culls and sorts the result and calls the back-end hooks. The item list, queue and pooled
 * meshes are members reused from camera to camera, and queued draws point into the item list, so
 * one camera's data lasts only until the next is built.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/render/Texture.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {

// ---------------------------------------------------------------- queue

void BuildCameraQueue(std::span<const DrawItem> items, const Camera& camera, CameraQueue& out) {
  out.opaque.clear();
  out.transparent.clear();
  out.culled = 0;
  const glm::mat4 view = camera.WorldToCamera();
  const Frustum frustum = camera.GetFrustum();
  for (const DrawItem& item : items) {
    if (!item.mesh || !item.material || item.mesh->Data().positions.empty()) continue;
    // Layers wrap at 32 to keep the shift in range: layer 33 tests bit 1. Draws dropped here do
    // not count as culled; that number covers the frustum test alone.
    if (!(camera.cullingMask & (1u << (item.layer & 31u)))) continue;
    if (frustum.TestSphere(item.worldCentre, item.worldRadius) == Containment::Outside) {
      ++out.culled;
      continue;
    }
    QueuedDraw q;
    q.item = &item;
    // The camera looks along negative z in view space, so the sign is flipped: a centre at z = -12
    // gets depth 12, and one behind the camera a negative depth.
    q.depth = -(view * glm::vec4(item.worldCentre, 1.0f)).z;
    q.queue = item.material->renderQueue;
    (q.queue < RenderQueue::Transparent ? out.opaque : out.transparent).push_back(q);
  }
  // Queue outranks depth: a 2000 draw 50 m away goes before a 2450 draw at 5 m. Within a queue
  // near surfaces come first, so the depth test can reject what they hide.
  std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.item->order < b.item->order;
  });
  std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.item->order < b.item->order;
  });
}

// ---------------------------------------------------------------- front-end

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::RenderFrame(const DrawList& list, std::span<Camera* const> cameras) {
  // Reset before onBeginFrame, so cameras rendered by its handlers count in this frame's totals.
  m_stats.Reset();
  static const PropertyId timeId = ShaderProperty::ToId("_Time");
  const float t = float(Time::TimeSinceStart());
  ShaderGlobals::SetVector(timeId, glm::vec4(t / 20.0f, t, t * 2.0f, t * 3.0f));

  onBeginFrame.Raise(cameras);
  // Collected after onBeginFrame, so a handler that switches a camera on or off affects this same
  // frame.
  std::vector<Camera*> order;
  order.reserve(cameras.size());
  for (Camera* c : cameras)
    if (c && c->enabled) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : order) RenderCamera(list, *c);
  onEndFrame.Raise();
}

void Renderer::RenderCamera(const DrawList& list, Camera& camera) {
  // Event handlers may call back into this method. An outer call and four nested ones run; the
  // next is refused, returning before the increment so the counter stays balanced.
  if (m_depth > 4) {
    Log::Error("camera rendering nested too deeply; a camera event handler keeps rendering cameras");
    return;
  }
  ++m_depth;
  const glm::ivec2 size = camera.target ? glm::ivec2(camera.target->Width(), camera.target->Height())
                                        : DefaultTargetSize();
  camera.SetTargetSize(size.x, size.y);
  onBeginCamera.Raise(camera);

  // Built only after onBeginCamera returns, because a handler that renders another camera
  // overwrites m_camItems, m_queue and the batch meshes. For the same reason onEndCamera waits
  // until the statistics have read the queue.
  BuildCameraBatches(list, camera);
  BuildCameraQueue(m_camItems, camera, m_queue);

  BeginCamera(camera);
  RectInt band;
  const RectInt* scissor = nullptr;
  if (camera.scissor) {
    band = *camera.scissor;
    band.width = std::max(band.width, 0);
    band.height = std::max(band.height, 0);
    scissor = &band;
  }
  DrawPass(camera, m_queue.opaque, list, scissor);
  DrawPass(camera, m_queue.transparent, list, nullptr);
  EndCamera(camera);

  ++m_stats.cameras;
  m_stats.culled += m_queue.culled;
  for (const auto* pass : {&m_queue.opaque, &m_queue.transparent}) {
    for (const QueuedDraw& q : *pass) {
      ++m_stats.drawCalls;
      const int64_t per = int64_t(q.item->mesh->Data().IndexCount() / 3);
      const int64_t n = q.item->instanceCount ? q.item->instanceCount : 1;
      m_stats.triangles += per * n;
      m_stats.instances += int(q.item->instanceCount);
    }
  }
  onEndCamera.Raise(camera);
  --m_depth;
}

void Renderer::BuildCameraBatches(const DrawList& list, const Camera& camera) {
  m_camItems.assign(list.Items().begin(), list.Items().end());
  uint32_t order = uint32_t(m_camItems.size());
  size_t used = 0;
  // nextMesh and finish work as a pair: the first opens the pooled mesh at `used`, the second
  // closes it and moves on. Meshes sit behind unique_ptr, so growing the pool leaves the pointers
  // in earlier draw items valid.
  auto nextMesh = [&]() -> MeshData& {
    if (used == m_batchMeshes.size()) {
      m_batchMeshes.push_back(std::make_unique<Mesh>(MeshData{}, "camera batch"));
      m_batchMeshes.back()->dynamic = true;
    }
    MeshData& d = m_batchMeshes[used]->EditData();
    d.Clear();
    d.topology = Topology::Triangles;
    return d;
  };
  auto finish = [&](const Material* material, uint32_t layer) {
    Mesh& mesh = *m_batchMeshes[used++];
    if (mesh.Data().positions.empty()) return;
    mesh.MarkChanged();
    DrawItem d;
    d.mesh = &mesh;
    d.material = material;
    d.layer = layer;
    // The vertices are already in world space, so local bounds serve as world bounds and the item
    // keeps its default transform. The whole batch is culled and sorted as one sphere.
    d.worldCentre = mesh.LocalBounds().Centre();
    d.worldRadius = mesh.LocalBounds().Radius();
    d.order = order++;
    m_camItems.push_back(d);
  };

  // Columns 0 to 2 of the inverse view are the camera's axes in the world and column 3 is its
  // position; normalising removes scale. Column 2 points back towards the viewer, so it doubles as
  // the quads' normal.
  const glm::mat4 camToWorld = glm::inverse(camera.WorldToCamera());
  const glm::vec3 right = glm::normalize(glm::vec3(camToWorld[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(camToWorld[1]));
  const glm::vec3 back = glm::normalize(glm::vec3(camToWorld[2]));
  const glm::vec3 eye = glm::vec3(camToWorld[3]);
  // Camera-facing quads are wound on screen, so a mirrored view (whose front face
  // the back-end swaps) needs them wound the other way round in the mesh.
  const bool mirrored = glm::determinant(glm::mat3(camera.WorldToCamera())) < 0.0f;
  // `rot` is in radians: at a quarter turn the width axis becomes `up` and the height axis
  // `-right`.
  auto quad = [&](MeshData& d, const glm::vec3& p, glm::vec2 size, float rot, const glm::vec4& colour) {
    const float c = std::cos(rot), s = std::sin(rot);
    const glm::vec3 r = (right * c + up * s) * (size.x * 0.5f);
    const glm::vec3 u = (up * c - right * s) * (size.y * 0.5f);
    const auto base = uint32_t(d.positions.size());
    const glm::vec3 corners[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      d.positions.push_back(corners[k]);
      d.normals.push_back(back);
      d.colours.push_back(colour);
      d.uv0.push_back(uvs[k]);
      d.uv1.push_back(glm::vec2(0));
    }
    // With base 4 the triangles are 4 5 6 and 4 6 7; mirrored, they are 4 6 5 and 4 7 6.
    if (mirrored) d.indices.insert(d.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };

  // Sprites: one batch per (material, layer), in first-seen order.
  if (!list.Sprites().empty()) {
    // The map only finds a sprite's group. Walking it instead of `groups` would order batches by
    // material address, which can differ between runs.
    std::map<std::pair<const Material*, uint32_t>, size_t> groupOf;
    std::vector<std::vector<const SpriteItem*>> groups;
    for (const SpriteItem& s : list.Sprites()) {
      auto [it, added] = groupOf.try_emplace({s.material, s.layer}, groups.size());
      if (added) groups.emplace_back();
      groups[it->second].push_back(&s);
    }
    for (const auto& g : groups) {
      MeshData& d = nextMesh();
      for (const SpriteItem* s : g) quad(d, s->position, s->size, s->rotation, s->colour);
      finish(g.front()->material, g.front()->layer);
    }
  }
  for (const auto& p : list.ParticleSystems()) {
    MeshData& d = nextMesh();
    for (const Particle& q : p.system->Particles()) quad(d, q.position, glm::vec2(q.Size()), q.rotation, q.Colour());
    finish(p.material, p.layer);
  }
  for (const auto& t : list.Trails()) {
    MeshData& d = nextMesh();
    t.trail->BuildRibbon(d, eye);
    finish(t.material, t.layer);
  }
  if (!list.Lines().empty()) {
    if (!m_lineMaterial) m_lineMaterial = Material::Create("Lines", "lines");
    // There is one layer entry per segment: segment 3 uses vertices 6 and 7. The ordered map emits
    // batches by rising layer number.
    std::map<uint32_t, std::vector<size_t>> byLayer;
    for (size_t i = 0; i < list.LineLayers().size(); ++i) byLayer[list.LineLayers()[i]].push_back(i);
    for (const auto& [layer, pairs] : byLayer) {
      MeshData& d = nextMesh();
      d.topology = Topology::Lines;
      for (size_t i : pairs) {
        for (int k = 0; k < 2; ++k) {
          const LineVertex& v = list.Lines()[i * 2 + size_t(k)];
          d.positions.push_back(v.position);
          d.colours.push_back(v.colour);
        }
      }
      d.FillMissingStreams();
      finish(m_lineMaterial.get(), layer);
    }
  }
}

// ---------------------------------------------------------------- null back-end

Image NullRenderer::ReadPixels(const RenderTarget* target) {
  const glm::ivec2 size = target ? glm::ivec2(target->Width(), target->Height()) : m_size;
  glm::vec4 colour(0, 0, 0, 1);
  // Newest pass first, matched by target pointer. Passes with other clear flags are skipped, and
  // with no match the image is opaque black.
  for (auto it = m_passes.rbegin(); it != m_passes.rend(); ++it) {
    if (it->target == target && it->clear == ClearFlags::ColourAndDepth) {
      colour = it->clearColour;
      break;
    }
  }
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Red takes the top byte and halves round up: (1, 0.5, 0, 1) gives 0xff8000ff.
  return Image(size.x, size.y, (byte(colour.r) << 24) | (byte(colour.g) << 16) | (byte(colour.b) << 8) | byte(colour.a));
}

void NullRenderer::BeginCamera(const Camera& camera) {
  m_passes.push_back(Pass{camera.name, camera.target.get(), camera.clearFlags, camera.clearColour});
}

void NullRenderer::DrawPass(const Camera& camera, std::span<const QueuedDraw> draws, const DrawList&,
                            const RectInt* scissor) {
  for (const QueuedDraw& q : draws) {
    const DrawItem& i = *q.item;
    m_draws.push_back(Draw{camera.name, i.mesh, i.material, i.block, i.transform, i.layer, i.instanceCount, q.queue,
                           q.depth, scissor != nullptr, i.mesh->Data().VertexCount()});
  }
}

}  // namespace eng
