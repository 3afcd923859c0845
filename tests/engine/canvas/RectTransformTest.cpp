/*
 * Checks where anchors, pivot, anchored position and size delta put a rectangle, how the canvas
 * scale follows the screen, and how points map between screen and rectangle. The tests build a
 * small UI in a UiWorld, read back world corners or sizes, and compare them with numbers worked
 * out by hand. After a change to scaler or camera settings, Refresh comes before the results are
 * read. WorldCorners runs bottom-left, top-left, top-right, bottom-right.
 */
#include "engine/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasCamera.h"
#include "engine/core/Log.h"
#include "tests/engine/canvas/CanvasTestUtil.h"

using namespace canvastest;

namespace {

void ExpectVec(glm::vec2 a, glm::vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// Rectangles placed in a 1080 x 1920 overlay canvas; world space = screen pixels.
struct PlaceCase {
  const char* what;
  // The size is a delta added to the span between the anchors. With anchors 0 and 1 across 1080
  // pixels, -40 gives a width of 1040, which is 20 to 1060 when centred. With both anchors on one
  // point the span is 0 and the delta is the whole size.
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  glm::vec2 worldMin, worldMax;
};

TEST(RectTransform, AnchorsAndPivotPlaceTheRectangle) {
  // The second row worked through: the anchor is at (0, 1920) and the position moves the pivot to
  // (20, 1890). The pivot is the top-left corner, so the 100 x 50 rectangle reaches right to 120
  // and down to 1840.
  const PlaceCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840}, {120, 1890}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {970, 10}, {1070, 60}},
      {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720}, {1080, 1920}},
      {"stretch offset by anchored position", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {10, 20}, {0, 0}, {10, 20}, {1090, 980}},
  };
  UiWorld ui;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Ui takes the pivot last, while the table rows hold it before position and size.
    eng::GameObject* go = Ui(ui.world, "R", ui.root, c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
    const auto corners = Rt(go)->WorldCorners();
    ExpectVec(glm::vec2(corners[0]), c.worldMin);
    ExpectVec(glm::vec2(corners[2]), c.worldMax);
  }
}

