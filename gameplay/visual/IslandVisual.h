#pragma once
// cIslandVisual: the look of a level's island, built once from the cIslandLayout on
// the same object: the ground (flat at m_GroundHeight, as the navigation mesh and
// the ground collider have it, with a sand rim and faceted grass), cliffs down to
// the water m_CliffDepth below, raised patches, the props, their blob shadows and
// the sea around it. The sandy shelf below the surface, which only the water's
// refraction shows, is drawn on the "Under Water" layer when the project names one
// (the main camera leaves that layer out), else on the island's own.
//
// Meshes are in level space and drawn under the level object's transform. Shared
// materials are named "Island", "Props", "Sea" and "BlobShadow" in
// eng::MaterialLibrary, so colour schemes can recolour them.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

class cIslandLayout;

class cIslandVisual : public eng::Component {
 public:
  static constexpr const char* kUnderWaterLayer = "Under Water";

  glm::vec4 m_SandColour{0.98f, 0.88f, 0.62f, 1.0f};
  glm::vec4 m_ShallowColour{0.40f, 0.90f, 0.86f, 1.0f};
  glm::vec4 m_DeepColour{0.10f, 0.56f, 0.84f, 1.0f};
  float m_SandWidth = 1.4f;    // [Unit: m] rim inside the outline
  float m_SeaRadius = 220.0f;  // [Unit: m]

  // Builds the meshes from a layout (public for tests; Awake calls it).
  void Build(const cIslandLayout& layout);
  bool Built() const { return m_Ground != nullptr; }
  const eng::Mesh* Ground() const { return m_Ground.get(); }
  const eng::Mesh* Props() const { return m_Props.get(); }
  const eng::Mesh* UnderWater() const { return m_UnderWater.get(); }
  // Water surface height in level space [Unit: m].
  float WaterHeight() const { return m_WaterHeight; }

  // Adds every enabled island (ground, props, shadows when asked, sea).
  static void Collect(eng::DrawList& list, bool shadows);
  static const std::vector<cIslandVisual*>& All();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("m_SandColour", m_SandColour);
    v("m_ShallowColour", m_ShallowColour);
    v("m_DeepColour", m_DeepColour);
    v("m_SandWidth", m_SandWidth);
    v("m_SeaRadius", m_SeaRadius);
  }

 private:
  void Draw(eng::DrawList& list, bool shadows) const;

  std::unique_ptr<eng::Mesh> m_Ground, m_UnderWater, m_Props, m_Shadows, m_Sea;
  float m_WaterHeight = 0.0f;
};
