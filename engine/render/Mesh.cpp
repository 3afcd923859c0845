/*
 * Merges, reshapes, checks and measures vertex data on the CPU and wraps it in a versioned Mesh.
 * Element i of a stream belongs to vertex i, so code that mixes or indexes streams first fills the
 * short ones or reads a default in their place. An empty index list stands for the vertices in
 * order, and the triangle loops read both forms. Data enters a Mesh through SetData, which
 * validates it, stores it and has MarkChanged renew bounds and version; edits through EditData
 * reach those two only when the caller runs MarkChanged.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace eng {

// Half the box diagonal, so the corners lie on the sphere: a 2 x 2 x 2 box gives about 1.73.
float Bounds::Radius() const { return glm::length(max - min) * 0.5f; }

void MeshData::Clear() {
  positions.clear();
  normals.clear();
  colours.clear();
  uv0.clear();
  uv1.clear();
  indices.clear();
}

Bounds MeshData::ComputeBounds() const {
  Bounds b;
  if (positions.empty()) return b;
  // Starting from a real point keeps the origin out of the box when the mesh lies elsewhere.
  b.min = b.max = positions[0];
  for (const auto& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// Only lengthens streams: values already present stay, and just the tail gets the default.
void MeshData::FillMissingStreams(const glm::vec4& colour) {
  const size_t n = positions.size();
  if (normals.size() < n) normals.resize(n, glm::vec3(0, 1, 0));
  if (colours.size() < n) colours.resize(n, colour);
  if (uv0.size() < n) uv0.resize(n, glm::vec2(0));
  if (uv1.size() < n) uv1.resize(n, glm::vec2(0));
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  // Keep both sides' streams aligned: fill ours before mixing.
  const bool wasEmpty = positions.empty();
  if (!wasEmpty) FillMissingStreams();
  // Our implicit order must become explicit before more indices arrive, or the list would cover
  // only the appended part. Three unindexed vertices become 0, 1, 2.
  if (!wasEmpty && indices.empty()) {
    indices.resize(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
  }
  const auto base = uint32_t(positions.size());
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const size_t n = other.positions.size();
  for (size_t i = 0; i < n; ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    glm::vec3 nrm = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
    nrm = normalMatrix * nrm;
    const float len = glm::length(nrm);
    normals.push_back(len > 1e-8f ? nrm / len : glm::vec3(0, 1, 0));
    colours.push_back(i < other.colours.size() ? other.colours[i] : glm::vec4(1.0f));
    uv0.push_back(i < other.uv0.size() ? other.uv0[i] : glm::vec2(0));
    uv1.push_back(i < other.uv1.size() ? other.uv1[i] : glm::vec2(0));
  }
  if (other.indices.empty()) {
    for (size_t i = 0; i < n; ++i) indices.push_back(base + uint32_t(i));
  } else {
    for (uint32_t idx : other.indices) indices.push_back(base + idx);
  }
  if (wasEmpty) topology = other.topology;
}

void MeshData::MakeFlatShaded() {
  if (topology != Topology::Triangles) return;
  FillMissingStreams();
  MeshData out;
  out.topology = Topology::Triangles;
  // Drops an incomplete last triangle: 8 indices give 6.
  const size_t count = IndexCount() / 3 * 3;
  out.positions.reserve(count);
  out.normals.reserve(count);
  out.colours.reserve(count);
  out.uv0.reserve(count);
  out.uv1.reserve(count);
  for (size_t t = 0; t < count; t += 3) {
    uint32_t idx[3];
    for (int k = 0; k < 3; ++k) idx[k] = indices.empty() ? uint32_t(t + k) : indices[t + k];
    const glm::vec3 a = positions[idx[0]], b = positions[idx[1]], c = positions[idx[2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
      // out.indices stays empty, so triangle t owns vertices 3t to 3t + 2, in the original
      // triangle order.
      out.positions.push_back(positions[idx[k]]);
      out.normals.push_back(n);
      out.colours.push_back(colours[idx[k]]);
      out.uv0.push_back(uv0[idx[k]]);
      out.uv1.push_back(uv1[idx[k]]);
    }
  }
  *this = std::move(out);
}

void MeshData::ComputeSmoothNormals() {
  normals.assign(positions.size(), glm::vec3(0));
  const size_t count = IndexCount() / 3 * 3;
  for (size_t t = 0; t < count; t += 3) {
    uint32_t idx[3];
    for (int k = 0; k < 3; ++k) idx[k] = indices.empty() ? uint32_t(t + k) : indices[t + k];
    // The cross product is left unnormalised: its length is twice the triangle's area, which gives
    // large faces more weight.
    const glm::vec3 n = glm::cross(positions[idx[1]] - positions[idx[0]], positions[idx[2]] - positions[idx[0]]);
    for (uint32_t i : idx) normals[i] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
}

bool MeshData::Validate(std::string* why) const {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  const size_t n = positions.size();
  auto streamOk = [n](size_t s) { return s == 0 || s == n; };
  if (!streamOk(normals.size()) || !streamOk(colours.size()) || !streamOk(uv0.size()) || !streamOk(uv1.size()))
    return fail("a vertex stream's length differs from the position count");
  for (uint32_t i : indices)
    if (i >= n) return fail("an index points past the last vertex");
  const size_t per = topology == Topology::Triangles ? 3 : 2;
  if (IndexCount() % per != 0) return fail("the index count is not a whole number of primitives");
  return true;
}

Mesh::Mesh(MeshData data, std::string name) : m_name(std::move(name)) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
  std::string why;
  if (!data.Validate(&why)) {
    Log::Errorf("mesh '{}' rejected: {}", m_name, why);
    data.Clear();
  }
  // Rejected data arrives here cleared, so it still replaces the previous mesh and still raises
  // the version.
  m_data = std::move(data);
  MarkChanged();
}

void Mesh::MarkChanged() {
  m_bounds = m_data.ComputeBounds();
  ++m_version;
}

}  // namespace eng
