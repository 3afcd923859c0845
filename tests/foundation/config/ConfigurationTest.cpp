/*
 * Checks how configuration assets are read and how two components publish values to global state.
 * The gameplay cases parse inline JSON or fill an object by hand, then check defaults, lookups and
 * error text. The last two activate a component inside a World and read what it left in Main or in
 * the static layer numbers. Main and the layer table outlive a test, so the cases that change them
 * reset them at the end.
 */
#include "foundation/config/RegisterConfigurations.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "tests/support/TestSupport.h"

namespace {

// The JSON sets one field besides the type, so the other expectations pin the defaults of the
// class. Changing a default there means changing it here too.
TEST(GameplayConfiguration, MissingFieldsKeepTheDefaultsOfANewAsset) {
  auto cfg = eng::Assets::FromJson(eng::Json::parse(R"({"type": "cGameplayConfiguration", "m_nInitialCoins": 9})"),
                                   "inline.json", typeid(cGameplayConfiguration));
  auto* c = dynamic_cast<cGameplayConfiguration*>(cfg.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_nInitialCoins, 9);
  EXPECT_FLOAT_EQ(c->m_FeverModeDuration, 10.0f);
  EXPECT_TRUE(c->m_AllowAIToCapture);
  EXPECT_FALSE(c->m_AllowAIToStealFromPlayer);
  EXPECT_EQ(c->m_DisableAdsPopupTime, 300);
  EXPECT_EQ(c->m_nNumberOfRunsBeforeFirstInterstitial, 8);
  EXPECT_FLOAT_EQ(c->m_fAndroidLowDeviceScore, 17.0f);
  EXPECT_FLOAT_EQ(c->m_fAndroidHighDeviceScore, 19.5f);
  EXPECT_EQ(c->m_iFixedTimeNotHours, 17);
  EXPECT_TRUE(c->m_SaleItems.empty());
}

TEST(GameplayConfiguration, SaleAndBadgeLookups) {
  cGameplayConfiguration c;
  EXPECT_EQ(c.IsItemOnSale("a"), 0);
  EXPECT_FALSE(c.IsBestValueItem("a"));
  // "a" is listed twice and the lookup gives 20, so the first entry wins. "zero" and "none" both
  // give 0, so a result of 0 does not tell an entry without discount from a missing one.
  c.m_SaleItems = {{"a", 20}, {"a", 50}, {"zero", 0}};
  c.m_BestValueItems = {"big"};
  c.m_BestSellerItems = {"mid"};
  struct Row { const char* id; int percent; };
  for (Row r : {Row{"a", 20}, Row{"A", 0}, Row{"zero", 0}, Row{"none", 0}}) EXPECT_EQ(c.IsItemOnSale(r.id), r.percent) << r.id;
  EXPECT_TRUE(c.IsBestValueItem("big"));
  EXPECT_FALSE(c.IsBestValueItem("Big"));
  EXPECT_TRUE(c.IsBestSellerItem("mid"));
}

TEST(GameplayConfiguration, WrongFieldTypeIsAnErrorNamingFileAndField) {
  try {
    eng::Assets::FromJson(eng::Json::parse(R"({"type": "cGameplayConfiguration", "m_nInitialCoins": "five"})"),
                          "config/Bad.json", typeid(cGameplayConfiguration));
    // Reached when nothing was thrown; without it, a string silently accepted as a number would
    // pass.
    FAIL();
  } catch (const eng::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("config/Bad.json: cGameplayConfiguration.m_nInitialCoins: expected an integer"), std::string::npos) << e.what();
  }
}

TEST(RegisterConfigurations, PublishesTheShippedTuningAsset) {
  Main::Reset();
  eng::Assets::SetRoot(test::AssetsDir());
  eng::World world;
  auto* go = world.CreateGameObject("Configuration");
  // The object stays inactive until the configuration is assigned, because the component publishes
  // it on activation.
  go->SetActive(false);
  auto* reg = go->AddComponent<cRegisterConfigurations>();
  reg->m_GameplayerConfiguration = eng::Assets::Load<cGameplayConfiguration>("config/GameplayConfiguration.json");
  go->SetActive(true);
  ASSERT_TRUE(Main::Config);
  // Compares addresses: Main must share the loaded asset, not hold a copy.
  EXPECT_EQ(Main::Config.get(), reg->m_GameplayerConfiguration.get());
  EXPECT_EQ(Main::ColourSchemes, nullptr);
  Main::Reset();
}

TEST(HashManager, LooksUpLayersAndReportsMissingOnes) {
  // A name's position is its layer number, so "Player" is 8 and "Ground" is 12. "Cars" is left out
  // on purpose, which must give -1 and exactly one error.
  eng::Layers::SetTable({"Default", "", "", "", "", "", "", "", "Player", "Interactable", "CrowdMember", "", "Ground"});
  eng::LogCapture log;
  eng::World world;
  world.CreateGameObject("Hash")->AddComponent<cHashManager>();
  EXPECT_EQ(cHashManager::LAYER_PLAYER, 8);
  EXPECT_EQ(cHashManager::LAYER_INTERACTABLE, 9);
  EXPECT_EQ(cHashManager::LAYER_CROWDMEMBER, 10);
  EXPECT_EQ(cHashManager::LAYER_CARS, -1);
  EXPECT_EQ(cHashManager::LAYER_GROUND, 12);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("\"Cars\"", eng::LogLevel::Error));
  eng::Layers::ResetToDefaults();
}

}  // namespace
