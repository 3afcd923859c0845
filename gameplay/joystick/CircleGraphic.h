#pragma once
// cCircleGraphic: a disc or ring filling its rectangle (an ellipse for a
// non-square one), drawn as triangles so the joystick needs no texture.

#include "engine/canvas/Graphic.h"
#include "engine/core/Reflection.h"

class cCircleGraphic : public eng::Graphic {
 public:
  // Ring width; 0 draws a filled disc. [Unit: canvas units] [Limit: >= 0]
  float m_fThickness = 0.0f;
  // Segments around the edge. [Limit: 8..256]
  int m_nSegments = 64;

  void PopulateMesh(eng::MeshBuilder& mb) const override;

  template <class V> void Describe(V& v) {
    eng::Graphic::Describe(v);
    v("m_fThickness", m_fThickness);
    v("m_nSegments", m_nSegments);
  }
};
