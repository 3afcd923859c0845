// The canvas drawn through the renderer: a sample page (anchored images, a
// label with a colour tag, a button held down) rendered offscreen (SDL offscreen
// driver, EGL, llvmpipe) and compared with tests/fixtures/ui/sample_page.png.
// CROWD_BLESS=1 re-records the reference; on a mismatch the rendering and a
// difference image are written next to the test's temp folder and named in the
// failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRender.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/render/ReferenceImage.h"
#include "tests/support/Globals.h"

namespace {

constexpr glm::ivec2 kScreen{360, 640};  // a third of the 1080 x 1920 reference

struct SamplePage {
  eng::World world;
  eng::GameObject* root = nullptr;
  eng::EventSystem* events = nullptr;

  explicit SamplePage(const char* templatePath = "templates/ui/SamplePage.json") {
    test::ResetGlobals();
    eng::Assets::SetRoot(test::AssetsDir());
    eng::Canvas::SetScreenSize(kScreen);
    root = world.CreateGameObjectWith<eng::RectTransform>("UI");
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    events = world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    world.Instantiate(templatePath, &root->GetTransform());
    world.Tick(1.0f / 60.0f);
  }
  ~SamplePage() { eng::Canvas::ResetScreenSize(); }

  // Holds a finger down on the play button (bottom centre, 360 units up) and
  // lets its tint settle.
  void PressPlay() {
    const eng::PointerSample down{0, eng::PointerPhase::Began, {kScreen.x / 2.0f, 360.0f / 3.0f}};
    events->ProcessPointers({&down, 1});
    for (int i = 0; i < 12; ++i) world.Tick(1.0f / 60.0f);
  }
};

glm::ivec4 Pixel(const eng::Image& img, int x, int yFromBottom) {
  const uint8_t* p = img.At(x, img.height - 1 - yFromBottom);
  return {p[0], p[1], p[2], p[3]};
}

bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 3) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(tolerance)));
}

TEST(CanvasRenderGl, SamplePageMatchesItsReferenceImage) {
  SamplePage page;
  page.PressPlay();

  auto context = eng::RenderContext::CreateOffscreen(kScreen.x, kScreen.y, 0);
  ASSERT_NE(context, nullptr) << "no offscreen GL 3.3 context (is SDL_VIDEODRIVER=offscreen usable?)";
  auto renderer = eng::CreateRenderer(context.get());
  eng::Camera clear;
  clear.clearColour = {0.08f, 0.08f, 0.1f, 1.0f};
  eng::Camera* cams[] = {&clear};
  eng::DrawList nothing;
  renderer->RenderFrame(nothing, cams);
  eng::CanvasRender ui;
  ui.Render(*renderer);
  const eng::Image img = context->ReadPixels();
  ASSERT_EQ(img.width, kScreen.x);

  // Spot checks that say what is wrong before the image does.
  EXPECT_TRUE(Near(Pixel(img, 10, 300), {0x2E, 0x86, 0xDE, 255})) << "the full-screen background";
  EXPECT_TRUE(Near(Pixel(img, 90, 120), {46, 165, 99, 255})) << "the play button, tinted as pressed (0.75)";
  EXPECT_TRUE(Near(Pixel(img, 10, 630), {30, 87, 144, 255}, 4)) << "the top bar: 35% black over the background";

  uitest::ExpectMatchesReference(img, "sample_page");
}

TEST(CanvasRender, ClippedRunsGetTheirOwnScissoredPass) {
  // The null back-end records the passes: a masked scroll list between two
  // unmasked graphics draws in three camera passes, only the middle one clipped.
  SamplePage page;
  eng::World& w = page.world;
  auto make = [&](const char* name, eng::Transform* parent) {
    eng::GameObject* go = w.CreateGameObjectWith<eng::RectTransform>(name, parent);
    auto* rt = dynamic_cast<eng::RectTransform*>(&go->GetTransform());
    rt->SetSizeDelta({300, 300});
    return go;
  };
  eng::GameObject* viewport = make("Viewport", &page.root->GetTransform());
  viewport->AddComponent<eng::RectMask>();
  eng::Component* masked = make("Row", &viewport->GetTransform())->AddComponent(*eng::TypeRegistry::Get().FindComponent("Image"));
  ASSERT_NE(masked, nullptr);
  make("Above", &page.root->GetTransform())->AddComponent(*eng::TypeRegistry::Get().FindComponent("Image"));

  eng::NullRenderer renderer(kScreen);
  eng::CanvasRender ui;
  ui.Render(renderer);
  EXPECT_EQ(ui.LastPassCount(), 3);
  ASSERT_EQ(renderer.Passes().size(), 3u);
  int scissored = 0;
  for (const auto& d : renderer.Draws()) scissored += d.scissored;
  EXPECT_EQ(scissored, 1);
  for (const auto& p : renderer.Passes()) EXPECT_EQ(p.clear, eng::ClearFlags::Nothing) << "the UI never clears";
}

// An unchanged page is drawn again from the batch meshes already built (none is
// rewritten); a change rewrites them and the next frame draws it.
TEST(CanvasRender, UnchangedCanvasesDrawTheirKeptMeshes) {
  SamplePage page;
  eng::GameObject* go = page.world.CreateGameObjectWith<eng::RectTransform>("Box", &page.root->GetTransform());
  dynamic_cast<eng::RectTransform*>(&go->GetTransform())->SetSizeDelta({300, 300});
  auto* image = static_cast<eng::Graphic*>(go->AddComponent(*eng::TypeRegistry::Get().FindComponent("Image")));
  eng::NullRenderer renderer(kScreen);
  eng::CanvasRender ui;
  auto frame = [&] {
    renderer.ClearRecord();
    ui.Render(renderer);
    std::vector<std::pair<const eng::Mesh*, uint64_t>> meshes;
    for (const auto& d : renderer.Draws()) meshes.emplace_back(d.mesh, d.mesh->Version());
    return meshes;
  };
  const auto first = frame();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(frame(), first) << "same meshes, none rewritten";
  image->SetColour({1, 0, 0, 1});
  const auto changed = frame();
  ASSERT_EQ(changed.size(), first.size());
  EXPECT_NE(changed, first);
  bool red = false;
  for (const auto& [mesh, version] : changed)
    for (const glm::vec4& c : mesh->Data().colours) red = red || c == glm::vec4(1, 0, 0, 1);
  EXPECT_TRUE(red);
  EXPECT_EQ(frame(), changed);
}

}  // namespace
