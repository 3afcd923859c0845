/*
 * Builds the triangles of images and mesh graphics directly, with no drawing, and checks them by
 * area, edge position, colour and index count.
 */
#include "engine/canvas/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/canvas/CanvasTestUtil.h"

using namespace canvastest;

namespace {

// Sums triangle areas as half the cross product. Taking the absolute value makes winding
// irrelevant, but overlapping triangles would count twice; an empty mesh gives 0.
float MeshArea(const eng::MeshBuilder& mb) {
  float a = 0.0f;
  for (size_t i = 0; i + 2 < mb.indices.size(); i += 3) {
    const glm::vec2 p0(mb.vertices[mb.indices[i]].position), p1(mb.vertices[mb.indices[i + 1]].position),
        p2(mb.vertices[mb.indices[i + 2]].position);
    a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
  }
  return a;
}

TEST(Image, FilledModesCoverTheirShareOfTheRectangle) {
  UiWorld ui;
  auto* img = Ui(ui.world, "Img", ui.root, {0, 0}, {0, 0}, {0, 0}, {200, 200})->AddComponent<eng::UiImage>();
  img->SetType(eng::ImageType::Filled);
  // Shared by the fills below, so the areas only match if PopulateMesh starts afresh and does not
  // append.
  eng::MeshBuilder mb;
  for (eng::FillMethod m : {eng::FillMethod::Horizontal, eng::FillMethod::Vertical, eng::FillMethod::Radial360})
    for (int origin = 0; origin < 2; ++origin)
      for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(m) << " origin " << origin << " fill " << f);
        img->SetFillMethod(m);
        img->SetFillOrigin(origin);
        img->SetFillAmount(f);
        img->PopulateMesh(mb);
        // Quarter turns of a square cut equal shares, so the radial fill is exact here too.
        EXPECT_NEAR(MeshArea(mb), 200.0f * 200.0f * f, 1.0f);
      }
  // Horizontal from the right keeps the right edge.
  img->SetFillMethod(eng::FillMethod::Horizontal);
  img->SetFillOrigin(1);
  img->SetFillAmount(0.25f);
  img->PopulateMesh(mb);
  // The rectangle runs from -100 to 100 about its centre; a quarter of 200 is 50, so the strip
  // covers 50 to 100.
  for (const auto& v : mb.vertices) EXPECT_GE(v.position.x, 50.0f - 1e-3f);
  img->SetFillAmount(3.0f);  // clamped
  EXPECT_FLOAT_EQ(img->FillAmount(), 1.0f);
}

TEST(MeshGraphic, PerVertexAlphaAndBadTrianglesDropped) {
  UiWorld ui;
  auto* g = Ui(ui.world, "Mesh", ui.root, {0, 0}, {0, 0}, {0, 0}, {100, 100})->AddComponent<eng::MeshGraphic>();
  g->SetColour({1, 0, 0, 1});
  std::vector<eng::UiVertex> v(3);
  v[0].colour = {1, 1, 1, 1};
  v[1].colour = {1, 1, 1, 0};
  v[2].uv1 = {0.5f, 0.25f};
  eng::LogCapture log;
  // Index 7 is past the three vertices, so the second triangle is dropped whole with one logged
  // error and the first survives.
  g->SetMesh(v, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  eng::MeshBuilder mb;
  g->PopulateMesh(mb);
  EXPECT_EQ(mb.indices.size(), 3u);
  // Vertex colour is multiplied by the graphic's: white times red gives red.
  EXPECT_EQ(mb.vertices[0].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(mb.vertices[1].colour.a, 0.0f);
  EXPECT_EQ(mb.vertices[2].uv1, glm::vec2(0.5f, 0.25f));
}

}  // namespace
