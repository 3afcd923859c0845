#pragma once
// DrawList: one frame's worth of things to draw, filled by components and read
// by the renderer for every camera.
//
// Nothing is copied but the small per-draw record: meshes, materials, property
// blocks, trails and particle systems must outlive the frame's Render call.
// Instance data is copied (it is usually built per frame anyway).

#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Material;
class PropertyBlock;
class Trail;
class ParticleSystem;

// Per-instance values of an instanced draw: 96 bytes, uploaded as is.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  // multiplies the vertex colour (not where UV1.x = 1)
  // Swing of the four limbs a figure mesh marks in UV1.y (meshes::Character): left leg,
  // right leg, left arm, right arm, about the hip or shoulder across the body; positive
  // swings the limb's end forward (+z). [Unit: rad]
  glm::vec4 pose{0.0f};
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const PropertyBlock* block = nullptr;  // may be null
  glm::mat4 transform{1.0f};             // unused for instanced draws
  uint32_t layer = 0;                    // [Limit: 0..31]
  uint32_t firstInstance = 0;            // into DrawList::Instances()
  uint32_t instanceCount = 0;            // 0: a single draw with `transform`
  glm::vec3 worldCentre{0.0f};           // bounding sphere, for culling and sorting
  float worldRadius = 0.0f;
  uint32_t order = 0;                    // submission order, breaks sort ties
};

struct SpriteItem {
  const Material* material = nullptr;
  glm::vec3 position{0.0f};
  glm::vec2 size{1.0f};        // [Unit: m]
  glm::vec4 colour{1.0f};
  float rotation = 0.0f;       // about the view axis [Unit: rad]
  uint32_t layer = 0;
};

struct LineVertex {
  glm::vec3 position;
  glm::vec4 colour;
};

class DrawList {
 public:
  void Clear();

  void Draw(const Mesh& mesh, const Material& material, const glm::mat4& transform, uint32_t layer = 0,
            const PropertyBlock* block = nullptr);
  // One draw call for all instances (characters, props). An empty span draws nothing.
  void DrawInstanced(const Mesh& mesh, const Material& material, std::span<const InstanceData> instances,
                     uint32_t layer = 0, const PropertyBlock* block = nullptr);
  // A camera-facing quad; sprites sharing a material and layer draw in one call.
  void DrawSprite(const Material& material, const glm::vec3& position, const glm::vec2& size,
                  const glm::vec4& colour = glm::vec4(1.0f), float rotation = 0.0f, uint32_t layer = 0);
  // Immediate-mode lines in the built-in "Lines" material, one pixel wide.
  void DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour, uint32_t layer = 0);
  void DrawTrail(const Trail& trail, const Material& material, uint32_t layer = 0);
  void DrawParticles(const ParticleSystem& system, const Material& material, uint32_t layer = 0);

  const std::vector<DrawItem>& Items() const { return m_items; }
  const std::vector<InstanceData>& Instances() const { return m_instances; }
  const std::vector<SpriteItem>& Sprites() const { return m_sprites; }
  const std::vector<LineVertex>& Lines() const { return m_lines; }  // pairs
  const std::vector<uint32_t>& LineLayers() const { return m_lineLayers; }  // one per pair
  struct TrailItem {
    const Trail* trail;
    const Material* material;
    uint32_t layer;
  };
  struct ParticleItem {
    const ParticleSystem* system;
    const Material* material;
    uint32_t layer;
  };
  const std::vector<TrailItem>& Trails() const { return m_trails; }
  const std::vector<ParticleItem>& ParticleSystems() const { return m_particles; }
  // Changes whenever the list is cleared or instances are added (back-ends cache uploads by it).
  uint64_t Revision() const { return m_revision; }

 private:
  std::vector<DrawItem> m_items;
  std::vector<InstanceData> m_instances;
  std::vector<SpriteItem> m_sprites;
  std::vector<LineVertex> m_lines;
  std::vector<uint32_t> m_lineLayers;
  std::vector<TrailItem> m_trails;
  std::vector<ParticleItem> m_particles;
  uint64_t m_revision = 1;
};

}  // namespace eng
