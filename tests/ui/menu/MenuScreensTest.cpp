// The title page's tap-to-play area and the upgrade page.

#include <gtest/gtest.h>

#include "engine/canvas/Graphic.h"

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceProfile.h"
#include "gameplay/input/InputManager.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/resources/Resource.h"
#include "tests/ui/UiTestRig.h"
#include "ui/menu/TitleScreen.h"
#include "ui/menu/UpgradeScreen.h"

namespace {

using uitest::UiRig;

// Plays touches on the title page's tap-to-play area and buys a step on the upgrade page, both on
// pages that the shared UI rig builds. This rig adds what a tap needs: clean input, a device
// profile as large as the canvas, an event system and an input manager. It then shows the title
// page, lets the transition finish and finds the area, which each scripted tap questions once per
// frame. The upgrade test uses the plain rig, makes its resources by hand and reads the result
// from the first card's labels, bar and colours.
struct TitleRig : UiRig {
  cTapToPlay* tap = nullptr;
  explicit TitleRig(int height = 2400)
      : UiRig(Order({ePage::TITLE_SCREEN, ePage::UPGRADES_SCREEN}), {1080, height}) {
    eng::Input::Reset();
    eng::DeviceProfileData d;
    d.screenWidth = d.decorViewWidth = 1080;
    d.screenHeight = d.decorViewHeight = height;
    eng::DeviceProfile::Set(d);
    eng::GameObject* go = world.CreateGameObject("InputManager");
    go->AddComponent<eng::EventSystem>();
    go->AddComponent<cInputManager>();
    manager->ShowPage(ePage::TITLE_SCREEN);
    SettleTransitions();
    tap = manager->TryGetPage(ePage::TITLE_SCREEN)->GetGameObject().GetComponentInChildren<cTapToPlay>();
  }
  // Input and device profile are process-wide and outlive the rig, so both go back to their empty
  // state for the next test.
  ~TitleRig() {
    eng::Input::Reset();
    eng::DeviceProfile::Set({});
  }
  void Frame() {
    // Input comes before the world's tick, so the components see this frame's touches.
    eng::Input::BeginFrame();
    Tick();
  }
  // A touch that begins at `from` and lifts at `to` (pixels from the bottom-left);
  // whether the tap-to-play area took it.
  bool Tap(glm::vec2 from, glm::vec2 to) {
    eng::Input::InjectTouchDown(1, from);
    eng::Input::BeginFrame();
    // The area is asked on the touch-down frame as well, though its answer is dropped; the verdict
    // is the one given when the finger lifts.
    tap->InputTriggered();
    Tick();
    eng::Input::InjectTouchUp(1, to);
    eng::Input::BeginFrame();
    // Asked before the tick, while the lift is still this frame's input.
    const bool took = tap->InputTriggered();
    Tick();
    return took;
  }
};

TEST(TapToPlay, TheTopAndBottomSixteenthsOfTheScreenDoNotStartALevel) {
  TitleRig rig;  // 2400 px high: bands of 150 px
  ASSERT_NE(rig.tap, nullptr);
  // Ends the start delay, which would otherwise swallow the first tap.
  rig.tap->m_fDelayTimer = 0.0f;
  const glm::vec2 open{540, 1500};  // away from the title's buttons
  struct Case { float beganAt; bool starts; };
  // 2400 / 16 = 150. Below, 149 is in the band and 150 is out; above, the band begins at 2400 -
  // 150 = 2250, which is itself in it, so 2249 still starts a level.
  for (const Case c : {Case{149, false}, Case{150, true}, Case{2250, false}, Case{2249, true}}) {
    EXPECT_EQ(rig.Tap({540, c.beganAt}, open), c.starts) << "began at y = " << c.beganAt;
  }
  // The band is where the touch began: one that ends in it still counts.
  EXPECT_TRUE(rig.Tap(open, {540, 20}));
}

TEST(TapToPlay, IgnoresTapsOnButtonsDuringItsDelayAndUnderAnotherPage) {
  TitleRig rig;
  const glm::vec2 open{540, 1500};
  // The delay restarts whenever the area is enabled.
  rig.tap->m_fInputDelayTime = 0.5f;
  // Called by hand to restart the delay with the value just set; the timer begun when the page was
  // shown would not know it.
  rig.tap->OnEnable();
  EXPECT_FALSE(rig.Tap(open, open)) << "within the first half second";
  for (int i = 0; i < 40; ++i) rig.Frame();
  EXPECT_TRUE(rig.Tap(open, open));

  // The play button's centre: the button takes the tap.
  const cPage* title = rig.manager->TryGetPage(ePage::TITLE_SCREEN);
  auto* play = dynamic_cast<eng::RectTransform*>(title->GetTransform().Find("Content/Bottom/PlayButton"));
  // Catches both a missing button and one without a rectangle, as the cast gives null in either
  // case.
  ASSERT_NE(play, nullptr);
  const auto corners = play->WorldCorners();
  // Corners 0 and 2 are opposite each other, so their mean is the centre.
  const glm::vec2 centre = eng::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
  EXPECT_FALSE(rig.Tap(centre, centre));

  rig.manager->ShowPage(ePage::UPGRADES_SCREEN);
  rig.SettleTransitions();
  EXPECT_FALSE(rig.Tap(open, open)) << "the upgrade page is open over the title";
}

TEST(UpgradeScreen, ListsItsUpgradesAndBuysOneStep) {
  UiRig rig(UiRig::Order({ePage::UPGRADES_SCREEN}));
  cSaveDataPlayer player;  // an upgrade counts its steps in its record
  auto cash = std::make_shared<cResource>();
  cash->m_ResourceName = "Cash";
  cash->m_SaveDataID = "cash";
  cash->Init(&player);
  cash->SetStoredValue(500.0f);
  auto upgrade = std::make_shared<cUpgradeResource>();
  upgrade->m_ResourceName = "Speed";
  upgrade->m_SaveDataID = "speed";
  upgrade->m_HardLimit = 10;
  upgrade->m_StartPrice = 100;
  // The price is paid in cash, so one purchase at 100 takes the 500 down to 400.
  upgrade->m_PriceResource = cash;
  // The value rises by 2.5 a step and is measured against the limit of 10, so one step fills a
  // quarter of the bar.
  upgrade->m_IncreaseValueBy = 2.5f;
  upgrade->Init(&player);
  cUpgradeScreen* screen = Main::UpgradeScreen.Get();
  ASSERT_NE(screen, nullptr);
  // The list is set before the page is shown, so the cards are filled from it.
  screen->m_Upgrades = {upgrade};
  rig.manager->ShowPage(ePage::UPGRADES_SCREEN);
  rig.SettleTransitions();

  const std::string card = "Content/Panel/List/Upgrade0";
  auto find = [&](const std::string& path) {
    return rig.manager->TryGetPage(ePage::UPGRADES_SCREEN)->GetTransform().Find(path);
  };
  EXPECT_TRUE(find(card)->GetGameObject().ActiveInHierarchy());
  // Card objects without an upgrade remain in the page but are switched off, so Find still returns
  // them.
  EXPECT_FALSE(find("Content/Panel/List/Upgrade1")->GetGameObject().ActiveSelf()) << "one upgrade, one card";
  auto text = [&](const std::string& path) { return find(card + "/" + path)->GetGameObject().GetComponent<eng::Label>()->Text(); };
  EXPECT_EQ(text("Name"), "Speed");
  EXPECT_EQ(text("Value"), "0/10");
  EXPECT_EQ(text("Upgrade0Buy/Price"), "100");

  find(card)->GetGameObject().GetComponent<cUpgradeButton>()->TryPurchase();
  EXPECT_EQ(text("Value"), "2.5/10");
  EXPECT_NEAR(find(card + "/Bar")->GetGameObject().GetComponent<eng::Slider>()->Value(), 0.25f, 1e-6f);
  EXPECT_EQ(cash->Value(), 400.0f);

  // Affordable: the button keeps its green; too dear: grey, and the price red.
  auto face = [&] { return find(card + "/Upgrade0Buy/Face")->GetGameObject().GetComponent<eng::UiImage>()->Colour(); };
  const glm::vec4 green = face();
  EXPECT_GT(green.g, green.r + 0.2f);
  cash->SetStoredValue(50.0f);
  // The cash was changed behind the card's back, so the card is refreshed by hand before its
  // colours are read.
  find(card)->GetGameObject().GetComponent<cUpgradeButton>()->Refresh();
  // Grey means three equal channels, hence the two comparisons.
  EXPECT_NEAR(face().r, face().g, 1e-5f);
  EXPECT_NEAR(face().g, face().b, 1e-5f);
  EXPECT_GT(find(card + "/Upgrade0Buy/Price")->GetGameObject().GetComponent<eng::Label>()->Colour().r,
            find(card + "/Upgrade0Buy/Price")->GetGameObject().GetComponent<eng::Label>()->Colour().g + 0.3f);
  cash->SetStoredValue(500.0f);
  find(card)->GetGameObject().GetComponent<cUpgradeButton>()->Refresh();
  // The green must come back exactly, which shows that greying the button did not overwrite its
  // original colour.
  EXPECT_EQ(face(), green);

  upgrade->m_HardLimit = 0;  // no limit to measure against: an empty bar
  find(card)->GetGameObject().GetComponent<cUpgradeButton>()->Refresh();
  EXPECT_EQ(find(card + "/Bar")->GetGameObject().GetComponent<eng::Slider>()->Value(), 0.0f);
}

}  // namespace
