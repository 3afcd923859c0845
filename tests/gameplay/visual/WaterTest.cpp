// Water refraction: the refraction pass of every frame, its guard, quality, the
// squash, and (with an offscreen GL context) that nothing above the water plane
// reaches the refraction image.

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraUtils.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "gameplay/visual/WaterRendering.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace {

// Searching backwards from position 0 can only match at index 0, so this is a prefix test; an
// empty prefix would count every recorded pass.
int Passes(const eng::NullRenderer& r, const std::string& prefix) {
  int n = 0;
  for (const auto& p : r.Passes()) n += p.camera.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// The world is given a pointer to render, so render is declared first and destroyed after it. The
// destructor body runs before either goes, so the globals are cleared while world and render still
// exist.
struct WaterTest : ::testing::Test {
  eng::RenderSystem render;
  eng::World world;
  eng::CameraComponent* cam = nullptr;
  WaterRendering* water = nullptr;
  WaterTest() {
    world.AddSystem(&render);
    auto* go = world.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0.0f, 12.0f, -10.0f});
    go->GetTransform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    cam = go->AddComponent<eng::CameraComponent>();
    water = world.CreateGameObject("Sea")->AddComponent<WaterRendering>();
  }
  ~WaterTest() override {
    test::ResetGlobals();
    eng::ShaderGlobals::Clear();
  }
  // The cast is to a reference, so a render system holding another kind of renderer throws
  // std::bad_cast here instead of handing back a null pointer.
  eng::NullRenderer& Null() { return dynamic_cast<eng::NullRenderer&>(render.GetRenderer()); }
};

TEST(CameraUtilsTest, TheSquashIsClampedBetweenAThousandthAndOne) {
  // In range the squash is 1 - angle: 0.25 gives 0.75. An angle of 1 gives 0 and 3 gives -2, both
  // raised to 0.001; -2 gives 3, cut to 1. NaN must come out as 1, not be passed on.
  const struct { float angle, squash; } cases[] = {{0.0f, 1.0f}, {0.25f, 0.75f}, {1.0f, 0.001f}, {3.0f, 0.001f},
                                                   {-2.0f, 1.0f}, {NAN, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(eng::CameraUtils::RefractionSquash(c.angle), c.squash) << c.angle;
}

TEST(CameraUtilsTest, PlanesAndCloneFollowTheCamera) {
  eng::Camera src;
  src.LookAt({0, 5, 5}, {0, 0, 0});
  src.fieldOfView = 42.0f;
  src.depth = 3.0f;
  src.clearColour = {0.1f, 0.2f, 0.3f, 1.0f};
  eng::Camera dst;
  // The last argument is added to the source's depth: 3 + -2 = 1. The other modes are taken over
  // unchanged.
  eng::CameraUtils::CloneCameraModes(src, &dst, -2.0f);
  eng::CameraUtils::CloneCameraModes(src, nullptr, -2.0f);  // no destination: nothing happens
  EXPECT_FLOAT_EQ(dst.fieldOfView, 42.0f);
  EXPECT_FLOAT_EQ(dst.depth, 1.0f);
  EXPECT_EQ(dst.clearColour, src.clearColour);
  // The plane y = 1 facing up, in view space: the origin lies 1 below it, the
  // camera 4 above it.
  const glm::vec4 plane = eng::CameraUtils::CameraSpacePlane(src, {0, 0, 0}, {0, 1, 0}, 1.0f, 1.0f);
  // The plane is in view space, so the world origin has to be brought there too before the dot
  // product gives a signed distance.
  const glm::vec4 origin = src.WorldToCamera() * glm::vec4(0, 0, 0, 1);
  EXPECT_NEAR(glm::dot(glm::vec3(plane), glm::vec3(origin)) + plane.w, -1.0f, 1e-4f);
  // The camera is the origin of view space, so w alone is its distance to the plane: height 5 - 1
  // = 4.
  EXPECT_NEAR(plane.w, 4.0f, 1e-4f);
  // A zero normal gives a zero plane normal, not NaN.
  const glm::vec4 degenerate = eng::CameraUtils::CameraSpacePlane(src, {0, 0, 0}, {0, 0, 0}, 1.0f, 0.0f);
  // NaN compares unequal to everything, so exact equality rejects it as well as any non-zero
  // normal.
  EXPECT_EQ(glm::vec3(degenerate), glm::vec3(0.0f));
  // The reflection across y = 0 mirrors heights.
  const glm::vec4 r = eng::CameraUtils::CalculateReflectionMatrix({0, 1, 0, 0}) * glm::vec4(1, 2, 3, 1);
  EXPECT_EQ(r, glm::vec4(1, -2, 3, 1));
}

TEST_F(WaterTest, EachFrameDrawsOneRefractionPassBeforeTheCamerasAndPublishesItsImages) {
  world.Tick(1.0f / 60.0f);
  const auto& passes = Null().Passes();
  // ASSERT rather than EXPECT, because the lines below index both passes and must not run on a
  // shorter record.
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].camera.rfind("__RefCamera for ", 0), 0u);
  EXPECT_EQ(passes[1].camera, "Main Camera");
  ASSERT_NE(water->ColourTexture(), nullptr);
  EXPECT_EQ(water->ColourTexture()->Width(), 512);
  EXPECT_EQ(eng::ShaderGlobals::GetFloat(eng::ShaderProperty::ToId("_WaterRefractionOn")), 1.0f);
  const eng::PropertyValue* tex = eng::ShaderGlobals::Find(eng::ShaderProperty::ToId("_WaterRefractionTex"));
  ASSERT_NE(tex, nullptr);
  // Shared pointers compare by address, so the published texture must be the very object the
  // component holds, not an equal one.
  EXPECT_EQ(std::get<std::shared_ptr<eng::Texture>>(*tex), water->ColourTexture());
  const eng::PropertyValue* vp = eng::ShaderGlobals::Find(eng::ShaderProperty::ToId("_WaterVPMatrix"));
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(std::get<glm::mat4>(*vp), WaterRendering::RefractionCamera()->ViewProjection());

  // A frame drawn for the refraction camera alone starts no further refraction.
  Null().ClearRecord();
  eng::Camera* only[] = {WaterRendering::RefractionCamera()};
  render.GetRenderer().RenderFrame(render.List(), only);
  EXPECT_EQ(Null().Passes().size(), 1u);

  // A new size replaces both textures on the next frame.
  const auto oldColour = water->ColourTexture();
  const auto oldDepth = water->DepthTexture();
  water->TexSize = 256;
  world.Tick(1.0f / 60.0f);
  EXPECT_NE(water->ColourTexture(), oldColour);
  EXPECT_NE(water->DepthTexture(), oldDepth);
  EXPECT_EQ(water->DepthTexture()->Width(), 256);
  EXPECT_EQ(Passes(Null(), "__RefCamera for "), 1);
}

