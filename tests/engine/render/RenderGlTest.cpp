// GL tests: an offscreen context (SDL offscreen driver, EGL, llvmpipe), real
// draws, pixels read back. ctest sets SDL_VIDEODRIVER=offscreen.
//
// Reference image: tests/fixtures/render/island_scene.png. Re-record it after an
// intended change of the look with CROWD_BLESS=1. The look screenshot for the
// team is written when CROWD_RENDER_DEMO names a PNG path.

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/MeshBuilders.h"
#include "tests/engine/render/DemoScene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace eng;

class RenderGl : public ::testing::Test {
 protected:
  void SetUp() override { Make(160, 160); }
  void Make(int w, int h, int samples = 0) {
    renderer.reset();
    context.reset();
    context = RenderContext::CreateOffscreen(w, h, samples);
    ASSERT_NE(context, nullptr) << "no offscreen GL 3.3 context (is SDL_VIDEODRIVER=offscreen usable?)";
    renderer = CreateRenderer(context.get());
  }
  void TearDown() override {
    renderer.reset();
    context.reset();
    ShaderGlobals::Clear();
  }
  static Camera TopCamera() {
    Camera c;
    c.orthographic = true;
    c.orthographicSize = 5.0f;
    c.LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    c.clearColour = {0, 0, 0, 1};
    return c;
  }
  void RenderOne(const DrawList& list, Camera& cam) {
    Camera* cams[] = {&cam};
    renderer->RenderFrame(list, cams);
  }
  static glm::ivec4 Pixel(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<RenderContext> context;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderGl, PropertyBlocksOverrideTheSharedMaterial) {
  Mesh quad(meshes::Quad({4, 8}));
  auto unlit = Material::Create("Unlit");
  unlit->SetColor({1, 1, 1, 1});
  PropertyBlock red;
  red.SetColor("_Color", {1, 0, 0, 1});
  DrawList list;
  list.Draw(quad, *unlit, glm::translate(glm::mat4(1.0f), {-2.5f, 0, 0}));
  list.Draw(quad, *unlit, glm::translate(glm::mat4(1.0f), {2.5f, 0, 0}), 0, &red);
  Camera cam = TopCamera();
  renderer->settings.fog = false;
  RenderOne(list, cam);
  const Image img = context->ReadPixels();
  EXPECT_EQ(Pixel(img, 30, 80), glm::ivec4(255, 255, 255, 255));  // left: the material
  EXPECT_EQ(Pixel(img, 130, 80), glm::ivec4(255, 0, 0, 255));     // right: the block
  EXPECT_EQ(Pixel(img, 80, 80), glm::ivec4(0, 0, 0, 255));        // the gap: clear colour
}

TEST_F(RenderGl, ScissorBandClipsOpaqueDrawsOnly) {
  Mesh quad(meshes::Quad({20, 20}));
  auto unlit = Material::Create("Unlit");
  auto glass = Material::Create("UnlitTransparent");
  glass->SetColor({0, 0, 1, 0.5f});
  DrawList list;
  list.Draw(quad, *unlit, glm::mat4(1.0f));
  list.Draw(quad, *glass, glm::translate(glm::mat4(1.0f), {0, 1, 0}));
  Camera cam = TopCamera();
  cam.scissor = RectInt{0, 40, 160, 80};  // rows 40..119 from the bottom
  renderer->settings.fog = false;
  RenderOne(list, cam);
  const Image img = context->ReadPixels();  // rows from the top
  auto near = [](glm::ivec4 a, glm::ivec4 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(1))); };
  EXPECT_TRUE(near(Pixel(img, 80, 80), {128, 128, 255, 255}));  // white under half-blue glass
  EXPECT_TRUE(near(Pixel(img, 80, 10), {0, 0, 128, 255}));      // above the band: glass over clear
  EXPECT_TRUE(near(Pixel(img, 80, 150), {0, 0, 128, 255}));     // below the band
}

