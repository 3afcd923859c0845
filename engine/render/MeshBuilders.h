#pragma once
// Procedural meshes for the low-poly look: every builder returns flat-shaded
// MeshData (each face its own normal), coloured per vertex, ready for a Mesh.
//
// Units are metres; +Y is up; figures and props stand on y = 0 and face +Z.
// Builders with a seed are pure: the same description gives the same mesh.

#include "engine/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace eng::meshes {

// Centred on the origin. [Unit: m]
MeshData Box(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));
// subdivisions: 0 = 20 faces, 1 = 80, 2 = 320 [Limit: 0..4]
MeshData Icosphere(float radius, int subdivisions, const glm::vec4& colour = glm::vec4(1.0f));
// Base at y = 0, top at y = height; topRadius 0 makes a cone. [Limit: sides >= 3]
MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides,
                  const glm::vec4& colour = glm::vec4(1.0f), bool caps = true);
inline MeshData Cone(float radius, float height, int sides, const glm::vec4& colour = glm::vec4(1.0f)) {
  return Cylinder(radius, 0.0f, height, sides, colour);
}
// A flat square in the XZ plane facing up, centred; UVs 0..1.
MeshData Quad(const glm::vec2& size, const glm::vec4& colour = glm::vec4(1.0f));
// A flat disc in the XZ plane facing up; colour blends from centre to rim (a
// blob shadow: centre (0,0,0,0.45), rim (0,0,0,0); a sea: light to deep blue).
// rings > 1 adds concentric rings so the blend is not only linear per triangle.
MeshData Disc(float radius, int segments, const glm::vec4& centreColour, const glm::vec4& rimColour, int rings = 1);

struct IslandDesc {
  // Ground outline in the XZ plane (x, z), either winding, at least 3 points.
  // Must be star-shaped around its centroid (every point visible from it): rings
  // are made by moving the outline toward the centroid.
  std::vector<glm::vec2> outline;
  float maxEdgeLength = 2.5f;   // outline edges are split to at most this [Unit: m]
  float beachWidth = 2.5f;      // sand ring, measured inward from the outline [Unit: m]
  float shoreHeight = 0.12f;    // ground height on the outline (water is y = 0) [Unit: m]
  float beachHeight = 0.35f;    // at the inner edge of the sand [Unit: m]
  float topHeight = 0.9f;       // the grass plateau [Unit: m]
  float falloff = 2.5f;         // distance over which the ground rises from the beach to the top [Unit: m]
  float skirtWidth = 2.0f;      // underwater slope outside the outline [Unit: m]
  float skirtDepth = 1.5f;      // how far below the water it reaches [Unit: m]
  int interiorRings = 5;        // grass rings between the bank and the centre [Limit: 1..32]
  float heightJitter = 0.06f;   // random height on the grass, for facets [Unit: m]
  uint32_t seed = 1;
  glm::vec4 wetSandColour{0.93f, 0.80f, 0.56f, 1.0f};
  glm::vec4 sandColour{0.99f, 0.89f, 0.63f, 1.0f};
  glm::vec4 grassColour{0.47f, 0.81f, 0.33f, 1.0f};
  glm::vec4 grassDarkColour{0.39f, 0.72f, 0.29f, 1.0f};
};
// A closed island surface: skirt, beach ring, bank and grass top. Every face
// faces up (normal.y > 0); the outer rim is one closed loop below the water.
// A malformed outline (fewer than 3 points, zero area) gives an empty mesh and
// a logged error.
MeshData Island(const IslandDesc& desc);
// A ready outline: a blob of `points` points around the origin with radius
// varying by `wobble` (fraction), seeded.
std::vector<glm::vec2> BlobOutline(float radius, int points, float wobble, uint32_t seed);

enum class TreeStyle { Round, Pine };
struct TreeDesc {
  TreeStyle style = TreeStyle::Round;
  float height = 2.2f;  // [Unit: m]
  uint32_t seed = 1;
  glm::vec4 trunkColour{0.55f, 0.36f, 0.22f, 1.0f};
  glm::vec4 leafColour{0.30f, 0.70f, 0.30f, 1.0f};
};
MeshData Tree(const TreeDesc& desc);
// A lumpy low-poly stone about `size` across. [Unit: m]
MeshData Rock(float size, uint32_t seed, const glm::vec4& colour = glm::vec4(0.62f, 0.63f, 0.66f, 1.0f));

enum class HatStyle { None, Cap, Cone, TopHat, Band };
struct CharacterDesc {
  float height = 1.0f;  // feet to head top, without the hat [Unit: m]
  // Body, arms and legs are multiplied by the per-instance colour (white body +
  // instance colour = the type colour); skin and eyes are not.
  glm::vec4 bodyColour{1.0f};
  glm::vec4 legColour{1.0f};
  glm::vec4 skinColour{1.0f, 0.84f, 0.70f, 1.0f};
  glm::vec4 eyeColour{0.12f, 0.12f, 0.16f, 1.0f};
  HatStyle hat = HatStyle::None;
  glm::vec4 hatColour{1.0f};
  bool tintHat = true;     // the hat takes the instance colour too
  float build = 1.0f;      // width factor: 0.8 slim .. 1.3 stocky
};
// Legs and arms (hands included) are marked in UV1.y so an instance's pose swings them.
MeshData Character(const CharacterDesc& desc);

}  // namespace eng::meshes
