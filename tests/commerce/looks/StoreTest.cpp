/*
 * Runs the store of character looks against a real save file in a temporary folder: unlocking by
 * currency, by a social page visit and by videos, then equipping, the badge and the data checks.
 * Each test starts from four entries, one per case, with the cards in the same order, so
 * entries[i], cards[i] and the player's unlock list at i belong together. A request goes from a
 * card to the store, which changes the player record; Reload then builds a new world on the same
 * folder to show what was saved. Events, the asset root and the URL opener are shared by the whole
 * process and are put back in TearDown.
 */
#include "commerce/looks/StoreManager.h"

#include "commerce/looks/StoreScreen.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "engine/platform/OpenURL.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataManager.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/visual/CharacterVisual.h"
#include "tests/commerce/CommerceTestRig.h"
#include "tests/support/Globals.h"

using commercetest::Logged;

namespace {

std::shared_ptr<cStoreUnlock> Entry(const std::string& id, eUnlockMethod method, int price,
                                    const std::string& hat = "cap") {
  auto u = std::make_shared<cStoreUnlock>();
  u->m_sID = id;
  u->m_eUnlockMethod = method;
  u->m_iCurrencyPrice = price;
  u->m_HatShape = hat;
  u->m_HatColour = {0.9f, 0.1f, 0.1f, 1.0f};
  // Called last, when the id and the other fields are in place, as after loading from a file.
  u->OnLoaded();
  return u;
}

class StoreTest : public commercetest::Rig {
 protected:
  void SetUp() override {
    Rig::SetUp();
    cStoreManager::OnStoreItemUnlocked.Clear();
    // The first entry is free, has no hat and is the default one. Only red_cap has a price above
    // 0, so it alone decides what counts as affordable.
    entries = {Entry("classic", eUnlockMethod::InGameCurrency, 0, ""), Entry("red_cap", eUnlockMethod::InGameCurrency, 100),
               Entry("fan", eUnlockMethod::FacebookLike, 0), Entry("video", eUnlockMethod::VideoWatches, 0)};
    Build();
  }
  void TearDown() override {
    eng::Assets::SetRoot(test::AssetsDir());
    cStoreManager::OnStoreItemUnlocked.Clear();
    eng::SetUrlOpener(nullptr);
    Rig::TearDown();
  }
  // A save folder, the player record, the store with `entries`, and a card per entry.
  void Build() {
    // The save components from a scene file, as their keys are editor data.
    std::filesystem::create_directories(dir / "scenes");
    test::WriteFile(dir / "scenes" / "Saves.json", R"({"objects": [{"name": "SaveData", "components": [
      {"type": "cSaveDataComponent_Player", "m_SaveKey": "player"}, {"type": "cSaveDataManager"}]}]})");
    eng::Assets::SetRoot(dir.Path());
    world->LoadScene("Saves");
    eng::GameObject* go = world->CreateGameObject("Store");
    // The object stays inactive until the entries and the default are set; otherwise the store
    // would wake with an empty list.
    go->SetActive(false);
    store = go->AddComponent<cStoreManager>();
    store->m_StoreUnlocks = entries;
    store->m_DefaultUnlocked = entries[0];
    store->OnFieldsLoaded();
    go->SetActive(true);
    cards.clear();
    // The cards follow the store's own list and not `entries`, since the store may leave an entry
    // out.
    for (const auto& e : store->m_StoreUnlocks) {
      eng::GameObject* c = world->CreateGameObject("Card_" + e->m_sID);
      cards.push_back(c->AddComponent<cStoreItemCard>());
    }
    Frame();
    Main::SaveDataManager->m_iSecondsBeforeWarning = 0;
    // Setup waits for the frame above, in which the new components start.
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->Setup(store->m_StoreUnlocks[i]);
  }
  // Stands for quitting and starting the game again. The cards are raw pointers into the old
  // world, so they are dropped before it goes; `dir` and `entries` stay, and the save files with
  // them. `store` points to a new object afterwards.
  void Reload() {
    cards.clear();
    world = std::make_unique<eng::World>();
    test::ResetGlobals();
    Build();
  }
  cSaveDataPlayer& Player() { return *Main::SaveDataPlayer(); }

  std::vector<std::shared_ptr<cStoreUnlock>> entries;
  cStoreManager* store = nullptr;
  std::vector<cStoreItemCard*> cards;
};

}  // namespace

