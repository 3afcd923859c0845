/*
 * Simulates trails and particles on the CPU. A trail is a queue of timestamped points, oldest
 * first: AddPoint extends it, Update expires its front, and BuildRibbon turns what remains into
 * triangles, ageing points against the time last passed to either. A particle system is filled by
 * Emit up to its cap and advanced by Update, which also removes the dead.
 */
#include "engine/render/Effects.h"

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

void Trail::AddPoint(const glm::vec3& position, double now) {
  m_now = now;
  // A lone point is left where it is, since moving it would lose the trail's anchor; from two
  // points on, the newest one moves.
  if (!m_points.empty() && glm::distance(m_points.back().position, position) < minVertexDistance) {
    // A slow emitter drags its head along instead of piling up points.
    if (m_points.size() > 1) m_points.back() = Point{position, now};
  } else {
    m_points.push_back(Point{position, now});
  }
  while (m_points.size() > std::max<size_t>(maxPoints, 2)) m_points.pop_front();
  Update(now);
}

void Trail::Update(double now) {
  m_now = now;
  // Points are in time order, so expiry can stop at the first one young enough.
  const double life = std::max(lifetime, 1e-4f);
  while (!m_points.empty() && now - m_points.front().time > life) m_points.pop_front();
}

void Trail::BuildRibbon(MeshData& out, const glm::vec3& viewer) const {
  const size_t n = m_points.size();
  if (n < 2) return;
  // Each point below pushes into all five streams, which stay aligned only if they start equally
  // long.
  out.FillMissingStreams();
  const auto base = uint32_t(out.positions.size());
  // The floor keeps the age division finite when lifetime is 0.
  const double life = std::max(lifetime, 1e-4f);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 p = m_points[i].position;
    const glm::vec3 prev = m_points[i > 0 ? i - 1 : i].position;
    const glm::vec3 next = m_points[i + 1 < n ? i + 1 : i].position;
    // Spans both neighbours for a smooth bend; the end points use their single neighbour.
    glm::vec3 tangent = next - prev;
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
    glm::vec3 toViewer = viewer - p;
    if (glm::length(toViewer) < 1e-6f) toViewer = glm::vec3(0, 1, 0);
    // Perpendicular to both path and view, so the ribbon faces the viewer. It vanishes when the
    // path points straight at the viewer, hence the fallback.
    glm::vec3 side = glm::cross(tangent, toViewer);
    const float len = glm::length(side);
    side = len > 1e-8f ? side / len : glm::vec3(0, 0, 1);
    // age 0 at the head (newest, last point), 1 at the tail.
    const float age = float(std::clamp((m_now - m_points[i].time) / life, 0.0, 1.0));
    const float width = glm::mix(startWidth, endWidth, age);
    const glm::vec4 colour = glm::mix(startColour, endColour, age);
    const glm::vec3 normal = glm::normalize(toViewer);
    for (float s : {-0.5f, 0.5f}) {
      out.positions.push_back(p + side * (width * s));
      out.normals.push_back(normal);
      out.colours.push_back(colour);
      // u runs from 0 at the oldest point to 1 at the newest, by index and not by distance; v
      // crosses the width.
      out.uv0.push_back(glm::vec2(float(i) / float(n - 1), s + 0.5f));
      out.uv1.push_back(glm::vec2(0));
    }
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = base + i * 2;
    // Two triangles per segment: point i owns vertices a and a + 1, point i + 1 owns a + 2 and a +
    // 3.
    out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

float Particle::Size() const { return glm::mix(startSize, endSize, std::clamp(T(), 0.0f, 1.0f)); }
glm::vec4 Particle::Colour() const { return glm::mix(startColour, endColour, std::clamp(T(), 0.0f, 1.0f)); }

void ParticleSystem::Emit(const EmitParams& p, int count) {
  auto range = [this](float lo, float hi) { return random ? lo + (hi - lo) * random->Value() : Random::Range(lo, hi); };
  auto inSphere = [&]() {
    if (!random) return Random::InsideUnitSphere();
    // Rejection sampling: about half the cube's points fall inside the sphere, so 16 misses in a
    // row are very rare and give a zero vector.
    for (int tries = 0; tries < 16; ++tries) {
      const glm::vec3 v(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
      if (glm::dot(v, v) <= 1.0f) return v;
    }
    return glm::vec3(0.0f);
  };
  for (int i = 0; i < count && m_particles.size() < maxParticles; ++i) {
    Particle q;
    q.position = p.position + glm::vec3(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)) * p.positionSpread;
    q.velocity = p.velocity + inSphere() * p.velocitySpread;
    q.life = std::max(range(p.lifeMin, p.lifeMax), 1e-3f);
    q.startSize = p.startSize;
    q.endSize = p.endSize;
    q.startColour = p.startColour;
    q.endColour = p.endColour;
    q.rotation = range(0.0f, 6.2831853f);
    // With no spin asked for, no random value is drawn.
    q.spin = p.spinMax > 0.0f ? range(-p.spinMax, p.spinMax) : 0.0f;
    m_particles.push_back(q);
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0.0f) return;
  // Drag 0.5 over 0.1 s keeps 0.95 of the velocity; the floor at 0 stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& q : m_particles) {
    q.age += dt;
    q.velocity = (q.velocity + gravity * dt) * keep;
    // Uses the velocity just updated, so gravity already acts on the position within the same
    // step.
    q.position += q.velocity * dt;
    q.rotation += q.spin * dt;
  }
  std::erase_if(m_particles, [](const Particle& q) { return q.age >= q.life; });
}

}  // namespace eng
