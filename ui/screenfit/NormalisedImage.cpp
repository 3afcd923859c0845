/*
 * Lets the base image build its mesh, then writes each vertex's relative place within the mesh
 * bounds to uv1.
 */
#include "ui/screenfit/NormalisedImage.h"

#include <algorithm>

void cNormalisedImage::PopulateMesh(eng::MeshBuilder& mb) const {
  eng::UiImage::PopulateMesh(mb);
  if (mb.vertices.empty()) return;
  glm::vec2 lo(mb.vertices[0].position), hi(lo);
  for (const eng::UiVertex& v : mb.vertices) {
    lo = glm::min(lo, glm::vec2(v.position));
    hi = glm::max(hi, glm::vec2(v.position));
  }
  const glm::vec2 range = hi - lo;
  for (eng::UiVertex& v : mb.vertices) {
    const glm::vec2 p = glm::vec2(v.position) - lo;
    // For x from 10 to 30, a vertex at 15 gets 0.25. An axis without extent gets 0, avoiding a
    // division by zero.
    v.uv1 = {range.x > 0.0f ? p.x / range.x : 0.0f, range.y > 0.0f ? p.y / range.y : 0.0f};
  }
}

ENG_COMPONENT(cNormalisedImage);
