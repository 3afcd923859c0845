#pragma once
// cCharacterUnitSpawnPoint: where the level designer wants an AI crowd of one type, and how far
// that crowd may wander from it. A child of the level object; the AI-crowd manager collects the
// active ones at every run restart, in hierarchy order, and each serves at most one crowd.
//
// Levels built from an island layout list their points as data (cIslandLayout's
// m_CrowdSpawnPoints); the manager turns those into spawn-point children of the level once.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class cCharacterUnit;

class cCharacterUnitSpawnPoint : public eng::Component {
 public:
  // The wandering area of a crowd: a centre and a radius (0: no area of its own).
  struct sCrowdArea {
    glm::vec3 m_Point{0.0f};     // [Unit: m] world position
    float m_WonderRadius = 0.0f; // [Unit: m] [Limit: >= 0]
    sCrowdArea() = default;
    sCrowdArea(const glm::vec3& point, float radius) : m_Point(point), m_WonderRadius(radius) {}
    template <class V> void Describe(V& v) {
      v("m_Point", m_Point);
      v("m_WonderRadius", m_WonderRadius);
    }
  };

  // ---- editor-set
  std::shared_ptr<cCharacterUnit> m_CharacterUnit;
  float m_WanderingRadius = 6.0f;  // [Unit: m]
  float m_FleeRadius = 6.0f;       // [Unit: m] drawn in the editor only

  const std::shared_ptr<cCharacterUnit>& CharacterUnit() const { return m_CharacterUnit; }
  bool Used() const { return m_Used; }
  void SetUsed() { m_Used = true; }
  // The point's world position and m_WanderingRadius.
  sCrowdArea CrowdArea() const;

  template <class V> void Describe(V& v) {
    v("m_CharacterUnit", m_CharacterUnit);
    v("m_WanderingRadius", m_WanderingRadius);
    v("m_FleeRadius", m_FleeRadius);
  }

 private:
  bool m_Used = false;
};
