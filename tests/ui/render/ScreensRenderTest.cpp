// The heads-up display during play and the won results panel, drawn offscreen
// (SDL offscreen driver, EGL, llvmpipe) over a flat backdrop and compared with
// tests/fixtures/ui/hud.png and results_won.png. CROWD_BLESS=1 re-records them; on
// a mismatch the rendering and a difference image are written to a temp folder
// named in the failure.

#include <gtest/gtest.h>

#include "engine/canvas/CanvasRender.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "tests/ui/hud/ScreensRig.h"
#include "tests/ui/render/ReferenceImage.h"

namespace {

constexpr glm::ivec2 kScreen{360, 640};

eng::Image Draw() {
  auto context = eng::RenderContext::CreateOffscreen(kScreen.x, kScreen.y, 0);
  if (!context) return {};
  auto renderer = eng::CreateRenderer(context.get());
  eng::Camera backdrop;
  backdrop.clearColour = {0.36f, 0.72f, 0.38f, 1.0f};  // the island's grass
  eng::Camera* cams[] = {&backdrop};
  eng::DrawList nothing;
  renderer->RenderFrame(nothing, cams);
  eng::CanvasRender ui;
  ui.Render(*renderer);
  return context->ReadPixels();
}

glm::ivec4 Pixel(const eng::Image& img, int x, int yFromTop) {
  const uint8_t* p = img.At(x, yFromTop);
  return {p[0], p[1], p[2], p[3]};
}

struct Rig : uitest::ScreensRig {
  Rig() : ScreensRig(kScreen) {
    cash = 340.0f;
    SetObjectives({{"Monkey", 3, 3}, {"Villager", 8, 5}, {"Turtle", 4, 1}});
    manager->ShowPage(ePage::HUD_SCREEN);
    SettleTransitions();
    Tick(30);  // the cash bar's pop and the rows' pulses have settled
  }
};

TEST(ScreensRenderGl, HeadsUpDisplayDuringPlayMatchesItsReference) {
  Rig rig;
  rig.Hud().RefreshObjectives();
  rig.Hud().SetSlider(24.3f, 90.0f);
  rig.Tick(40);
  const eng::Image img = Draw();
  ASSERT_FALSE(img.Empty());
  // The timer's fill is yellow on its left and dark on its right at 27%.
  const glm::ivec4 filled = Pixel(img, 120, 72), empty = Pixel(img, 290, 72);
  EXPECT_GT(filled.r, 200) << "yellow fill";
  EXPECT_LT(empty.r, 90) << "dark track";
  uitest::ExpectMatchesReference(img, "hud");
}

TEST(ScreensRenderGl, WonResultsPanelMatchesItsReference) {
  Rig rig;
  rig.Hud().RefreshObjectives();
  rig.run->SetState(cPrototypeGameManager::eState::LEVEL_COMPLETE);
  rig.Results().SetTime(42.0f);
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.ShowResults();
  eng::Time::SetTimeScale(0.0f);
  rig.RealSeconds(1.4f + 1.0f + 1.0f);  // the last coin has landed in the counter
  uitest::ExpectMatchesReference(Draw(), "results_won");
}

}  // namespace
