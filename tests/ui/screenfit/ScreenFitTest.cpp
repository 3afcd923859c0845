// Safe-region helpers, FullyAdjusted, the scissor band of the opaque pass, the
// tall-screen scaler and the normalised image.

#include <gtest/gtest.h>

#include "engine/canvas/Graphic.h"
#include "tests/ui/UiTestRig.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/RenderComponents.h"
#include "gameplay/camera/CameraManager.h"
#include "ui/screenfit/IPhoneXMaskHelper.h"
#include "ui/screenfit/NonDrawingGraphic.h"
#include "ui/screenfit/SetCanvasCamera.h"
#include "ui/screenfit/UIConstraintHelper.h"
#include "ui/screenfit/NormalisedImage.h"
#include "ui/screenfit/ScissorHelper.h"
#include "ui/screenfit/iPhoneXScaler.h"

#include "engine/render/Camera.h"
namespace cliptest {
// Both functions are defined in ClipRigCamera.cpp, so the declarations must match it exactly or
// the test no longer links. The result refers to the camera's own optional, so it shows the
// current value and not a copy.
const std::optional<eng::RectInt>& ScissorOf(eng::CameraComponent& camera);
void UseCamera(cScissorHelper& helper, eng::CameraComponent* camera);
}

namespace {

using uitest::UiRig;

// Gives null for an object that has a plain transform. The tests dereference the result unchecked,
// so pass only objects created with a RectTransform.
eng::RectTransform* Rt(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(&go->GetTransform()); }

// Both anchors are the same point, so the parent's size adds nothing and the size delta is the
// box's own size. The position is left at its default.
eng::GameObject* Box(UiRig& rig, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size) {
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>(name, &rig.ui->GetTransform());
  eng::RectTransform* rt = Rt(go);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  return go;
}

// Writes the totals together with their parts so that the two agree: 20 of safe region and 50 of
// banner make a bottom border of 70.
void SetBorders(cUIManager& m, float topSafe, float topBanner, float bottomSafe, float bottomBanner, float left = 0,
                float right = 0) {
  m.m_UIBorderTop_SafeRegion = topSafe;
  m.m_UIBorderTop_Banner = topBanner;
  m.m_UIBorderBottom_SafeRegion = bottomSafe;
  m.m_UIBorderBottom_Banner = bottomBanner;
  m.m_UIBorderTop = topSafe + topBanner;
  m.m_UIBorderBottom = bottomSafe + bottomBanner;
  m.m_UIBorderLeft = left;
  m.m_UIBorderRight = right;
}

// Each case gets its own rig, so borders and helpers from one row can't affect the next.
TEST(SafeRegion, HelpersMoveAndShrinkByTheBordersFromTheDesignersLayoutEachFrame) {
  struct Case {
    const char* what;
    cSafeRegionHelper::eHelperType type;
    int inputs;
    glm::vec4 borders;  // top safe, top banner, bottom safe, bottom banner
    glm::vec2 size, position;  // expected, from 500 x 500 at (0, 0)
  };
  using T = cSafeRegionHelper::eHelperType;
  const int both = cSafeRegionHelper::SAFE_REGION | cSafeRegionHelper::BANNER_ADS;
  // ALL takes both borders off the height, 500 - 40 - 20 = 440, and moves the centre by half their
  // difference, (20 - 40) / 2 = -10. With the banner input alone, a banner of 50 counts as 50 + 20
  // = 70, but without a banner the 20 of safe region is not applied.
  const Case cases[] = {
      {"TOP moves down, keeps its size", T::TOP, both, {40, 0, 0, 0}, {500, 500}, {0, -40}},
      {"ALL: 60 shorter, 10 down", T::ALL, both, {40, 0, 20, 0}, {500, 440}, {0, -10}},
      {"BOTTOM moves up", T::BOTTOM, both, {40, 0, 20, 30}, {500, 500}, {0, 50}},
      {"safe region only ignores a banner", T::BOTTOM, cSafeRegionHelper::SAFE_REGION, {0, 0, 20, 50}, {500, 500}, {0, 20}},
      {"a banner brings the safe region in", T::BOTTOM, cSafeRegionHelper::BANNER_ADS, {0, 0, 20, 50}, {500, 500}, {0, 70}},
      {"banner input alone, no banner", T::BOTTOM, cSafeRegionHelper::BANNER_ADS, {0, 0, 20, 0}, {500, 500}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiRig rig(UiRig::Order({}));
    SetBorders(*rig.manager, c.borders.x, c.borders.y, c.borders.z, c.borders.w);
    eng::GameObject* go = Box(rig, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 500});
    auto* helper = go->AddComponent<cSafeRegionHelper>();
    helper->m_HelperType = c.type;
    helper->m_RespectInputs = c.inputs;
    rig.Tick(3);  // applied from the designer's values every frame, not compounded
    // A helper that started from its own last result would have moved three times by now: -120
    // instead of -40 in the first case.
    EXPECT_EQ(Rt(go)->SizeDelta(), c.size);
    EXPECT_EQ(Rt(go)->AnchoredPosition(), c.position);
  }
}

// Two helpers run in the same frame, so an event raised by each of them would be counted six times
// in three frames, not three.
TEST(SafeRegion, FullyAdjustedIsRaisedOncePerFrameAfterTheLastHelper) {
  UiRig rig(UiRig::Order({}));
  SetBorders(*rig.manager, 40, 0, 0, 0);
  auto* a = Box(rig, "A", {0.5f, 1}, {0.5f, 1}, {100, 100})->AddComponent<cSafeRegionHelper>();
  eng::GameObject* b = Box(rig, "B", {0.5f, 1}, {0.5f, 1}, {100, 100});
  b->AddComponent<cSafeRegionHelper>()->m_HelperType = cSafeRegionHelper::eHelperType::TOP;
  int raised = 0;
  glm::vec2 seen(0.0f);
  cSafeRegionHelper::FullyAdjusted.Subscribe([&] {
    ++raised;
    // Reads the second box while the event is being raised. If it came before that box's helper
    // had run, this would record the unadjusted position.
    seen = Rt(b)->AnchoredPosition();
  });
  rig.Tick(3);
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(seen, glm::vec2(0, -40)) << "listeners see the final layout";

  // One helper is switched off as a component and the other through its object; AnyEnabled has to
  // count both as off.
  a->SetEnabled(false);
  b->SetActive(false);
  EXPECT_FALSE(cSafeRegionHelper::AnyEnabled());
  rig.Tick(2);
  // Three from the frames with helpers plus two from the frames without: listeners are still told
  // once per frame.
  EXPECT_EQ(raised, 5) << "the UI manager raises it when no helper is enabled";
}

// Two bars with a scissor helper each, both inactive at first, so nothing is clipped until a test
// activates one. The bottom bar's inner edge is at y = 300.
struct ClipRig : UiRig {
  eng::GameObject* top = nullptr;
  eng::GameObject* bottom = nullptr;
  ClipRig() : UiRig(Order({}), {1080, 2400}) {
    // Matching the width, canvas units are pixels here: a 200-unit top bar's
    // inner edge is at y = 2200.
    top = Box(*this, "TopBar", {0.5f, 1}, {0.5f, 1}, {1080, 200});
    bottom = Box(*this, "BottomBar", {0.5f, 0}, {0.5f, 0}, {1080, 300});
    top->SetActive(false);
    bottom->SetActive(false);
    for (eng::GameObject* go : {top, bottom}) {
      // The bars are already inactive here, so the camera and the edge are set before a helper
      // first becomes active.
      auto* s = go->AddComponent<cScissorHelper>();
      cliptest::UseCamera(*s, camera);
      s->m_TopEdge = go == top;
    }
  }
  const std::optional<eng::RectInt>& Scissor() { return cliptest::ScissorOf(*camera); }
};

// Follows the band through all four combinations of the two bars. Each change needs a frame before
// the camera's scissor is read.
TEST(VerticalClipping, ATopBarAt2200ClipsTheOpaquePassTo2201Rows) {
  ClipRig rig;
  rig.top->SetActive(true);
  rig.Tick();
  // The same object is used to the end of the test, so m_Any is expected to change on it in place
  // as bars come and go.
  VerticalClipping* clip = VerticalClipping::For(rig.camera);
  ASSERT_TRUE(clip->m_Any);
  eng::Rect r;
  // The argument scales the rectangle: 2201 rows at 1.0 become 1100.5 at 0.5. Rows count from the
  // bottom, so the top bar shortens the height and leaves the minimum at 0.
  clip->GetScissorRect(1.0f, r);
  EXPECT_FLOAT_EQ(r.min.x, 0);
  EXPECT_FLOAT_EQ(r.min.y, 0);
  EXPECT_FLOAT_EQ(r.size.x, 1080.5f);
  EXPECT_FLOAT_EQ(r.size.y, 2201);
  // The camera's rectangle is in whole pixels, so the half pixel in the 1080.5 width is dropped.
  EXPECT_EQ(rig.Scissor(), (eng::RectInt{0, 0, 1080, 2201}));
  clip->GetScissorRect(0.5f, r);
  EXPECT_FLOAT_EQ(r.size.y, 1100.5f);

  rig.bottom->SetActive(true);
  rig.Tick();
  // The bottom limit is 300 - 1 = 299 and the top limit is still 2201, which leaves 2201 - 299 =
  // 1902 rows.
  EXPECT_EQ(rig.Scissor(), (eng::RectInt{0, 299, 1080, 1902}));  // the view reaches 1 px under each bar

  rig.top->SetActive(false);  // the top limit goes: up to the screen's top
  rig.Tick();
  // 2400 - 299 = 2101 rows remain once only the bottom bar limits the view.
  EXPECT_EQ(rig.Scissor(), (eng::RectInt{0, 299, 1080, 2101}));
  rig.bottom->SetActive(false);
  rig.Tick();
  EXPECT_FALSE(clip->m_Any);
  // With no bar left the scissor is removed altogether, not set to the full screen.
  EXPECT_FALSE(rig.Scissor().has_value());
}

// The camera is deliberately not set. Two frames must pass without the helper taking hold of any
// clipping data.
TEST(VerticalClipping, AHelperWithoutACameraDoesNothing) {
  UiRig rig(UiRig::Order({}));
  auto* s = Box(rig, "Bar", {0.5f, 1}, {0.5f, 1}, {1080, 200})->AddComponent<cScissorHelper>();
  rig.Tick(2);
  EXPECT_FALSE(s->m_CameraData);
}

// A custom scale of (0, 0) selects the default 0.83. A top border of 30 is enough to shrink the
// content on a 1080 x 1920 screen, which is left at 1 without it.
TEST(ScreenFit, TheTallScreenScalerShrinksOnTallOrNotchedScreensOnly) {
  struct Case {
    glm::ivec2 screen;
    float topBorder;
    glm::vec2 custom;
    float expected;
  };
  const Case cases[] = {{{1080, 1920}, 0, {0, 0}, 1.0f},
                        {{1080, 2400}, 0, {0, 0}, 0.83f},
                        {{1080, 1920}, 30, {0, 0}, 0.83f},
                        {{1080, 2400}, 0, {0.9f, 0.9f}, 0.9f}};
  for (const Case& c : cases) {
    UiRig rig(UiRig::Order({}), c.screen);
    rig.manager->m_UIBorderTop = c.topBorder;
    eng::GameObject* go = Box(rig, "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    // Inactive while the helper is added, so its custom scale is in place when it wakes. No frame
    // is run afterwards: the scale checked below has to be applied by the activation itself.
    go->SetActive(false);
    go->AddComponent<ciPhoneXScaler>()->m_iPhoneScale = c.custom;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, c.expected) << c.screen.y << " " << c.topBorder;
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().z, 1.0f);
  }
}