TEST_F(WaterTest, LowQualityAndADisabledSeaDrawNoRefraction) {
  // Levels 0 and 3 must be off and level 4, set after the loop, on, so the switch is checked on
  // both sides of its edge. The level is process-wide; the fixture's ResetGlobals puts it back.
  for (int level : {0, 3}) {
    eng::QualitySettings::SetQualityLevel(level);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(Passes(Null(), "__RefCamera for "), 0) << level;
    // The fallback of -1 keeps a property that was never set from passing as 0: the off state has
    // to be published.
    EXPECT_EQ(eng::ShaderGlobals::GetFloat(eng::ShaderProperty::ToId("_WaterRefractionOn"), -1.0f), 0.0f);
  }
  eng::QualitySettings::SetQualityLevel(4);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(Passes(Null(), "__RefCamera for "), 1);
  // Disabling takes effect at once: the camera and texture are checked as gone before another tick
  // runs.
  water->SetEnabled(false);
  EXPECT_EQ(WaterRendering::RefractionCamera(), nullptr);
  EXPECT_EQ(water->ColourTexture(), nullptr);
  world.Tick(1.0f / 60.0f);
  // The tick at level 4 recorded one such pass and nothing cleared the record since, so 0 also
  // relies on each tick starting a fresh record.
  EXPECT_EQ(Passes(Null(), "__RefCamera for "), 0);
  EXPECT_EQ(eng::ShaderGlobals::GetFloat(eng::ShaderProperty::ToId("_WaterRefractionOn"), -1.0f), 0.0f);
}