// The price is 100 and the balance exactly 100, so the comparison must let equality through and
// leave 0. One successful unlock also equips the entry and updates its card.
TEST_F(StoreTest, CurrencyEqualToThePriceUnlocksEquipsAndSaves) {
  EXPECT_EQ(store->GetEquippedStoreItem(), entries[0]);
  Player().SetCurrency(100);
  EXPECT_TRUE(store->GetCanAffordAnyLockedStoreItem());
  cards[1]->TryUnlockWithCurrency();
  EXPECT_EQ(Player().GetCurrency(), 0);
  EXPECT_TRUE(store->IsStoreItemUnlocked(*entries[1]));
  EXPECT_EQ(store->GetEquippedStoreItem(), entries[1]);
  EXPECT_TRUE(cards[1]->m_bUnlocked);
  // Saved: a new run finds it unlocked and equipped.
  Reload();
  EXPECT_TRUE(store->IsStoreItemUnlocked(*store->m_StoreUnlocks[1]));
  EXPECT_EQ(store->GetEquippedStoreItem()->m_sID, "red_cap");
  EXPECT_EQ(Player().GetCurrency(), 0);
}

TEST_F(StoreTest, TooLittleCurrencyOnlyPlaysTheButtonSound) {
  int sounds = 0;
  // The hook is static and its lambda refers to the local counter, so it is cleared before the
  // test ends.
  cStoreItemCard::PlayButtonPressSound = [&] { ++sounds; };
  // One coin short of the price of 100: the balance must stay at 99, with nothing taken in part.
  Player().SetCurrency(99);
  cards[1]->TryUnlockWithCurrency();
  cStoreItemCard::PlayButtonPressSound = nullptr;
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(Player().GetCurrency(), 99);
  EXPECT_FALSE(store->IsStoreItemUnlocked(*entries[1]));
  Player().SetCurrency(0);
  EXPECT_FALSE(store->GetCanAffordAnyLockedStoreItem());  // even with a free locked entry
}

