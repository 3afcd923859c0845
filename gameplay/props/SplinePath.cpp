/*
 * Lets an object travel a curve by distance rather than by curve parameter. ParameterAt turns a
 * distance into a parameter through the chord table, and Evaluate turns that into a local point,
 * which PositionAt and DirectionAt bring to world space. The table is built on first need, by
 * Length or ParameterAt. The controller owns the distance and asks the path where that is.
 */
#include "gameplay/props/SplinePath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(cSplinePath);
ENG_COMPONENT(cSplineController);

// ------------------------------------------------------------------ path

void cSplinePath::SetPoints(std::vector<glm::vec3> points, bool closed) {
  m_Points = std::move(points);
  m_Closed = closed;
  // The table is not rebuilt here, only marked stale. Code that writes m_Points or m_Closed
  // directly does not set this mark.
  m_Dirty = true;
}

int cSplinePath::SegmentCount() const {
  const int n = static_cast<int>(m_Points.size());
  if (n < 2) return 0;
  // Four points give 4 segments on a loop, the last leading back to the first point, and 3 on an
  // open path.
  return m_Closed ? n : n - 1;
}

glm::vec3 cSplinePath::Evaluate(float t) const {
  const int n = static_cast<int>(m_Points.size());
  const int segments = SegmentCount();
  if (segments == 0) return n == 1 ? m_Points[0] : glm::vec3(0.0f);
  t = std::clamp(t, 0.0f, static_cast<float>(segments));
  // Holds the end of the curve inside the last segment: with 3 segments, t = 3 gives i = 2 and u =
  // 1.
  int i = std::min(static_cast<int>(std::floor(t)), segments - 1);
  const float u = t - static_cast<float>(i);
  auto at = [&](int k) {
    // The second modulo is for negative indices, as % keeps the sign: -1 of 4 points becomes 3. An
    // open path repeats its end points instead.
    if (m_Closed) return m_Points[static_cast<size_t>(((k % n) + n) % n)];
    return m_Points[static_cast<size_t>(std::clamp(k, 0, n - 1))];
  };
  // The curve runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the bend.
  const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void cSplinePath::Build() const {
  m_Dirty = false;
  m_Lengths.clear();
  m_Length = 0.0f;
  const int segments = SegmentCount();
  if (segments == 0) return;
  // Four segments give 64 chords and 65 table entries, the first being 0.
  const int samples = segments * kSamplesPerSegment;
  m_Lengths.reserve(static_cast<size_t>(samples) + 1);
  m_Lengths.push_back(0.0f);
  glm::vec3 prev = Evaluate(0.0f);
  for (int s = 1; s <= samples; ++s) {
    const glm::vec3 p = Evaluate(static_cast<float>(s) / kSamplesPerSegment);
    m_Length += glm::distance(prev, p);
    m_Lengths.push_back(m_Length);
    prev = p;
  }
}

float cSplinePath::Length() const {
  if (m_Dirty) Build();
  return m_Length;
}

float cSplinePath::ParameterAt(float distance) const {
  if (m_Dirty) Build();
  if (m_Lengths.size() < 2 || m_Length <= 0.0f) return 0.0f;
  if (m_Closed) {
    // fmod keeps the sign, so on a loop of length 10 a distance of -3 stays -3 and is then lifted
    // to 7.
    distance = std::fmod(distance, m_Length);
    if (distance < 0.0f) distance += m_Length;
  } else {
    distance = std::clamp(distance, 0.0f, m_Length);
  }
  // Finds the chord around the distance and interpolates in it. With entries 0, 1, 3 and distance
  // 2, hi is 2, lo is 1 and f is 0.5, giving sample 1.5. At the full length the search runs off
  // the table, so hi is held at the last entry.
  const auto it = std::upper_bound(m_Lengths.begin(), m_Lengths.end(), distance);
  const size_t hi = std::min(static_cast<size_t>(it - m_Lengths.begin()), m_Lengths.size() - 1);
  const size_t lo = hi == 0 ? 0 : hi - 1;
  const float span = m_Lengths[hi] - m_Lengths[lo];
  const float f = span > 0.0f ? (distance - m_Lengths[lo]) / span : 0.0f;
  return (static_cast<float>(lo) + f) / kSamplesPerSegment;
}

glm::vec3 cSplinePath::PositionAt(float distance) const {
  return GetTransform().TransformPoint(Evaluate(ParameterAt(distance)));
}

glm::vec3 cSplinePath::DirectionAt(float distance) const {
  const float t = ParameterAt(distance);
  // Half a sample step to either side. At the ends of the parameter range, on a loop too, the
  // difference becomes one-sided.
  constexpr float h = 0.5f / kSamplesPerSegment;
  glm::vec3 d = Evaluate(std::min(t + h, static_cast<float>(SegmentCount()))) - Evaluate(std::max(t - h, 0.0f));
  d = GetTransform().TransformDirection(d);
  const float len = glm::length(d);
  // Where the two points nearly coincide there is no direction to normalise, so the object's
  // forward stands in.
  return len > 1e-6f ? d / len : GetTransform().Forward();
}

// ------------------------------------------------------------------ follower

void cSplineController::Place() {
  const cSplinePath* path = m_Path.Get();
  if (!path || path->Length() <= 0.0f) return;
  const glm::vec3 dir = path->DirectionAt(m_Distance);
  eng::Transform& t = GetTransform();
  t.SetPosition(path->PositionAt(m_Distance));
  // Only the heading is used, so the object stays upright on slopes; a direction of +x gives 90
  // degrees. A purely vertical direction leaves the rotation alone.
  if (dir.x != 0.0f || dir.z != 0.0f)
    t.SetRotation(glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void cSplineController::Advance(float dt) {
  const cSplinePath* path = m_Path.Get();
  if (!path) return;
  const float length = path->Length();
  if (length <= 0.0f) return;
  m_Distance += m_Speed * dt;
  // Kept small on a loop so that float precision does not wear away over a long run.
  if (path->m_Closed) m_Distance = std::fmod(m_Distance, length);
  else m_Distance = std::min(m_Distance, length);
  Place();
}

void cSplineController::Update() { Advance(eng::Time::DeltaTime()); }
