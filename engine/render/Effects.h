#pragma once
// Trails and a small CPU particle system. Both are drawn as camera-facing
// geometry that the renderer builds per camera (see DrawList::DrawTrail and
// DrawList::DrawParticles), so many of them still cost one draw call each.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <deque>
#include <vector>

namespace eng {

struct MeshData;

class Trail {
 public:
  float lifetime = 0.5f;          // how long a point stays [Unit: s] [Limit: > 0]
  float startWidth = 0.3f;        // at the newest point [Unit: m]
  float endWidth = 0.0f;          // at the oldest point [Unit: m]
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1, 1, 1, 0};
  float minVertexDistance = 0.1f; // closer moves update the head instead of adding [Unit: m]
  size_t maxPoints = 256;

  // Call once per frame with the emitter position and the current time [Unit: s].
  void AddPoint(const glm::vec3& position, double now);
  // Drops points older than lifetime.
  void Update(double now);
  void Clear() { m_points.clear(); }
  size_t PointCount() const { return m_points.size(); }
  // Appends a ribbon facing `viewer` (a world position); nothing for fewer than two points.
  void BuildRibbon(MeshData& out, const glm::vec3& viewer) const;

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  std::deque<Point> m_points;
  double m_now = 0.0;
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;         // [Unit: s]
  float life = 1.0f;        // [Unit: s]
  float startSize = 0.2f, endSize = 0.0f;  // quad side [Unit: m]
  glm::vec4 startColour{1.0f}, endColour{1, 1, 1, 0};
  float rotation = 0.0f, spin = 0.0f;      // [Unit: rad, rad/s]

  float T() const { return life > 0.0f ? age / life : 1.0f; }
  float Size() const;
  glm::vec4 Colour() const;
};

struct EmitParams {
  glm::vec3 position{0.0f};
  glm::vec3 positionSpread{0.0f};   // half extents of a random box around position [Unit: m]
  glm::vec3 velocity{0, 2, 0};      // [Unit: m/s]
  float velocitySpread = 1.0f;      // random vector inside a sphere of this radius added [Unit: m/s]
  float lifeMin = 0.6f, lifeMax = 1.0f;  // [Unit: s]
  float startSize = 0.25f, endSize = 0.05f;
  glm::vec4 startColour{1.0f}, endColour{1, 1, 1, 0};
  float spinMax = 0.0f;             // random spin in [-spinMax, spinMax] [Unit: rad/s]
};

class RandomSource;

class ParticleSystem {
 public:
  size_t maxParticles = 2000;  // Emit drops what does not fit
  // Where Emit draws its random values; null: the engine random source. Game effects
  // give their own, so what they emit never shifts the game's random draws.
  RandomSource* random = nullptr;
  glm::vec3 gravity{0, -9.81f, 0};
  float drag = 0.0f;           // fraction of velocity lost per second [Limit: >= 0]

  // Uses `random` (or the engine random source), so a seeded run emits the same particles.
  void Emit(const EmitParams& params, int count);
  // Ages, moves and removes dead particles. [Unit: s]
  void Update(float dt);
  void Clear() { m_particles.clear(); }
  size_t Count() const { return m_particles.size(); }
  const std::vector<Particle>& Particles() const { return m_particles; }

 private:
  std::vector<Particle> m_particles;
};

}  // namespace eng
