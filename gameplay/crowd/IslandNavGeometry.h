#pragma once
// cIslandNavGeometry: turns the level's island (the cIslandLayout beside it) into the ground
// and obstacle triangles the navigation mesh and the leader's ground probes need.
//
//   navigation  the outline is the ground at m_GroundHeight (chunk area 0), every height
//               patch a plateau at its height with its own area and walls around it; a
//               chunk with area index a is navigation area a + 2. Props that block the path
//               are boxes that cannot be walked.
//   physics     the ground and plateau tops go into a MeshCollider on a child "GroundCollider"
//               on layer "Ground", made when the component wakes.
//
// Put it with a NavMeshSurface on the level template's root.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavGeometrySource.h"

class cIslandLayout;

class cIslandNavGeometry : public eng::Component, public eng::NavGeometrySource {
 public:
  static constexpr int kFirstChunkArea = 2;

  bool m_BuildGroundCollider = true;

  void CollectNavGeometry(eng::NavMeshInput& input) const override;
  // The walkable tops (ground and plateaus) in local space, three indices per triangle.
  void GroundTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const;

  // Ear clipping of a simple polygon (either winding); triangles as index triples.
  static std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& polygon);

  void Awake() override;

  template <class V> void Describe(V& v) { v("m_BuildGroundCollider", m_BuildGroundCollider); }

 private:
  const cIslandLayout* Layout() const;
};
