// The GUI skin scaler: the step per screen, rounding, images and restoring.

#include <gtest/gtest.h>

#include "devtools/skin/GUISkinSizeHelper.h"
#include "engine/core/Log.h"

namespace {

using namespace Ventrix::Base::Helpers;

// The cases fit 2 * h / 568 rounded to the nearest whole step and held at 2 or more: 1334 gives
// 4.70, so 5; 640 gives 2.25, so 2; 100 gives 0.35, raised to 2.
TEST(SkinScaler, StepFollowsTheScreen) {
  struct Case {
    int w, h, step;
  } cases[] = {{320, 568, 2}, {640, 1136, 4}, {750, 1334, 5}, {1080, 1920, 7}, {1136, 640, 2}, {100, 100, 2}};
  for (const Case& c : cases) EXPECT_EQ(GUISkinSizeHelper::GraduatedScaleFor(c.w, c.h), c.step) << c.w << "x" << c.h;
}

// One image object sits in two slots, so a test can tell one shared scaled copy from two separate
// ones. Its two rows differ in colour and alpha, which shows whether scaling keeps the row order.
cGuiSkin SkinWithImage() {
  cGuiSkin skin = cGuiSkin::MakeDefault();
  auto img = std::make_shared<cSkinImage>();
  img->name = "box";
  img->width = img->height = 2;
  img->pixels = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 128}, {0, 0, 255, 128}};
  skin.styles[0].states[3].background = img;  // normal
  skin.styles[1].states[2].background = img;  // shared by another style's hover
  skin.styles[1].fontSize = 0;
  skin.styles[2].border = {3, 3, 3, 3};
  return skin;
}

TEST(SkinScaler, ScalesFromTheCopyAndRestoresIt) {
  cGuiSkin skin = SkinWithImage();
  const auto source = skin.styles[0].states[3].background;
  GUISkinSizeHelper helper(&skin);
  helper.Update(640, 1136);  // no copy yet: nothing
  EXPECT_EQ(helper.GraduatedScale(), -1);
  // OnGUI takes the copy that scaling starts from; until then Update leaves the step at -1.
  helper.OnGUI();
  helper.Update(480, 852);  // d = 852, 2d/568 = 3: scale 1.5
  EXPECT_EQ(helper.GraduatedScale(), 3);
  EXPECT_EQ(skin.styles[2].border.left, 4);  // 4.5 rounds to the even 4
  EXPECT_EQ(skin.styles[1].fontSize, 20);    // 13 x 1.5 = 19.5 -> 20
  helper.Update(750, 1334);                  // scale 2.5, from the copy, not the scaled skin
  // Scaling the already scaled 4 again would give 10 instead.
  EXPECT_EQ(skin.styles[2].border.left, 8);  // 7.5 -> 8
  EXPECT_EQ(skin.styles[0].padding.left, 15);
  auto scaled = skin.styles[0].states[3].background;
  ASSERT_NE(scaled, source);
  EXPECT_EQ(scaled->width, 5);  // 2 x 2.5 = 5
  EXPECT_EQ(scaled, skin.styles[1].states[2].background);  // one copy per source image
  EXPECT_EQ(scaled->pixels[0], glm::u8vec4(255, 0, 0, 255));
  // Index 20 is the first pixel of the last row in the 5x5 result.
  EXPECT_EQ(scaled->pixels[size_t(4 * 5)], glm::u8vec4(0, 0, 255, 128));  // alpha kept as it is
  EXPECT_EQ(helper.TransformedTextureCount(), 1u);
  helper.Update(750, 1334);  // same size: nothing
  EXPECT_EQ(skin.styles[0].states[3].background, scaled);

  // The local strong reference has to go before OnDisable, or expired() would stay false even
  // after the helper drops its image.
  std::weak_ptr<cSkinImage> gone = scaled;
  scaled.reset();
  helper.OnDisable();
  EXPECT_EQ(helper.GraduatedScale(), -1);
  EXPECT_EQ(skin.styles[2].border.left, 3);
  EXPECT_EQ(skin.styles[1].fontSize, 0);
  EXPECT_EQ(skin.styles[0].states[3].background, source);
  EXPECT_EQ(helper.TransformedTextureCount(), 0u);
  EXPECT_TRUE(gone.expired());
}

TEST(SkinScaler, AFailedStepRestoresTheSkinAndWaitsForANewSize) {
  eng::LogCapture log;
  cGuiSkin skin = SkinWithImage();
  GUISkinSizeHelper helper(&skin);
  helper.OnGUI();
  helper.m_bFailNextTransform = true;
  helper.Update(1080, 1920);
  EXPECT_TRUE(log.Contains("GUI skin scaling failed", eng::LogLevel::Error));
  // The step is recorded although the scaling failed, which is why the same size is not tried
  // again below.
  EXPECT_EQ(helper.GraduatedScale(), 7);
  EXPECT_EQ(skin.styles[2].border.left, 3);
  EXPECT_EQ(helper.TransformedTextureCount(), 0u);
  helper.Update(1080, 1920);
  EXPECT_EQ(skin.styles[2].border.left, 3);
  // A new size is tried afresh: step 4 means scale 2, so the border goes from 3 to 6.
  helper.Update(640, 1136);
  EXPECT_EQ(skin.styles[2].border.left, 6);
}

}  // namespace
