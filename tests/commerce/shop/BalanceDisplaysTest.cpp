// The displays of the store's dealers: the coin text with its delayed changes,
// and the key icons, inert without a key dealer.
#include <gtest/gtest.h>

#include "commerce/shop/BalanceDisplays.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/World.h"
#include "foundation/Main.h"

namespace {

// Passed as the first argument of onBalanceChanged: an opening balance is shown at once, an update
// with the next tick.
constexpr int kOpening = 0, kUpdated = 1;

TEST(BalanceDisplays, TheCoinTextFollowsTheDealerAndHoldsBackADelayedChange) {
  Main::Reset();
  eng::World world;
  eng::GameObject* go = world.CreateGameObjectWith<eng::RectTransform>("Coins");
  auto* label = go->AddComponent<eng::Label>();
  auto* display = go->AddComponent<cCoinsDisplay>();
  display->m_Text = eng::Ref<eng::Label>(label);
  // The first tick starts the display, so the text must be assigned before it.
  world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(display->m_bScaleWhenChanged) << "no curve: no scaling";
  display->onBalanceChanged(kOpening, 25);
  EXPECT_EQ(label->Text(), "25") << "an opening balance shows at once";
  display->onBalanceChanged(kUpdated, 45);
  EXPECT_EQ(label->Text(), "25") << "an update shows a frame later";
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(label->Text(), "45");
  // A change announced as delayed (a fly-up still on its way) is not shown yet.
  display->DelayChange(20);
  // The balance is 65 but 20 of it is held back, so the text stays at 65 - 20 = 45 even after a
  // tick.
  display->onBalanceChanged(kUpdated, 65);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(label->Text(), "45");
  // The release writes the text directly; no tick is needed between it and the check.
  display->ReleaseDelayedChange();
  EXPECT_EQ(label->Text(), "65");
}

TEST(BalanceDisplays, KeyIconsShowTheBalanceAndStayInertWithoutADealer) {
  Main::Reset();
  eng::World world;
  eng::GameObject* go = world.CreateGameObjectWith<eng::RectTransform>("Keys");
  auto* display = go->AddComponent<cLockerKeysDisplay>();
  std::vector<eng::GameObject*> icons;
  for (int i = 0; i < 5; ++i) {
    // The order of the list matters: icon i is lit when i is below the balance, so 2 lights icons
    // 0 and 1.
    icons.push_back(world.CreateGameObjectWith<eng::RectTransform>("Key" + std::to_string(i), &go->GetTransform()));
    display->m_Icons.emplace_back(icons.back());
  }
  world.Tick(1.0f / 60.0f);
  // -1 cannot be a real balance, which sets "never reported" apart from a reported 0.
  EXPECT_EQ(display->m_ReportedBalance, -1) << "no key dealer: nothing observed";
  EXPECT_TRUE(icons[0]->ActiveSelf()) << "and nothing changed";
  display->onBalanceChanged(kOpening, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(icons[static_cast<size_t>(i)]->ActiveSelf(), i < 2) << i;
  display->onBalanceChanged(kUpdated, 4);
  // As with the coins, an update needs a tick before the icons follow; the opening balance above
  // did not.
  world.Tick(1.0f / 60.0f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(icons[static_cast<size_t>(i)]->ActiveSelf(), i < 4) << i;
  // Once the icons match the balance, no part of the change may be left for the effect to play.
  EXPECT_EQ(display->m_EffectRemainingValue, 0);
}

}  // namespace
