/*
 * Drives screenshot sharing from a request on the helper to the files it leaves behind. A request
 * waits for the next world tick, in which the screenshot cameras draw into the manager's target
 * and the result becomes share.png and share.txt in a temporary folder. The fixture builds the
 * whole scene for each test, with a renderer that records its passes, so a test can check both
 * what was drawn and what was written. The picture is also kept by the app shell and shown by the
 * screenshot screen, and the later tests compare these two.
 */
#include "ui/screenshot/ScreenShotHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRender.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "foundation/Main.h"
#include "foundation/app/QuorApp.h"
#include "foundation/platform/PlatformUtils.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "tests/support/TestSupport.h"
#include "ui/screenshot/ScreenshotManager.h"
#include "ui/screenshot/ScreenshotScreen.h"
#include "tests/support/Globals.h"

using Ventrix::Base::Runtime::LocalisationBridge;
using Share = cScreenShotHelper::eShare;

namespace {

class ScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before anything is built, so global state left by an earlier test cannot reach this
    // scene.
    test::ResetGlobals();
    // share.png and share.txt are read back from this folder, which is new for each test, so a
    // file found there was written by that test.
    eng::Application::SetPersistentDataPath(dir.Path());
    // The capture takes the screen's size, so this small portrait screen gives a 90 by 160 picture
    // whose centre pixel is (45, 80).
    eng::Canvas::SetScreenSize({90, 160});
    world.AddSystem(&render);
    world.CreateGameObject("QuorApp")->AddComponent<QuorApp>();
    // The screen's own camera, and the screenshot rig as the scene has it.
    eng::GameObject* mainCamera = world.CreateGameObject("Main Camera");
    mainCamera->SetTag("MainCamera");
    eng::CameraComponent* main = mainCamera->AddComponent<eng::CameraComponent>();
    main->clearColour = kSky;
    eng::GameObject* rig = world.CreateGameObject("Screenshot");
    auto camera = [&](const char* name) {
      eng::GameObject* o = world.CreateGameObject(name);
      o->GetTransform().SetParent(&rig->GetTransform());
      eng::CameraComponent* c = o->AddComponent<eng::CameraComponent>();
      // The components start disabled, because these cameras must draw for a capture and not in
      // every frame. This is separate from the manager's own on/off switch below.
      c->SetEnabled(false);
      return c;
    };
    manager = rig->AddComponent<cScreenshotManager>();
    manager->m_Screenshot_Game_Camera = camera("ScreenshotGameCamera");
    manager->m_Screen_UI_Camera = camera("ScreenshotUICamera");
    // With this switch off a request is dropped with a log line, so the tests that expect a share
    // depend on it.
    manager->EnableScreenShotCameras();
    screen = world.CreateGameObject("ScreenshotPage")->AddComponent<cScreenshotScreen>();
    eng::RawImage* picture = world.CreateGameObject("Picture")->AddComponent<eng::RawImage>();
    picture->SetTexturePath("runtime:screenshot");
    screen->m_SavedScreenshotImage = picture;
    // Called by hand, and after the image field is set, so the screen wakes with its picture in
    // place.
    screen->OnAwake();
    helper = world.CreateGameObject("UICamera")->AddComponent<cScreenShotHelper>();
    // One frame passes before any request, so the first tick in a test is the one that serves its
    // request.
    world.Tick(1.0f / 60.0f);
  }
  void TearDown() override {
    test::ResetGlobals();
    // The screen size is static on Canvas and would otherwise stay at 90 by 160 for the tests that
    // follow.
    eng::Canvas::ResetScreenSize();
  }
  // The passes drawn into the screenshot target in the last frame.
  // camera: only the passes of that camera ("" any).
  int TargetPasses(const std::string& camera = "") {
    // The pass list belongs to the null renderer, so this helper needs the render system to be
    // running on that one.
    const auto* null = dynamic_cast<const eng::NullRenderer*>(&render.GetRenderer());
    int n = 0;
    // While the manager has no target the count stays 0; comparing the pointers alone could match
    // a pass whose target is null.
    for (const auto& pass : null->Passes())
      n += manager->Target() && pass.target == manager->Target().get() && (camera.empty() || pass.camera == camera);
    return n;
  }
  // In bytes the colour is 0.2 * 255 = 51, 0.6 * 255 = 153 and 255. The alpha of one half is
  // deliberate input: the written picture must still come out with alpha 255.
  static constexpr glm::vec4 kSky{0.2f, 0.6f, 1.0f, 0.5f};
  int ShareLines(const eng::LogCapture& log) const {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so a line that mentions the
    // share sheet further on is not counted.
    for (const auto& l : log.Lines()) n += l.text.rfind("Share sheet:", 0) == 0;
    return n;
  }
  test::TempDir dir;
  // Declared before the world and so destroyed after it, since the world is given a pointer to
  // this system.
  eng::RenderSystem render;
  eng::World world;
  cScreenshotManager* manager = nullptr;
  cScreenshotScreen* screen = nullptr;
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
  // A PNG file opens with an eight-byte signature whose bytes 1 to 3 spell PNG. The size is
  // asserted first because substr throws when its start lies past the end.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::string text = test::ReadFile(dir / "share.txt");
  EXPECT_NE(text.find("title: I'm playing this game! Can you beat my score? \n"), std::string::npos) << text;
  EXPECT_NE(text.find("subject: this game"), std::string::npos);
  // The closing line break makes sure nothing is appended to the address.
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
  // The second press replaces the type of the first instead of queueing behind it, so one tick
  // makes one capture.
  EXPECT_EQ(helper->CaptureCount(), 1);
  EXPECT_EQ(ShareLines(log), 1);
  // A character share has nothing to share yet.
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  helper->TakeScreenshot(Share::SHARE_CHARACTER_SHARE);
  world.Tick(1.0f / 60.0f);
  // Both counts run on from the first half. They would be 2 if the earlier result share had won
  // over the character share that followed it.
  EXPECT_EQ(helper->CaptureCount(), 1);
  EXPECT_EQ(ShareLines(log), 1);
}

