#pragma once
// Mesh: vertex streams and indices on the CPU, uploaded by the GL back-end when
// first drawn and again after every change.
//
// Streams may be left empty except positions: a missing normal reads (0, 1, 0),
// a missing colour white, missing UVs zero. UV1.x doubles as the tint mask of the
// built-in shaders (1 keeps the vertex colour out of the per-instance colour).

#include "engine/render/GpuResource.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class Topology { Triangles, Lines };

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Centre() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  float Radius() const;  // of the sphere around the box
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colours;
  std::vector<glm::vec2> uv0;
  std::vector<glm::vec2> uv1;
  std::vector<uint32_t> indices;  // empty: draw the vertices in order
  Topology topology = Topology::Triangles;

  size_t VertexCount() const { return positions.size(); }
  size_t IndexCount() const { return indices.empty() ? positions.size() : indices.size(); }
  void Clear();
  Bounds ComputeBounds() const;
  // Appends another mesh, optionally transformed (normals by the rotation part).
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
  // Every triangle gets its own three vertices and its face normal: the low-poly
  // look. Streams are carried over per corner.
  void MakeFlatShaded();
  // Smooth normals from shared vertices (area weighted).
  void ComputeSmoothNormals();
  // Fills missing streams (normals, colours, uv0, uv1) up to the vertex count.
  void FillMissingStreams(const glm::vec4& colour = glm::vec4(1.0f));
  // Checks stream lengths and index range; false with a reason when malformed.
  bool Validate(std::string* why = nullptr) const;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, std::string name = {});
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;

  const std::string& Name() const { return m_name; }
  const MeshData& Data() const { return m_data; }
  // Replaces the data (a malformed mesh is logged and kept empty). Dynamic meshes
  // call this every frame; the back-end reuses its buffers.
  void SetData(MeshData data);
  // Edit in place, then call MarkChanged() so the GPU copy is refreshed.
  MeshData& EditData() { return m_data; }
  void MarkChanged();
  // Marks the mesh as changing often (GL_DYNAMIC_DRAW).
  bool dynamic = false;

  const Bounds& LocalBounds() const { return m_bounds; }
  uint64_t Version() const { return m_version; }
  GpuSlot& Gpu() const { return m_gpu; }

 private:
  MeshData m_data;
  std::string m_name;
  Bounds m_bounds;
  uint64_t m_version = 1;
  mutable GpuSlot m_gpu;
};

}  // namespace eng
