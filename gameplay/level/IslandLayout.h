#pragma once
// cIslandLayout: the island of one level as plain data on the level template's
// root, beside cLevel. The island mesh, its navigation mesh and the props are built
// from it by the level builder and the renderer; gameplay reads only the spawn
// points.
//
// Coordinates are level-local, metres, y up; the outline is the ground polygon on
// the x/z plane, counter-clockwise seen from above.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "gameplay/level/CharacterUnit.h"

class cIslandLayout : public eng::Component {
 public:
  struct sProp {
    std::string m_Kind;          // "palm", "rock", "hut", "bush", "crate", "fence", ...
    glm::vec3 m_Position{0.0f};  // [Unit: m]
    float m_Yaw = 0.0f;          // [Unit: degrees] about +y
    float m_Scale = 1.0f;
    glm::vec4 m_Colour{1.0f};
    bool m_BlocksPath = false;   // carved out of the navigation mesh
    template <class V> void Describe(V& v) {
      v("m_Kind", m_Kind);
      v("m_Position", m_Position);
      v("m_Yaw", m_Yaw);
      v("m_Scale", m_Scale);
      v("m_Colour", m_Colour);
      v("m_BlocksPath", m_BlocksPath);
    }
  };

  // Where the level designer wants an AI crowd of one type, and how far it roams.
  struct sCrowdSpawnPoint {
    std::shared_ptr<cCharacterUnit> m_CharacterUnit;
    glm::vec3 m_Position{0.0f};     // [Unit: m]
    float m_WanderingRadius = 6.0f;  // [Unit: m]
    float m_FleeRadius = 6.0f;       // [Unit: m] drawn in the editor only
    template <class V> void Describe(V& v) {
      v("m_CharacterUnit", m_CharacterUnit);
      v("m_Position", m_Position);
      v("m_WanderingRadius", m_WanderingRadius);
      v("m_FleeRadius", m_FleeRadius);
    }
  };

  // A raised or lowered part of the ground (a hill, a plateau with a ramp).
  struct sHeightPatch {
    std::vector<glm::vec2> m_Outline;  // [Unit: m] x/z polygon
    float m_Height = 0.0f;             // [Unit: m] above m_GroundHeight
    int m_Area = 0;                    // navigation area index of the patch
    template <class V> void Describe(V& v) {
      v("m_Outline", m_Outline);
      v("m_Height", m_Height);
      v("m_Area", m_Area);
    }
  };

  // [Unit: m] the farthest any point or height may lie from the level's origin
  static constexpr float kMaxCoordinate = 10000.0f;

  std::vector<glm::vec2> m_Outline;   // [Unit: m] [Limit: >= 3 points]
  float m_GroundHeight = 0.0f;        // [Unit: m] top of the walkable ground
  float m_CliffDepth = 3.0f;          // [Unit: m] from the ground down to the water
  float m_CornerRounding = 1.5f;      // [Unit: m] radius of the outline's rounded corners
  glm::vec4 m_GrassColour{0.45f, 0.8f, 0.35f, 1.0f};
  glm::vec4 m_CliffColour{0.85f, 0.7f, 0.45f, 1.0f};
  std::vector<sHeightPatch> m_HeightPatches;
  std::vector<sProp> m_Props;
  std::vector<sCrowdSpawnPoint> m_CrowdSpawnPoints;

  // True for a point strictly inside the outline (x/z only).
  bool ContainsPoint(const glm::vec2& p) const;
  // Throws AssetError for an outline of fewer than 3 points or numbers out of range.
  void OnFieldsLoaded() override;
  void Awake() override;

  template <class V> void Describe(V& v) {
    v("m_Outline", m_Outline);
    v("m_GroundHeight", m_GroundHeight);
    v("m_CliffDepth", m_CliffDepth);
    v("m_CornerRounding", m_CornerRounding);
    v("m_GrassColour", m_GrassColour);
    v("m_CliffColour", m_CliffColour);
    v("m_HeightPatches", m_HeightPatches);
    v("m_Props", m_Props);
    v("m_CrowdSpawnPoints", m_CrowdSpawnPoints);
  }
};