TEST_F(ScreenShotTest, ShareTextIsPassedAsDataWhateverItHolds) {
  const std::string hostile = "$(touch pwned) `id`; rm -rf ~ \"[GAMENAME]\" | cat";
  // The score text carries shell syntax and the [GAMENAME] placeholder. Only the placeholder may
  // change, to the App_Name term; quotes, backticks and the pipe must reach the file as they are.
  LocalisationBridge::Get().translate = [&](std::string_view term) -> std::optional<std::string> {
    if (term == "Sharing/ShareScore") return hostile;
    if (term == "App_Name") return "Crowd Island";
    return std::nullopt;
  };
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  const std::string text = test::ReadFile(dir / "share.txt");
  EXPECT_NE(text.find("title: $(touch pwned) `id`; rm -rf ~ \"Crowd Island\" | cat\n"), std::string::npos) << text;
  // A shell running the text would create the file in its working directory, which could be the
  // test's own or the share folder, so both are checked.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ScreenShotTest, ASaveScreenshotSharesThePictureWithAnEmptyText) {
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(std::filesystem::exists(dir / "share.png"));
  // Matching at position 0 shows that the title line comes first and has nothing after its label.
  EXPECT_EQ(test::ReadFile(dir / "share.txt").rfind("title: \n", 0), 0u);
}

