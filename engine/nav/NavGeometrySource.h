#pragma once
// NavGeometrySource: something that hands ground and obstacle triangles to a NavMeshSurface.
//
// A component implements it beside (or below) the surface; the surface gathers every active
// source at build time. Triangles are appended in world space with one area per triangle:
// walkable ground gets its chunk's navigation area (0..kNavAreaCount-1), obstacles
// kNavNotWalkable.

#include "engine/nav/NavMesh.h"

namespace eng {

class NavGeometrySource {
 public:
  virtual ~NavGeometrySource() = default;
  virtual void CollectNavGeometry(NavMeshInput& input) const = 0;
};

}  // namespace eng