TEST(RectTransform, ChildrenFollowWhenTheParentRectangleChanges) {
  UiWorld ui;
  eng::GameObject* panel = Ui(ui.world, "Panel", ui.root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  eng::GameObject* fill = Ui(ui.world, "Fill", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  eng::GameObject* corner = Ui(ui.world, "Corner", panel, {1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1});
  Rt(panel)->SetSizeDelta({600, 200});
  ExpectVec(Rt(fill)->GetRect().size, {600, 200});
  // The panel stays centred on (540, 960) and now reaches 300 right and 100 up from there.
  ExpectVec(glm::vec2(Rt(corner)->WorldCorners()[2]), {540 + 300, 960 + 100});
  // Moving the parent moves the subtree; moving a child by local position moves its anchored position.
  Rt(panel)->SetAnchoredPosition({100, 0});
  ExpectVec(glm::vec2(Rt(fill)->WorldCorners()[0]), {340, 860});
  Rt(corner)->SetLocalPosition({250, 90, 0});
  // The anchor lies at (300, 100) from the panel's centre, so the local position (250, 90) is
  // (-50, -10) away from it.
  ExpectVec(Rt(corner)->AnchoredPosition(), {-50, -10});
  // A new parent keeps the layout values and places the rectangle inside it.
  Rt(fill)->SetParent(&ui.root->GetTransform(), false);
  ExpectVec(Rt(fill)->GetRect().size, {1080, 1920});
}

// The game's portrait canvas: reference 1080 x 1920 on a 1080 x 2400 phone.
TEST(CanvasScaler, MatchWidthOrHeightOnATallScreen) {
  struct Case { float match; float scale; glm::vec2 canvasSize; };
  // The width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. The match value
  // weights them as exponents, so 0.5 gives the square root of 1.25 and not the mean of 1.125. The
  // canvas size is the screen size divided by the scale.
  const Case cases[] = {
      {0.0f, 1.0f, {1080, 2400}},
      {1.0f, 1.25f, {864, 1920}},
      {0.5f, 1.118034f, {965.981f, 2146.625f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match);
    UiWorld ui({1080, 2400});
    ui.scaler->SetMatchWidthOrHeight(c.match);
    eng::GameObject* bar = Ui(ui.world, "TopBar", ui.root, {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1});
    ui.canvas->Refresh();
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f);
    ExpectVec(Rt(ui.root)->GetRect().size, c.canvasSize, 0.01f);
    // The bar spans the screen width and is 200 canvas units tall, at the top edge.
    const auto w = Rt(bar)->WorldCorners();
    ExpectVec(glm::vec2(w[1]), {0, 2400}, 0.01f);
    ExpectVec(glm::vec2(w[3]), {1080, 2400 - 200 * c.scale}, 0.01f);
  }
}

TEST(CanvasScaler, ExpandShrinkConstantAndOverride) {
  UiWorld ui({1080, 2400});
  // Expand takes the smaller of the ratios 1 and 1.25, so the canvas covers at least the reference
  // size. Shrink takes the larger.
  ui.scaler->SetMatchMode(eng::ScreenMatchMode::Expand);
  ui.canvas->Refresh();
  EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.0f);
  ui.scaler->SetMatchMode(eng::ScreenMatchMode::Shrink);
  ui.canvas->Refresh();
  EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.25f);
  ui.scaler->SetMode(eng::ScaleMode::ConstantPixelSize);
  ui.scaler->SetConstantScaleFactor(2.0f);
  ui.canvas->Refresh();
  EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 2.0f);
  ExpectVec(Rt(ui.root)->GetRect().size, {540, 1200});

  // A scaler that overrides the step; a broken result is refused with an error.
  struct Broken : eng::CanvasScaler {
    // A scale of zero cannot divide the screen size, so Refresh has to fall back to 1 and log one
    // error.
    float ComputeScaleFactor(glm::vec2) const override { return 0.0f; }
  };
  eng::World w;
  eng::GameObject* root = w.CreateGameObjectWith<eng::RectTransform>("UI");
  auto* c = root->AddComponent<eng::Canvas>();
  root->AddComponent<Broken>();
  eng::LogCapture log;
  c->Refresh();
  EXPECT_FLOAT_EQ(c->ScaleFactor(), 1.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST(RectTransform, ScreenToLocalRoundTrip) {
  UiWorld ui({1080, 2400});
  ui.scaler->SetMatchWidthOrHeight(1.0f);
  eng::GameObject* go = Ui(ui.world, "Box", ui.root, {0.25f, 0.75f}, {0.25f, 0.75f}, {30, -40}, {300, 120}, {0.2f, 0.8f});
  // With a rotation and an uneven scale, the way back has to invert the whole transform and not
  // just subtract an offset.
  Rt(go)->SetLocalEulerAngles({0, 0, 30});
  Rt(go)->SetLocalScale({1.5f, 0.5f, 1});
  ui.canvas->Refresh();

  // Overlay, and the same canvas seen through a perspective camera.
  eng::CanvasCamera cam = eng::CanvasCamera::From(
      glm::perspective(glm::radians(60.0f), 1080.0f / 2400.0f, 0.3f, 1000.0f) *
          glm::lookAt(glm::vec3(2, 3, 10), glm::vec3(2, 3, 0), glm::vec3(0, 1, 0)),
      glm::inverse(glm::lookAt(glm::vec3(2, 3, 10), glm::vec3(2, 3, 0), glm::vec3(0, 1, 0))), {1080, 2400});
  // Overlay has to come first: the camera pass changes the canvas mode and nothing changes it
  // back.
  for (bool useCamera : {false, true}) {
    SCOPED_TRACE(useCamera ? "camera" : "overlay");
    if (useCamera) {
      ui.canvas->SetMode(eng::RenderMode::ScreenSpaceCamera);
      ui.canvas->SetPlaneDistance(5.0f);
      ui.canvas->SetCamera(cam);
      ui.canvas->Refresh();
    }
    const eng::CanvasCamera* c = ui.canvas->EventCamera();
    EXPECT_EQ(c != nullptr, useCamera);
    // These points lie inside the box, whose local range with pivot (0.2, 0.8) is -60 to 240
    // across and -96 to 24 up.
    for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-50, 10), glm::vec2(200, -90)}) {
      const glm::vec2 screen = eng::WorldToScreenPoint(c, Rt(go)->TransformPoint(glm::vec3(local, 0)));
      glm::vec2 back;
      ASSERT_TRUE(eng::ScreenPointToLocalPointInRectangle(*Rt(go), screen, c, back));
      ExpectVec(back, local, 0.05f);
    }
    // The camera canvas fills the screen: its corners land on the screen corners.
    const auto corners = Rt(ui.root)->WorldCorners();
    ExpectVec(eng::WorldToScreenPoint(c, corners[0]), {0, 0}, 0.05f);
    ExpectVec(eng::WorldToScreenPoint(c, corners[2]), {1080, 2400}, 0.05f);
  }
}

}  // namespace
