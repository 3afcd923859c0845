#pragma once
// cNormalisedImage: an image whose second texture coordinates run 0..1 across
// its own mesh (x and y from the vertex bounds), so a shader can shade the
// image's shape by position whatever sprite or slicing it uses.

#include "engine/canvas/Graphic.h"

class cNormalisedImage : public eng::UiImage {
 public:
  void PopulateMesh(eng::MeshBuilder& mb) const override;
};
