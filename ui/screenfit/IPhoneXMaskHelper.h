#pragma once
// cIPhoneXMaskHelper: the notch, home-bar and corner masks, built from quads in
// the rectangle. Vertex alpha marks inner (1) and outer (0) areas and the first
// texture coordinates run across each corner piece, for the mask shader to cut
// the rounded shapes; the texture is the toolkit's white texture.

#include <glm/glm.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/core/Reflection.h"

class cIPhoneXMaskHelper : public eng::Graphic {
 public:
  enum class eMaskType { NOTCH = 0, HOME = 1, CORNER = 2 };
  static constexpr float m_NotchYPC = 0.9255319f;           // notch depth / rectangle height
  static constexpr float m_NotchRadiusRatio = 0.16091955f;  // corner radius / notch depth

  eMaskType maskType() const { return m_MaskType; }
  void setMaskType(eMaskType type) {
    if (type == m_MaskType) return;
    m_MaskType = type;
    SetDirty();
  }

  // Four vertices (c1.x, c1.y), (c2.x, c1.y), (c2.x, c2.y), (c1.x, c2.y) and the
  // triangles (0, 2, 1), (3, 2, 0).
  void AddQuad(eng::MeshBuilder& vh, glm::vec2 corner1, glm::vec2 corner2, glm::vec2 uv1, glm::vec2 uv2, bool bInner,
               bool bCorner) const;
  void PopulateMesh(eng::MeshBuilder& mb) const override;

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("m_MaskType", m_MaskType);
  }

 private:
  eMaskType m_MaskType = eMaskType::NOTCH;
};

ENG_ENUM_NAMES(cIPhoneXMaskHelper::eMaskType, {{cIPhoneXMaskHelper::eMaskType::NOTCH, "NOTCH"},
                                               {cIPhoneXMaskHelper::eMaskType::HOME, "HOME"},
                                               {cIPhoneXMaskHelper::eMaskType::CORNER, "CORNER"}});
