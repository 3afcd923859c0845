/*
 * Records draws into flat arrays, giving mesh draws a world-space bounding sphere and a submission
 * number on the way in. Records point at meshes, materials and blocks, while instance data is
 * appended to one shared array that each batch addresses by first index and count. Calls with a
 * layer above 31 are logged and dropped before anything is stored. Clearing or adding instances
 * takes a new revision number, which tells a renderer that its uploaded instances are stale.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Length of the longest basis column, so a scale of (1, 3, 2) multiplies a bounding radius by 3
// and the sphere still encloses the mesh.
float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
bool LayerOk(uint32_t layer) {
  if (layer < 32) return true;
  Log::Errorf("draw on layer {} ignored: layers are 0..31", layer);
  return false;
}
// One counter serves all lists, so two lists do not draw the same number from it. The first value
// handed out is 2, distinct from the 1 a new list starts with.
uint64_t NextRevision() {
  static std::atomic<uint64_t> next{1};
  return ++next;
}
}  // namespace

void DrawList::Clear() {
  m_items.clear();
  m_instances.clear();
  m_sprites.clear();
  m_lines.clear();
  m_lineLayers.clear();
  m_trails.clear();
  m_particles.clear();
  m_revision = NextRevision();
}

void DrawList::Draw(const Mesh& mesh, const Material& material, const glm::mat4& transform, uint32_t layer,
                    const PropertyBlock* block) {
  if (!LayerOk(layer)) return;
  DrawItem d;
  d.mesh = &mesh;
  d.material = &material;
  d.block = block;
  d.transform = transform;
  d.layer = layer;
  const Bounds& b = mesh.LocalBounds();
  d.worldCentre = glm::vec3(transform * glm::vec4(b.Centre(), 1.0f));
  d.worldRadius = b.Radius() * MaxScale(transform);
  // The index before the push, so orders run 0, 1, 2 across single and instanced draws alike.
  d.order = uint32_t(m_items.size());
  m_items.push_back(d);
}

void DrawList::DrawInstanced(const Mesh& mesh, const Material& material, std::span<const InstanceData> instances,
                             uint32_t layer, const PropertyBlock* block) {
  if (instances.empty() || !LayerOk(layer)) return;
  DrawItem d;
  d.mesh = &mesh;
  d.material = &material;
  d.block = block;
  d.layer = layer;
  // Must be read before the insert below, while the size still equals the index of this batch's
  // first copy.
  d.firstInstance = uint32_t(m_instances.size());
  d.instanceCount = uint32_t(instances.size());
  // One sphere around every instance's sphere: coarse, but one test per batch.
  const Bounds& b = mesh.LocalBounds();
  glm::vec3 lo(1e30f), hi(-1e30f);
  float r = 0.0f;
  for (const InstanceData& inst : instances) {
    const glm::vec3 c = glm::vec3(inst.model * glm::vec4(b.Centre(), 1.0f));
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
    r = std::max(r, b.Radius() * MaxScale(inst.model));
  }
  // Centre of the box around the instance centres; half its diagonal plus the largest instance
  // radius reaches them all. Centres at x = 0 and x = 10 with radius 1 give centre 5, radius 6.
  d.worldCentre = (lo + hi) * 0.5f;
  d.worldRadius = glm::length(hi - lo) * 0.5f + r;
  d.order = uint32_t(m_items.size());
  m_instances.insert(m_instances.end(), instances.begin(), instances.end());
  m_items.push_back(d);
  m_revision = NextRevision();
}

void DrawList::DrawSprite(const Material& material, const glm::vec3& position, const glm::vec2& size,
                          const glm::vec4& colour, float rotation, uint32_t layer) {
  if (!LayerOk(layer)) return;
  m_sprites.push_back(SpriteItem{&material, position, size, colour, rotation, layer});
}

void DrawList::DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour, uint32_t layer) {
  if (!LayerOk(layer)) return;
  // Two vertices but one layer per line: line i owns vertices 2i and 2i + 1.
  m_lines.push_back({a, colour});
  m_lines.push_back({b, colour});
  m_lineLayers.push_back(layer);
}

void DrawList::DrawTrail(const Trail& trail, const Material& material, uint32_t layer) {
  if (!LayerOk(layer)) return;
  m_trails.push_back({&trail, &material, layer});
}

void DrawList::DrawParticles(const ParticleSystem& system, const Material& material, uint32_t layer) {
  if (!LayerOk(layer)) return;
  m_particles.push_back({&system, &material, layer});
}

}  // namespace eng
