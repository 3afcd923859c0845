// The settings, credits, privacy and restore pages drawn offscreen (SDL
// offscreen driver, EGL, llvmpipe) over the game's sky colour, with spot checks
// of what a player must be able to tell apart: the header, a switch that is on
// (green) and one that is off (grey). CROWD_SCREENS_DIR=<folder> also writes the
// images there (docs/screens when the screenshots are refreshed).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas/CanvasRender.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "tests/ui/screens/PagesRig.h"
#include "ui/screens/settings/RestoringPurchaseScreen.h"

namespace {

constexpr glm::ivec2 kScreen{540, 960};  // half the reference

glm::ivec4 Pixel(const eng::Image& img, glm::vec2 p) {
  const uint8_t* px = img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
  return {px[0], px[1], px[2], px[3]};
}
bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 6) {
  return glm::all(glm::lessThanEqual(glm::abs(glm::ivec3(a) - glm::ivec3(b)), glm::ivec3(tolerance)));
}

struct Shot {
  std::unique_ptr<eng::RenderContext> context = eng::RenderContext::CreateOffscreen(kScreen.x, kScreen.y, 0);
  std::unique_ptr<eng::Renderer> renderer = context ? eng::CreateRenderer(context.get()) : nullptr;

  eng::Image Take(const std::string& name) {
    eng::Camera sky;
    sky.clearColour = {0x5B / 255.0f, 0xC3 / 255.0f, 0xE6 / 255.0f, 1.0f};
    eng::Camera* cams[] = {&sky};
    eng::DrawList nothing;
    renderer->RenderFrame(nothing, cams);
    eng::CanvasRender ui;
    ui.Render(*renderer);
    eng::Image img = context->ReadPixels();
    if (const char* dir = std::getenv("CROWD_SCREENS_DIR"); dir && *dir) eng::WritePng(std::filesystem::path(dir) / (name + ".png"), img);
    return img;
  }
};

// The centre of an object on the screen.
glm::vec2 Centre(settingstest::PagesRig& rig, ePage page, std::string_view path) {
  eng::GameObject* go = rig.Find(page, path);
  if (!go) return {-1, -1};
  const auto corners = dynamic_cast<eng::RectTransform&>(go->GetTransform()).WorldCorners();
  return eng::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
}

TEST(SettingsPagesGl, ThePagesDrawWithTheirSwitchStatesReadable) {
  settingstest::PagesRig rig(kScreen);
  Shot shot;
  ASSERT_NE(shot.renderer, nullptr) << "no offscreen GL 3.3 context (is SDL_VIDEODRIVER=offscreen usable?)";

  rig.Show(ePage::SETTINGS_SCREEN);
  const eng::Image settings = shot.Take("settings");
  const std::string base = "Content/Panel/";
  // The knob sits right on a switch that is on; sample the pill left of it.
  const glm::vec2 music = Centre(rig, ePage::SETTINGS_SCREEN, base + "Music/Switch") + glm::vec2(-40, 20);
  const glm::vec2 saver = Centre(rig, ePage::SETTINGS_SCREEN, base + "BatterySaver/Switch") + glm::vec2(40, 20);
  const glm::vec2 header = Centre(rig, ePage::SETTINGS_SCREEN, base + "Header") + glm::vec2(-150, 30);
  EXPECT_TRUE(Near(Pixel(settings, music), {0x4C, 0xD9, 0x64, 255})) << "music is on: a green switch";
  EXPECT_TRUE(Near(Pixel(settings, saver), {0xB9, 0xAF, 0xA6, 255})) << "battery saver is off: a grey switch";
  EXPECT_TRUE(Near(Pixel(settings, header), {0xFF, 0x7A, 0x45, 255})) << "the header band";

  rig.Show(ePage::CREDITS_SCREEN);
  shot.Take("credits");
  rig.manager->HidePage(ePage::CREDITS_SCREEN);
  rig.Show(ePage::PRIVACY_SCREEN);
  shot.Take("privacy");
  rig.manager->HidePage(ePage::PRIVACY_SCREEN);
  for (int i = 0; i < 120 && rig.manager->IsTransitioning(); ++i) rig.Tick();

  ASSERT_NE(Main::RestoringPurchaseScreen.Get(), nullptr);
  Main::RestoringPurchaseScreen->ShowRestore();
  for (int i = 0; i < 120 && rig.manager->IsTransitioning(); ++i) rig.Tick();
  rig.Tick(12);
  shot.Take("restoring");
}

}  // namespace