// With the pivot at a quarter of the width, x runs from -50 to 150, so (x + 50) / 200 covers 0 to
// 1 across the mesh. An image that assumed a centred pivot would fail on x.
TEST(ScreenFit, NormalisedImageSpansItsMeshWithTheSecondUvs) {
  UiRig rig(UiRig::Order({}));
  auto* img = Box(rig, "Img", {0.5f, 0.5f}, {0.25f, 0.5f}, {200, 100})->AddComponent<cNormalisedImage>();
  eng::MeshBuilder mb;
  img->PopulateMesh(mb);
  ASSERT_EQ(mb.vertices.size(), 4u);
  for (const eng::UiVertex& v : mb.vertices) {
    EXPECT_FLOAT_EQ(v.uv1.x, (v.position.x + 50) / 200);
    EXPECT_FLOAT_EQ(v.uv1.y, (v.position.y + 50) / 100);
  }
}

// Vertices come four to a quad, so index 0 belongs to the first quad and index 8 starts the third.
TEST(ScreenFit, MaskQuadsMarkInnerAndOuterAreasInVertexAlpha) {
  UiRig rig(UiRig::Order({}));
  auto* mask = Box(rig, "Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100})->AddComponent<cIPhoneXMaskHelper>();
  eng::MeshBuilder mb;
  mask->PopulateMesh(mb);
  EXPECT_EQ(mb.vertices.size(), 6u * 4u);  // the notch is six quads
  EXPECT_EQ(mb.vertices[0].colour.a, 0.0f);   // the outer corner
  EXPECT_EQ(mb.vertices[8].colour.a, 1.0f);   // the notch body
  mask->setMaskType(cIPhoneXMaskHelper::eMaskType::CORNER);
  // The same builder is used again without clearing it. Four vertices afterwards, not 28, show
  // that PopulateMesh replaces the earlier mesh.
  mask->PopulateMesh(mb);
  ASSERT_EQ(mb.vertices.size(), 4u);
  // Two triangles that share the edge between vertices 0 and 2. The order is compared exactly, so
  // a change of winding fails too.
  EXPECT_EQ(mb.indices, (std::vector<uint32_t>{0, 2, 1, 3, 2, 0}));
  EXPECT_EQ(mb.vertices[1].uv0, glm::vec2(1, 0)) << "a corner's u runs across it";
}

}  // namespace