TEST_F(WaterTest, TheSceneCameraRefractionPublishesTheSameMatrixDefinition) {
  // The fixture's sea would add its own pass and publish its own _WaterVPMatrix, upsetting both
  // the count of three and the matrix check below.
  water->SetEnabled(false);
  auto* rig = world.CreateGameObject("Refraction");
  rig->AddComponent<eng::CameraComponent>();
  auto* child = world.CreateGameObject("Refraction depth");
  child->GetTransform().SetParent(&rig->GetTransform());
  child->AddComponent<eng::CameraComponent>();
  // Added last, once the rig has its camera and its child; OwnCamera must then be set without a
  // tick in between.
  auto* refraction = rig->AddComponent<RefractionRenderer>();
  ASSERT_NE(refraction->OwnCamera(), nullptr);
  world.Tick(1.0f / 60.0f);
  // Colour, depth, then the game camera; the two refraction cameras are not in the frame.
  ASSERT_EQ(Null().Passes().size(), 3u);
  EXPECT_EQ(Null().Passes()[0].camera, "Refraction");
  EXPECT_EQ(Null().Passes()[1].camera, "Refraction depth");
  EXPECT_EQ(Null().Passes()[2].camera, "Main Camera");
  EXPECT_EQ(refraction->VPMatrix(), refraction->OwnCamera()->ViewProjection());
  const eng::PropertyValue* vp = eng::ShaderGlobals::Find(eng::ShaderProperty::ToId("_WaterVPMatrix"));
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(std::get<glm::mat4>(*vp), refraction->VPMatrix());
  // Its own single-camera frame starts nothing more.
  Null().ClearRecord();
  eng::Camera* only[] = {refraction->OwnCamera()};
  render.GetRenderer().RenderFrame(render.List(), only);
  EXPECT_EQ(Null().Passes().size(), 1u);
}

// Read back from GL: a red slab above the water and a green one below, seen from
// above. The game camera sees red; the refraction image sees only green.
TEST(WaterGlTest, NothingAboveTheWaterPlaneReachesTheRefractionImage) {
#if defined(__SANITIZE_ADDRESS__)
  // llvmpipe's JIT keeps allocations LeakSanitizer cannot attribute to a module (the
  // render room's GL tests run without leak detection for the same reason).
  __lsan::ScopedDisabler glAllocationsAreNotOurs;
#endif
  // Declared before everything that draws with it, so it is destroyed last and the context
  // outlives the render system, mesh and materials.
  auto context = eng::RenderContext::CreateOffscreen(96, 96, 0);
  ASSERT_NE(context, nullptr) << "no offscreen GL 3.3 context";
  eng::RenderSystem render(context.get());
  // Fog would tint the slabs, and the colour thresholds below count on nearly pure red and green.
  render.GetRenderer().settings.fog = false;
  eng::World world;
  world.AddSystem(&render);
  auto* camGo = world.CreateGameObject("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
  camGo->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camGo->AddComponent<eng::CameraComponent>();
  cam->clearColour = {0, 0, 0, 1};
  auto* water = world.CreateGameObject("Sea")->AddComponent<WaterRendering>();
  water->TexSize = 64;
  eng::Mesh slab(eng::meshes::Quad({40, 40}));
  auto red = eng::Material::Create("Unlit");
  red->SetColor({1, 0, 0, 1});
  auto green = eng::Material::Create("Unlit");
  green->SetColor({0, 1, 0, 1});
  auto lie = [](float y) { return glm::translate(glm::mat4(1.0f), {0, y, 0}); };
  // Both slabs are submitted whichever camera is drawing, so red can be missing from the
  // refraction image only because that pass cut it. The callback refers to locals, so frames must
  // be drawn within this scope.
  render.onCollect.Subscribe([&](eng::DrawList& list) {
    list.Draw(slab, *red, lie(1.0f));
    list.Draw(slab, *green, lie(-1.0f));
  });
  world.Tick(1.0f / 60.0f);
  const eng::Image screen = render.GetRenderer().ReadPixels();
  // The centre of the 96 by 96 screen. From height 10 looking straight down, red at 1 is nearer
  // than green at -1 and hides it.
  const uint8_t* s = screen.At(48, 48);
  EXPECT_GT(s[0], 200);
  EXPECT_LT(s[1], 50);
  ASSERT_NE(WaterRendering::RefractionCamera(), nullptr);
  const eng::Image below = render.GetRenderer().ReadPixels(WaterRendering::RefractionCamera()->target.get());
  // 64 is the TexSize set above, which tells this image from the 96 pixel wide screen.
  ASSERT_EQ(below.width, 64);
  int redPixels = 0, greenPixels = 0;
  for (int y = 0; y < below.height; ++y)
    for (int x = 0; x < below.width; ++x) {
      const uint8_t* p = below.At(x, y);
      redPixels += p[0] > 128 ? 1 : 0;
      greenPixels += p[1] > 128 ? 1 : 0;
    }
  EXPECT_EQ(redPixels, 0);
  // Without this an empty image would pass the red check; green must cover more than 64 * 64 / 2 =
  // 2048 pixels.
  EXPECT_GT(greenPixels, below.width * below.height / 2);
}

}  // namespace
