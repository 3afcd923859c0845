#include "ui/screenshot/ScreenShotHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Main.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "tests/support/TestSupport.h"

using Ventrix::Base::Runtime::LocalisationBridge;
using Share = cScreenShotHelper::eShare;

namespace {

class ScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main::Reset();
    eng::Application::SetPersistentDataPath(dir.Path());
    world.AddSystem(&render);
    helper = world.CreateGameObject("UICamera")->AddComponent<cScreenShotHelper>();
    world.Tick(1.0f / 60.0f);
  }
  void TearDown() override {
    LocalisationBridge::Reset();
    Main::Reset();
  }
  int ShareLines(const eng::LogCapture& log) const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.rfind("Share sheet:", 0) == 0;
    return n;
  }
  test::TempDir dir;
  eng::RenderSystem render;
  eng::World world;
  cScreenShotHelper* helper = nullptr;
};

}  // namespace

TEST_F(ScreenShotTest, OneResultShareWritesOnePngAndItsTextThroughTheShareSheet) {
  eng::LogCapture log;
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(helper->CaptureCount(), 1);
  EXPECT_EQ(ShareLines(log), 1);
  const std::string png = test::ReadFile(dir / "share.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::string text = test::ReadFile(dir / "share.txt");
  EXPECT_NE(text.find("title: I'm playing this game! Can you beat my score? \n"), std::string::npos) << text;
  EXPECT_NE(text.find("subject: this game"), std::string::npos);
  EXPECT_NE(text.find("url: " + Ventrix::Base::Runtime::PlatformUtils::ShareAppURL() + "\n"), std::string::npos) << text;
  // The request is done: the next frames share nothing more.
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(helper->m_Type, Share::NO_ID);
  EXPECT_FALSE(helper->Enabled());
  EXPECT_EQ(ShareLines(log), 1);
}

TEST_F(ScreenShotTest, TwoPressesInOneFrameMakeOneCaptureAndOneShareOfTheLastType) {
  eng::LogCapture log;
  helper->TakeScreenshot(Share::SHARE_CHARACTER_SHARE);
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(helper->CaptureCount(), 1);
  EXPECT_EQ(ShareLines(log), 1);
  // A character share has nothing to share yet.
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  helper->TakeScreenshot(Share::SHARE_CHARACTER_SHARE);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(helper->CaptureCount(), 1);
  EXPECT_EQ(ShareLines(log), 1);
}

TEST_F(ScreenShotTest, ShareTextIsPassedAsDataWhateverItHolds) {
  const std::string hostile = "$(touch pwned) `id`; rm -rf ~ \"[GAMENAME]\" | cat";
  LocalisationBridge::Get().translate = [&](std::string_view term) -> std::optional<std::string> {
    if (term == "Sharing/ShareScore") return hostile;
    if (term == "App_Name") return "Crowd Rush";
    return std::nullopt;
  };
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  const std::string text = test::ReadFile(dir / "share.txt");
  EXPECT_NE(text.find("title: $(touch pwned) `id`; rm -rf ~ \"Crowd Rush\" | cat\n"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ScreenShotTest, ASaveScreenshotSharesThePictureWithAnEmptyText) {
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(std::filesystem::exists(dir / "share.png"));
  EXPECT_EQ(test::ReadFile(dir / "share.txt").rfind("title: \n", 0), 0u);
}