namespace {

TEST(ScreenFit, AConstraintHelperFitsBetweenItsSiblingsOrScalesDownToFit) {
  // Screen and reference 1080 x 1920: a canvas unit is a pixel. The top bar's lower
  // edge is at 600 above the centre, the bottom bar's upper edge 750 below it.
  struct Case { bool scaleDownOnly, centring; float ownHeight, y, height, scale; };
  // The usable edges are 600 - 10 = 590 and -750 + 20 = -730: a gap of 1320 centred on (590 - 730)
  // / 2 = -70. A list of 2000 needs 1320 / 2000 = 0.66, while one of 1000 already fits and keeps
  // scale 1.
  const Case cases[] = {
      {false, false, 400, -70, 1320, 1},     // stretched between 590 and -730
      {true, false, 2000, 0, 2000, 0.66f},   // 1320 of 2000: scaled down, left where it was
      {true, true, 2000, -70, 2000, 0.66f},  // and centred between the edges
      {true, true, 1000, -70, 1000, 1},      // never scaled up
  };
  for (const Case& c : cases) {
    UiRig rig(UiRig::Order({}), {1080, 1920});
    // The siblings and the helper on a page's panel (the canvas root itself sits at
    // the screen's centre in pixels).
    eng::GameObject* panel = Box(rig, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920});
    // Children are anchored to the panel's centre, so their positions are offsets from it: the
    // header at 700 with height 200 has its lower edge at 600.
    auto child = [&](const char* name, glm::vec2 pos, glm::vec2 size) {
      eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>(name, &panel->GetTransform());
      Rt(go)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      Rt(go)->SetSizeDelta(size);
      Rt(go)->SetAnchoredPosition(pos);
      return go;
    };
    eng::GameObject* top = child("Header", {0, 700}, {1080, 200});
    eng::GameObject* bottom = child("Footer", {0, -800}, {1080, 100});
    eng::GameObject* go = child("List", {0, 0}, {900, c.ownHeight});
    // Kept inactive until the siblings, offsets and modes are all set, so the helper never wakes
    // half configured.
    go->SetActive(false);
    auto* fit = go->AddComponent<cUIConstraintHelper>();
    fit->m_TopEdgeSibling = Rt(top);
    fit->m_BottomEdgeSibling = Rt(bottom);
    // Offsets are positive upwards, so -10 lowers the top limit and 20 raises the bottom one; both
    // narrow the gap.
    fit->m_TopEdgeOffset = -10;
    fit->m_BottomEdgeOffset = 20;
    fit->m_ScaleDownOnly = c.scaleDownOnly;
    fit->m_WithCentering = c.centring;
    go->SetActive(true);
    rig.Tick();
    SCOPED_TRACE(testing::Message() << c.scaleDownOnly << c.centring << " " << c.ownHeight);
    EXPECT_NEAR(Rt(go)->AnchoredPosition().y, c.y, 0.01f);
    // The rectangle's height doesn't include the scale, so a list that was scaled down still
    // reports 2000 here.
    EXPECT_NEAR(Rt(go)->GetRect().Height(), c.height, 0.01f);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, c.scale, 1e-4f);
    EXPECT_FLOAT_EQ(Rt(go)->AnchoredPosition().x, 0.0f) << "x is kept";
  }
}