TEST_F(StoreTest, TheEquippedEntryDressesTheLeader) {
  eng::GameObject* leaderObject = world->CreateGameObject("Player");
  leaderObject->AddComponent<cCrowdLeader>();
  cCharacterVisual* visual = leaderObject->AddComponent<cCharacterVisual>();
  // One frame lets the leader register itself and the visual take its look from the default entry,
  // which has no hat.
  Frame();
  ASSERT_EQ(cCrowdLeader::PlayerLeader(), leaderObject->GetComponent<cCrowdLeader>());
  EXPECT_EQ(visual->m_Figure.m_HatShape, "");
  Player().SetCurrency(100);
  cards[1]->TryUnlockWithCurrency();
  Frame();
  EXPECT_EQ(visual->m_Figure.m_HatShape, "cap");
  EXPECT_EQ(visual->m_Figure.m_HatColour, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
}

TEST_F(StoreTest, ASocialPageVisitUnlocksWhenTheAppRegainsFocus) {
  std::vector<std::string> opened;
  // Records the address instead of opening a browser; returning true reports that the page was
  // opened.
  eng::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  world->ApplicationFocus(true);  // back without a visit: nothing
  EXPECT_FALSE(store->IsStoreItemUnlocked(*entries[2]));
  // Opening the page only notes the visit. The unlock comes with the return of the focus, so the
  // entry is still locked right after this call.
  cards[2]->TryUnlockWithLikes();
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(store->IsStoreItemUnlocked(*entries[2]));
  world->ApplicationFocus(false);
  world->ApplicationFocus(true);
  EXPECT_TRUE(store->IsStoreItemUnlocked(*entries[2]));
  EXPECT_EQ(store->GetEquippedStoreItem(), entries[2]);
  // Not a social entry: an error and the button sound.
  eng::LogCapture log;
  cards[1]->TryUnlockWithLikes();
  EXPECT_TRUE(Logged(log, "Cannot open social media URL, invalid Unlock Method type! Type: InGameCurrency"));
}

TEST_F(StoreTest, CardsShowTheRightControlsAndVideoCounts) {
  cStoreItemCard* card = cards[3];
  eng::GameObject* videoButton = world->CreateGameObject("Video");
  card->m_VideoButton = videoButton->AddComponent<eng::Button>();
  card->m_VideoButtonText = world->CreateGameObject("VideoText")->AddComponent<eng::Label>();
  card->m_CurrencyButton = world->CreateGameObject("Price")->AddComponent<eng::Button>();
  // Stored counts outside the range must not show: 7 gives "5/5", -1 gives "0/5" and 3 gives
  // "3/5".
  for (int watched : {7, -1, 3}) {
    Player().GetStoreUnlockList()[3]->m_iVideosWatched = watched;
    // The widgets were attached after Setup had run, so the card needs a Refresh to fill them.
    card->Refresh();
    EXPECT_TRUE(videoButton->ActiveSelf());
    EXPECT_FALSE(card->m_CurrencyButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(card->m_VideoButtonText->Text(), fmt::format("{}/5", std::clamp(watched, 0, 5)));
  }
  // A video unlock leaves the store pressable (no video flow ends it here).
  card->TryUnlockWithVideos();
  EXPECT_TRUE(card->m_VideoButton->Interactable());
  eng::LogCapture log;
  cards[0]->Equip();  // already equipped
  EXPECT_TRUE(Logged(log, "Tyring to equip which already is equipped."));
}

TEST_F(StoreTest, TwoEntriesWithOneHashAreADataErrorAndTheSecondIsLeftOut) {
  auto twin = Entry("twin", eUnlockMethod::InGameCurrency, 5);
  twin->m_sID = "red_cap_twin";
  // The ids differ and only the hashes are equal, so it is the hash that the store compares.
  twin->m_iHash = entries[1]->m_iHash;  // a hash clash, as two ids could have
  entries.push_back(twin);
  eng::LogCapture log;
  // The store reads its entries when it is built, so the fifth one counts only after a reload. The
  // first owner of the hash stays, and four of the five remain.
  Reload();
  EXPECT_EQ(store->GetStoreUnlockCount(), 4);
  EXPECT_TRUE(Logged(log, "has the hash"));
  EXPECT_EQ(cStoreUnlock::HashID("red_cap"), cStoreUnlock::HashID("red_cap"));
  EXPECT_NE(cStoreUnlock::HashID("red_cap"), cStoreUnlock::HashID("red_cbp"));
}

TEST_F(StoreTest, TheBadgeShowsAgainWhenSomethingBecomesAffordable) {
  eng::GameObject* badge = world->CreateGameObject("Badge");
  eng::GameObject* holder = world->CreateGameObject("CTA");
  // The handler decides about the badge when it is enabled. The holder is therefore inactive while
  // the badge is attached, and each later change is followed by switching it off and on.
  holder->SetActive(false);
  cStoreCTAHandler* cta = holder->AddComponent<cStoreCTAHandler>();
  cta->m_StoreCTAHolder = badge;
  Player().SetCurrency(0);
  holder->SetActive(true);  // first display: nothing affordable
  EXPECT_FALSE(badge->ActiveSelf());
  holder->SetActive(false);
  Player().SetCurrency(150);
  holder->SetActive(true);
  EXPECT_TRUE(badge->ActiveSelf());
  // 150 coins still cover the price of 100, so it is the seen flag that hides the badge here.
  Player().SetSeenStoreCTA(true);  // the store was visited
  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(StoreTest, NextUnlockWrapsRoundTheList) {
  // Starts on the last of the four entries, index 3, so the next step has to wrap to index 0 and
  // the one after it goes to 1.
  store->SetCurrentUnlock(entries[3]->m_iHash);
  store->NextUnlock();
  EXPECT_EQ(store->GetEquippedStoreItem(), entries[0]);
  store->NextUnlock();
  EXPECT_EQ(store->GetEquippedStoreItem(), entries[1]);
  // Stepping to an entry unlocks it as well, without a purchase.
  EXPECT_TRUE(store->IsStoreItemUnlocked(*entries[1]));
  // An index past the end and an unknown id both answer null, so callers must check the result.
  EXPECT_EQ(store->GetStoreUnlockItemFromIndex(9), nullptr);
  EXPECT_EQ(store->GetStoreItemFromID(12345), nullptr);
}