TEST_F(ScreenShotTest, TheShareIsThePictureTheScreenshotCamerasDrewIntoTheirTarget) {
  // An interface to draw over the world.
  eng::GameObject* ui = world.CreateGameObjectWith<eng::RectTransform>("UI");
  ui->AddComponent<eng::Canvas>();
  eng::GameObject* panel = world.CreateGameObjectWith<eng::RectTransform>("Panel");
  panel->GetTransform().SetParent(&ui->GetTransform());
  panel->AddComponent<eng::UiImage>();
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  // The game camera cleared the target as the screen's camera clears the screen,
  // the interface was drawn over it there, and the capture read that target.
  EXPECT_EQ(TargetPasses("ScreenshotGameCamera"), 1);
  // Interface passes are recorded under the name of the canvas object. Their number may vary with
  // how the canvas is drawn, so one or more is enough.
  EXPECT_GE(TargetPasses("UI"), 1);
  ASSERT_TRUE(manager->Target());
  EXPECT_EQ(manager->Target()->Width(), 90);
  EXPECT_EQ(manager->Target()->Height(), 160);
  const eng::Image shared = eng::ReadPng(dir / "share.png");
  ASSERT_EQ(shared.width, 90);
  ASSERT_EQ(shared.height, 160);
  const uint8_t* px = shared.At(45, 80);
  EXPECT_EQ(px[0], 51);
  EXPECT_EQ(px[1], 153);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[3], 255) << "a picture is opaque whatever alpha the target holds";
  // The app shell keeps it and the screenshot screen shows it.
  const auto kept = Main::QuorApp->GetLastScreenShot();
  // Asserted before the comparison, which would also hold if both sides were null.
  ASSERT_TRUE(kept);
  EXPECT_EQ(screen->Screenshot(), kept);
}

TEST_F(ScreenShotTest, TheCamerasDrawOnlyForACaptureAndTheKeptTextureFollowsTheScreenSize) {
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(TargetPasses(), 0);
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  const auto first = Main::QuorApp->GetLastScreenShot();
  ASSERT_TRUE(first);
  world.Tick(1.0f / 60.0f);
  // The pass list covers one frame, so 0 here shows that the cameras stopped again after the
  // capture.
  EXPECT_EQ(TargetPasses(), 0);
  // Same size: the same texture, refilled.
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(Main::QuorApp->GetLastScreenShot(), first);
  // Another size: a new one of that size.
  eng::Canvas::SetScreenSize({60, 100});
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  const auto resized = Main::QuorApp->GetLastScreenShot();
  ASSERT_TRUE(resized);
  EXPECT_NE(resized, first);
  EXPECT_EQ(resized->Width(), 60);
  EXPECT_EQ(resized->Height(), 100);
  EXPECT_EQ(screen->Screenshot(), resized);
}

TEST_F(ScreenShotTest, WithTheCamerasOffNothingIsCapturedOrShared) {
  eng::LogCapture log;
  manager->DisableScreenShotCameras();
  EXPECT_FALSE(manager->GetAreCamerasEnabled());
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(ShareLines(log), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "share.png"));
  EXPECT_FALSE(Main::QuorApp->GetLastScreenShot());
  // The refusal is logged, so a press that shares nothing can be explained.
  EXPECT_TRUE(log.Contains("screenshot cameras are off"));
  // Back on, the next press shares.
  manager->EnableScreenShotCameras();
  helper->TakeScreenshot(Share::GAME_RESULT_SHARE);
  world.Tick(1.0f / 60.0f);
  // One line in total: the refused request was not kept and shared later beside the new one.
  EXPECT_EQ(ShareLines(log), 1);
}

TEST_F(ScreenShotTest, ClearingTheScreenshotLeavesTheImageWithoutAPicture) {
  helper->TakeScreenshot(Share::SAVE_SCREENSHOT);
  world.Tick(1.0f / 60.0f);
  ASSERT_TRUE(screen->Screenshot());
  screen->ClearScreenshot();
  EXPECT_FALSE(screen->Screenshot());
  // The screen letting go of its picture is not enough; the lookup the canvas renderer makes for
  // this image must come up empty too.
  EXPECT_FALSE(eng::CanvasRender::BoundTexture(screen->m_SavedScreenshotImage->Texture()));
}
