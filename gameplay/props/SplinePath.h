#pragma once
// cSplinePath: a smooth path through control points (Catmull-Rom, uniform), closed into a loop
// or open, in its object's local space. Distances are measured along the curve from the first
// point, through a table of short chords built when the points change.
//
// cSplineController: moves its object along a cSplinePath at m_Speed, facing along the path;
// on a loop it wraps around, on an open path it stops at the end. Cars use it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class cSplinePath : public eng::Component {
 public:
  static constexpr int kSamplesPerSegment = 16;

  // ---- editor-set
  std::vector<glm::vec3> m_Points;  // [Unit: m] local space [Limit: >= 2]
  bool m_Closed = true;

  void SetPoints(std::vector<glm::vec3> points, bool closed);
  // [Unit: m] 0 for fewer than two points.
  float Length() const;
  // World position and unit direction at `distance` along the path (wrapped on a loop,
  // clamped on an open path).
  glm::vec3 PositionAt(float distance) const;
  glm::vec3 DirectionAt(float distance) const;

  void OnFieldsLoaded() override { m_Dirty = true; }

  template <class V> void Describe(V& v) {
    v("m_Points", m_Points);
    v("m_Closed", m_Closed);
  }

 private:
  // Local-space point at curve parameter t in [0, segment count].
  glm::vec3 Evaluate(float t) const;
  float ParameterAt(float distance) const;
  void Build() const;
  int SegmentCount() const;

  mutable bool m_Dirty = true;
  mutable std::vector<float> m_Lengths;  // arc length at each sample, kSamplesPerSegment per segment
  mutable float m_Length = 0.0f;
};

class cSplineController : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<cSplinePath> m_Path;
  float m_Speed = 4.0f;     // [Unit: m/s] [Limit: >= 0]
  float m_Distance = 0.0f;  // [Unit: m] where along the path the object is

  float Speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed < 0.0f ? 0.0f : speed; }
  // Puts the object on the path at the current distance.
  void Place();
  // Advances dt seconds along the path.
  void Advance(float dt);

  void Start() override { Place(); }
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Path", m_Path);
    v("m_Speed", m_Speed);
    v("m_Distance", m_Distance);
  }
};