TEST(ScreenFit, ANonDrawingGraphicDrawsNothingButTakesTouches) {
  UiRig rig(UiRig::Order({}), {1080, 1920});
  eng::GameObject* go = Box(rig, "PressArea", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  auto* area = go->AddComponent<cNonDrawingGraphic>();
  eng::MeshBuilder mb;
  area->PopulateMesh(mb);
  EXPECT_TRUE(mb.vertices.empty());
  // The version is taken before the two requests; it would change if either of them led to a
  // rebuild.
  const uint64_t version = area->Version();
  area->SetDirty();
  area->SetColour({1, 0, 0, 1});
  EXPECT_EQ(area->Version(), version) << "rebuild requests are ignored";
  rig.Tick();
  // The area is 100 high around y = 960, so it covers 910 to 1010. The point at 1100 below lies
  // outside it.
  EXPECT_TRUE(area->Raycast({540, 960}, nullptr)) << "the centre of the screen is inside";
  EXPECT_FALSE(area->Raycast({540, 1100}, nullptr));
}

TEST(ScreenFit, SetCanvasCameraBindsAWorldCanvasToTheMainCameraAndTurnsItToFaceTheSameWay) {
  UiRig rig(UiRig::Order({}), {1080, 1920});
  eng::GameObject* camGo = &rig.camera->GetGameObject();
  // The 30 degree tilt separates the two cases: an unrotated canvas has a dot product of cos 30,
  // about 0.87, with the camera's direction, well under the 0.99 limit.
  camGo->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  eng::GameObject* rigGo = rig.world.CreateGameObject("CameraRig");
  // The camera manager is activated only once its main camera is set, and before either canvas
  // exists that has to find that camera.
  rigGo->SetActive(false);
  rigGo->AddComponent<cCameraManager>()->m_MainCamera = rig.camera;
  rigGo->SetActive(true);

  for (bool rotate : {false, true}) {
    eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>(rotate ? "Facing" : "Fixed");
    // World-space mode and the rotate flag must be set before the component wakes, so the object
    // stays inactive until then.
    go->SetActive(false);
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetMode(eng::RenderMode::WorldSpace);
    go->AddComponent<cSetCanvasCamera>()->m_RotateToCam = rotate;
    go->SetActive(true);
    rig.Tick();
    EXPECT_NE(canvas->EventCamera(), nullptr) << "touches on it go through the main camera";
    const glm::vec3 forward = go->GetTransform().Forward();
    const glm::vec3 camForward = camGo->GetTransform().Forward();
    if (rotate) EXPECT_NEAR(glm::dot(forward, camForward), 1.0f, 1e-5f);
    else EXPECT_LT(glm::dot(forward, camForward), 0.99f) << "left as it is";
  }
}

}  // namespace