TEST_F(RenderGl, RenderTargetColourAndDepthCanBeSampledThroughGlobals) {
  // Pass 1: a red box into a target, colour and depth.
  Mesh box(meshes::Box({2, 2, 2}));
  auto unlit = Material::Create("Unlit");
  unlit->SetColor({1, 0, 0, 1});
  auto target = RenderTarget::Create(64, 64, true, true, "refraction");
  Camera below = TopCamera();
  below.target = target;
  below.clearColour = {0, 1, 0, 1};
  DrawList first;
  first.Draw(box, *unlit, glm::mat4(1.0f));
  renderer->settings.fog = false;
  renderer->RenderCamera(first, below);
  const Image rt = renderer->ReadPixels(target.get());
  ASSERT_EQ(rt.width, 64);
  EXPECT_EQ(Pixel(rt, 32, 32), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(Pixel(rt, 2, 2), glm::ivec4(0, 255, 0, 255));

  // Pass 2: a custom shader shows the colour texture on the left half and the
  // depth texture on the right, both read from globals.
  ShaderGlobals::SetTexture("_WaterRefractionTex", target->ColourTexture());
  ShaderGlobals::SetTexture("_WaterRefractionDepthTex", target->DepthTexture());
  auto shader = Shader::Create("show refraction", R"(
out vec2 v_UV;
void main() { v_UV = a_UV0; gl_Position = u_ViewProj * i_Model * vec4(a_Position, 1.0); }
)",
                               R"(
uniform sampler2D _WaterRefractionTex;
uniform sampler2D _WaterRefractionDepthTex;
in vec2 v_UV;
out vec4 o_Colour;
void main() {
  vec2 uv = vec2(fract(v_UV.x * 2.0), v_UV.y);
  o_Colour = v_UV.x < 0.5 ? texture(_WaterRefractionTex, uv)
                          : vec4(vec3(texture(_WaterRefractionDepthTex, uv).r), 1.0);
}
)");
  Material show(shader);
  Mesh quad(meshes::Quad({10, 10}));  // fills the view
  DrawList second;
  second.Draw(quad, show, glm::mat4(1.0f));
  Camera cam = TopCamera();
  cam.orthographicSize = 5.0f;
  RenderOne(second, cam);
  const Image img = context->ReadPixels();
  EXPECT_EQ(Pixel(img, 40, 80), glm::ivec4(255, 0, 0, 255));  // the box's colour
  EXPECT_EQ(Pixel(img, 2, 80), glm::ivec4(0, 255, 0, 255));   // the target's clear colour
  // Depth: the box top (nearer) is darker than the cleared far plane (1.0).
  EXPECT_LT(Pixel(img, 120, 80).r, 250);
  EXPECT_EQ(Pixel(img, 82, 80).r, 255);
}

TEST_F(RenderGl, ManyInstancesDrawInOneCallWithTheirColours) {
  Mesh figure(meshes::Character({}));
  auto lit = Material::Create("Unlit");
  std::vector<InstanceData> crowd;
  for (int i = 0; i < 1600; ++i) {
    const float x = -4.875f + 0.25f * float(i % 40), z = -4.875f + 0.25f * float(i / 40);
    crowd.push_back({glm::scale(glm::translate(glm::mat4(1.0f), {x, 0, z}), glm::vec3(0.25f)),
                     i < 800 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1)});
  }
  DrawList list;
  list.DrawInstanced(figure, *lit, crowd);
  Camera cam = TopCamera();
  renderer->settings.fog = false;
  RenderOne(list, cam);
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  EXPECT_EQ(renderer->Stats().instances, 1600);
  const Image img = context->ReadPixels();
  // Top half of the image is -z (the first 800, red bodies), bottom half blue.
  auto count = [&](int y0, int y1, int channel) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width; ++x) n += img.At(x, y)[channel] > 200 && img.At(x, y)[1] < 100;
    return n;
  };
  EXPECT_GT(count(0, 80, 0), 500);
  EXPECT_EQ(count(0, 80, 2), 0);
  EXPECT_GT(count(80, 160, 2), 500);
}

TEST_F(RenderGl, BrokenShadersAreLoggedAndSkipped) {
  LogCapture log;
  auto shader = Shader::Create("broken", "void main() { gl_Position = nonsense; }", "void main() {}");
  Material m(shader);
  Mesh box(meshes::Box({1, 1, 1}));
  DrawList list;
  list.Draw(box, m, glm::mat4(1.0f));
  Camera cam = TopCamera();
  RenderOne(list, cam);
  RenderOne(list, cam);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("shader 'broken' (vertex) does not compile"));
  EXPECT_EQ(Pixel(context->ReadPixels(), 80, 80), glm::ivec4(0, 0, 0, 255));
}

TEST_F(RenderGl, ResourcesSurviveANewContextAndDynamicMeshesUpdate) {
  Mesh quad(meshes::Quad({4, 4}, {0, 1, 0, 1}));
  quad.dynamic = true;
  auto unlit = Material::Create("Unlit");
  DrawList list;
  list.Draw(quad, *unlit, glm::mat4(1.0f));
  Camera cam = TopCamera();
  renderer->settings.fog = false;
  RenderOne(list, cam);
  EXPECT_EQ(Pixel(context->ReadPixels(), 80, 80), glm::ivec4(0, 255, 0, 255));
  Make(160, 160);  // the shader and mesh were uploaded to the old context
  renderer->settings.fog = false;
  for (auto& c : quad.EditData().colours) c = {1, 1, 0, 1};
  quad.MarkChanged();
  RenderOne(list, cam);
  EXPECT_EQ(Pixel(context->ReadPixels(), 80, 80), glm::ivec4(255, 255, 0, 255));
}

