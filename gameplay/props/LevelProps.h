#pragma once
// cLevelProps: the requirement gates and cars of one level, as data on the level template's
// root (beside cLevel and cIslandLayout). When the level wakes it builds them from their
// templates under two holder objects, "Gates" and "Cars", each configured before it wakes.
//
// Gates close their strip of the navigation mesh; when they are built after the level's
// NavMeshSurface has already built its mesh, the surface builds it again with them. Before
// the gates are built (a template read for a prebake of its navigation mesh) the component
// hands over the strips the gates will give, read from the gate template posed as Awake
// poses it, so the prebaked mesh is the one the level will build.
//
// Coordinates are level-local, metres, y up, like the island layout's.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/nav/NavGeometrySource.h"
#include "gameplay/level/CharacterUnit.h"

class cRequirementInteractable;

class cLevelProps : public eng::Component, public eng::NavGeometrySource {
 public:
  struct sGate {
    glm::vec3 m_Position{0.0f};  // [Unit: m] centre of the barrier on the ground
    float m_Yaw = 0.0f;          // [Unit: degrees] about +y; 0: the barrier runs along x
    float m_Width = 6.0f;        // [Unit: m] [Limit: > 0] along the barrier
    float m_Depth = 1.0f;        // [Unit: m] [Limit: > 0] across it
    int m_AmountNeeded = 10;     // [Limit: >= 1]
    std::shared_ptr<cCharacterUnit> m_UnitNeeded;  // none: the crowd value counts
    int m_NavArea = 12;          // [Limit: 0..15, above the island's chunk areas]
    template <class V> void Describe(V& v) {
      v("m_Position", m_Position);
      v("m_Yaw", m_Yaw);
      v("m_Width", m_Width);
      v("m_Depth", m_Depth);
      v("m_AmountNeeded", m_AmountNeeded);
      v("m_UnitNeeded", m_UnitNeeded);
      v("m_NavArea", m_NavArea);
    }
  };

  struct sCar {
    std::vector<glm::vec3> m_Path;  // [Unit: m] control points [Limit: >= 2]
    bool m_Closed = true;
    float m_Speed = 4.0f;           // [Unit: m/s]
    float m_StartDistance = 0.0f;   // [Unit: m] along the path
    glm::vec4 m_Colour{0.9f, 0.25f, 0.2f, 1.0f};
    template <class V> void Describe(V& v) {
      v("m_Path", m_Path);
      v("m_Closed", m_Closed);
      v("m_Speed", m_Speed);
      v("m_StartDistance", m_StartDistance);
      v("m_Colour", m_Colour);
    }
  };

  std::shared_ptr<eng::Template> m_GateTemplate;  // "templates/props/Gate.json" when unset
  std::shared_ptr<eng::Template> m_CarTemplate;   // "templates/props/Car.json" when unset
  std::vector<sGate> m_Gates;
  std::vector<sCar> m_Cars;

  void Awake() override;
  // Nothing once the gates are built (they are sources of their own).
  void CollectNavGeometry(eng::NavMeshInput& input) const override;

  template <class V> void Describe(V& v) {
    v("m_GateTemplate", m_GateTemplate);
    v("m_CarTemplate", m_CarTemplate);
    v("m_Gates", m_Gates);
    v("m_Cars", m_Cars);
  }

 private:
  static std::shared_ptr<eng::Template> TemplateOr(const std::shared_ptr<eng::Template>& t, const char* fallback);
  static bool GateSizeValid(const sGate& g) { return g.m_Width > 0.0f && g.m_Depth > 0.0f; }
  // Poses a gate copy and sets it up from its data; null when the copy has no gate.
  static cRequirementInteractable* SetUpGate(eng::GameObject& go, const sGate& g);
  void BuildGates();
  void BuildCars();

  bool m_GatesBuilt = false;
};
