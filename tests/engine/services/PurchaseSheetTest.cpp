// The purchase service's sheet over the game: its buttons, the back key and a
// world that goes while it is up.
#include <gtest/gtest.h>

#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/PurchaseSheet.h"

namespace eng::purchasing {
namespace {

Product Pack() {
  Product p;
  p.definition.id = "pack";
  p.metadata.localizedTitle = "Handful of Coins";
  p.metadata.localizedPriceString = "$0.99";
  return p;
}

Button* ButtonNamed(World& world, const char* name) {
  // The full path is used so that a button of the same name elsewhere in the world is not picked
  // up. The result is null when no sheet is up, which the tests assert on before they use the
  // pointer.
  GameObject* go = world.Find(std::string("PurchaseSheet/PurchaseSheetPanel/") + name);
  return go ? go->GetComponent<Button>() : nullptr;
}

TEST(PurchaseSheet, BuyCancelAndTheBackKeyEachAnswerOnceAndCloseTheSheet) {
  LogCapture quiet;
  Input::Reset();
  World world;
  std::vector<bool> answers;
  auto record = [&](bool buy) { answers.push_back(buy); };

  PurchaseSheet::Show(world, Pack(), record);
  world.Tick(1.0f / 60.0f);
  ASSERT_NE(ButtonNamed(world, PurchaseSheet::kBuyName), nullptr);
  ASSERT_NE(ButtonNamed(world, PurchaseSheet::kCancelName), nullptr);
  EXPECT_TRUE(PurchaseSheet::HoldsBackKey()) << "the page below must not take the back key while the sheet is up";
  Button* buy = ButtonNamed(world, PurchaseSheet::kBuyName);
  buy->onClick.Raise();
  buy->onClick.Raise();  // a second tap in the frame before it is gone
  world.Tick(1.0f / 60.0f);
  // Two clicks give one answer. The sheet has to remember that it has answered, because its
  // objects are still there until the tick removes them.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(world.Find("PurchaseSheet"), nullptr);
  EXPECT_FALSE(PurchaseSheet::HoldsBackKey());

  PurchaseSheet::Show(world, Pack(), record);
  world.Tick(1.0f / 60.0f);
  ButtonNamed(world, PurchaseSheet::kCancelName)->onClick.Raise();
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));

  // The back key, through the input room as the platform delivers it.
  PurchaseSheet::Show(world, Pack(), record);
  world.Tick(1.0f / 60.0f);
  Input::InjectBack();
  // The order matters: the injected press becomes visible to the frame at BeginFrame, and the
  // sheet reads it in the Tick that follows.
  Input::BeginFrame();
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(PurchaseSheet::Showing());
  // Here the key stays held for the rest of the frame, unlike after a button click, where the hold
  // ends with the sheet. The next BeginFrame drops the press and with it the hold.
  EXPECT_TRUE(PurchaseSheet::HoldsBackKey()) << "the press that closed the sheet is not also the page's";
  Input::BeginFrame();
  world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(PurchaseSheet::HoldsBackKey());
  Input::Reset();
}

TEST(PurchaseSheet, AWorldThatGoesWithTheSheetUpCancels) {
  LogCapture quiet;
  // Declared outside the block because the answer arrives while the world is being destroyed, and
  // the callback then writes into this vector. Without that answer the purchase waiting on the
  // sheet would never end.
  std::vector<bool> answers;
  {
    World world;
    PurchaseSheet::Show(world, Pack(), [&](bool buy) { answers.push_back(buy); });
    world.Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(PurchaseSheet::Showing());
}

}  // namespace
}  // namespace eng::purchasing