TEST_F(RenderGl, FogBlendsTowardTheFogColourWithDistance) {
  Mesh quad(meshes::Quad({200, 200}));
  auto unlit = Material::Create("Unlit");
  DrawList list;
  list.Draw(quad, *unlit, glm::mat4(1.0f));
  Camera cam;
  cam.LookAt({0, 2, 0}, {0, 0, -50});
  cam.clearColour = {0, 0, 0, 1};
  renderer->settings.fog = true;
  renderer->settings.fogColour = {0, 0, 1, 1};
  renderer->settings.fogStart = 5.0f;
  renderer->settings.fogEnd = 60.0f;
  RenderOne(list, cam);
  const Image img = context->ReadPixels();
  const glm::ivec4 near = Pixel(img, 80, 155), far = Pixel(img, 80, 84);
  EXPECT_GT(near.r, 200);  // white ground close by
  EXPECT_LT(far.r, near.r - 60);
  EXPECT_GT(far.b, 200);
}

// The back-end leaves a depth-only clear of the screen until a draw tests depth there;
// what is drawn must be as if every clear had been done in its turn.
TEST_F(RenderGl, ADepthOnlyClearHoldsForTheDrawsAfterIt) {
  for (int samples : {0, 4}) {
    Make(160, 160, samples);
    Mesh quad(meshes::Quad({20, 20}));
    auto red = Material::Create("Unlit");
    red->SetColor({1, 0, 0, 1});
    auto green = Material::Create("Unlit");
    green->SetColor({0, 1, 0, 1});
    DrawList list;
    list.Draw(quad, *red, glm::translate(glm::mat4(1.0f), {0, 2, 0}), 0);  // nearer the camera
    list.Draw(quad, *green, glm::mat4(1.0f), 1);
    renderer->settings.fog = false;
    Camera near = TopCamera(), clear = TopCamera(), far = TopCamera();
    near.cullingMask = 1u << 0;
    clear.clearFlags = ClearFlags::DepthOnly;
    clear.cullingMask = 0;  // draws nothing
    clear.depth = 1;
    far.clearFlags = ClearFlags::Nothing;
    far.cullingMask = 1u << 1;
    far.depth = 2;
    auto frame = [&](std::vector<Camera*> cameras) {
      renderer->RenderFrame(list, cameras);
      const Image img = context->ReadPixels();
      return std::make_pair(Pixel(img, 30, 80), Pixel(img, 130, 80));
    };
    const glm::ivec4 r(255, 0, 0, 255), g(0, 255, 0, 255);
    // Depth cleared on the left half only: the far quad shows there alone.
    clear.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(frame({&near, &clear, &far}), std::make_pair(g, r)) << samples << " samples";
    // Without the clear the near quad hides the far one.
    EXPECT_EQ(frame({&near, &far}), std::make_pair(r, r)) << samples << " samples";
    // Owed from the last frame, cancelled by this frame's full clear: no trace of it.
    clear.viewport = {};
    renderer->RenderFrame(list, std::vector<Camera*>{&near, &clear});
    EXPECT_EQ(frame({&near, &far}), std::make_pair(r, r)) << samples << " samples";
    // Two clears of different areas both hold.
    Camera right = clear;
    clear.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.depth = 1.5f;
    EXPECT_EQ(frame({&near, &clear, &right, &far}), std::make_pair(g, g)) << samples << " samples";
  }
}

TEST_F(RenderGl, IslandSceneMatchesReference) {
  Make(270, 480, 4);
  test::DemoScene scene;
  test::DemoScene::Look(renderer->settings);
  DrawList list;
  scene.Fill(list);
  RenderOne(list, scene.camera);
  const Image actual = context->ReadPixels();
  ASSERT_EQ(actual.width, 270);
  ASSERT_EQ(actual.height, 480);

  const auto reference = test::FixturesDir() / "render" / "island_scene.png";
  if (const char* bless = std::getenv("CROWD_BLESS"); bless && std::string(bless) == "1") {
    ASSERT_TRUE(WritePng(reference, actual));
    GTEST_SKIP() << "reference re-recorded: " << reference;
  }
  const Image expected = ReadPng(reference);
  ASSERT_FALSE(expected.Empty()) << "missing reference " << reference << " (record with CROWD_BLESS=1)";
  const ImageDiff diff = CompareImages(actual, expected, 8);
  const int64_t allowed = int64_t(actual.width) * actual.height / 200;  // 0.5 %
  if (diff.pixelsOver > allowed || !diff.sameSize) {
    const auto out = std::filesystem::temp_directory_path() / "crowd-render-test";
    std::filesystem::create_directories(out);
    WritePng(out / "island_scene.actual.png", actual);
    if (!diff.difference.Empty()) WritePng(out / "island_scene.diff.png", diff.difference);
    FAIL() << diff.pixelsOver << " pixels differ by more than 8 (allowed " << allowed << ", largest delta "
           << diff.maxChannelDelta << "); actual and difference images in " << out;
  }
}

TEST_F(RenderGl, LookScreenshotForTheTeam) {
  const char* path = std::getenv("CROWD_RENDER_DEMO");
  if (!path) GTEST_SKIP() << "set CROWD_RENDER_DEMO=file.png to write the look screenshot";
  Make(1080, 1920, 4);
  test::DemoScene scene;
  test::DemoScene::Look(renderer->settings);
  DrawList list;
  scene.Fill(list);
  RenderOne(list, scene.camera);
  ASSERT_TRUE(context->SaveScreenshot(path));
}

}  // namespace
