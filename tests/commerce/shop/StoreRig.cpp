/*
 * Builds, ticks and tears down a small game world for the store tests and records what the store
 * reports. SetUp prepares a temporary data folder and the service settings but no world; Start
 * writes a scene file, loads it and runs one frame, and Stop takes it all down again. The recorded
 * events live in the fixture, so they keep growing across restarts unless a test clears them. The
 * accessors dereference entries of Main and are meant for use between Start and Stop only.
 */
#include "tests/commerce/shop/StoreRig.h"

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/format/SaveFile.h"
#include "tests/support/Globals.h"

namespace storetest {

// The ids are the service's own, so advert removal appears as zodazidav_noads. Each price is given
// twice, as text and in cents, and the two must agree, as $4.99 does with 499.
Service::Settings Settings(Service::Outcome outcome, double delay) {
  Service::Settings s;
  s.callbackDelay = delay;
  struct P { const char* id; const char* price; int64_t cents; };
  const P products[] = {{"zodazidav_noads", "$1.99", 199},          {"zodazidav_coindoubler", "$1.99", 199},
                        {"zodazidav_coinpacksmall", "$0.99", 99},   {"zodazidav_coinpackmedium", "$4.99", 499},
                        {"zodazidav_coinpacklarge", "$9.99", 999},  {"zodazidav_coinpackhuge", "$19.99", 1999},
                        {"zodazidav_coinpackhumongous", "$48.99", 4899}};
  for (const P& p : products) {
    Service::ProductSettings ps;
    ps.id = p.id;
    ps.price = p.cents;
    ps.priceText = p.price;
    ps.title = p.id;
    // A single entry also serves repeated purchases: the test with three small packs buys one
    // product three times and expects success each time.
    ps.outcomes = {outcome};
    s.products.push_back(ps);
  }
  return s;
}

void StoreRig::SetUp() {
  test::ResetGlobals();
  // The events and the coins seam are static and outlive a test, so whatever an earlier one left
  // is cleared before a world can raise or call it.
  cQuorStore::ResetEvents();
  cQuorStoreManager::ResetStatics();
  cSaveDataManager::OnGameDataLoaded.Clear();
  cSaveDataManager::OnGameDataStart.Clear();
  cSaveDataManager::OnGameDataSaved.Clear();
  cSaveDataComponent_QuorStore::OnCurrencyBalanceChanged.Clear();
  cSaveDataComponent_QuorStore::OnPurchaseAdded.Clear();
  cSaveDataComponent_QuorStore::OnPurchaseRemoved.Clear();
  cSaveDataComponent_QuorStore::CoinsBalance = {};
  m_data = m_dir / "data";
  std::filesystem::create_directories(m_data);
  std::filesystem::create_directories(m_dir / "assets" / "scenes");
  eng::Application::SetPersistentDataPath(m_data);
  eng::Assets::SetRoot(m_dir / "assets");
  eng::Prefs::UseFile(m_data / "prefs.json");
  test::ResetGlobals();
  m_settings = Settings();
  // Handed over after the last ResetGlobals, the order that Restart keeps too.
  Service::Get().SetSettings(m_settings);
}

void StoreRig::TearDown() {
  // The world goes first, while the globals and events its components may still use are in place.
  Stop();
  test::ResetGlobals();
  cQuorStore::ResetEvents();
  cQuorStoreManager::ResetStatics();
  cSaveDataComponent_QuorStore::CoinsBalance = {};
  eng::Time::SetTimeScale(1.0f);
}

// Each call subscribes four recording listeners, so a second Start needs a Stop before it;
// otherwise each event would be recorded twice.
void StoreRig::Start(bool encrypted) {
  // Subscribed before the scene, as the store's own listeners are re-made with it.
  cQuorStore::OnStorePurchaseStarted.Subscribe([this](const std::string& id) { m_events.push_back("started:" + id); });
  cQuorStore::OnStorePurchaseFailed.Subscribe(
      [this](const std::string& id, eng::purchasing::PurchaseFailureReason) { m_events.push_back("failed:" + id); });
  cQuorStore::OnStorePurchaseDeferred.Subscribe([this](const std::string& id) { m_events.push_back("deferred:" + id); });
  cQuorStore::OnStorePurchaseCompleted.Subscribe([this](const std::string& id, const std::string& sid, int64_t amount, bool restored, bool v) {
    m_events.push_back("completed:" + id);
    m_completed.push_back({id, sid, amount, restored, v});
  });
  test::WriteFile(m_dir / "assets" / "scenes" / "Store.json", std::string(R"({"objects": [
    {"name": "SaveData", "components": [
      {"type": "cSaveDataComponent_QuorStore", "m_SaveKey": "store", "m_UseEncryption": )") +
                                                                  (encrypted ? "true" : "false") + R"(},
      {"type": "cSaveDataManager", "m_iSecondsBeforeWarning": 0}]},
    {"name": "Store", "components": [{"type": "cQuorStore"}, {"type": "cQuorStoreManager"}]}]})");
  m_world = std::make_unique<eng::World>();
  ASSERT_NE(m_world->LoadScene("Store"), nullptr);
  Frames(1);
}

void StoreRig::Stop() {
  // Lets Stop run twice without harm: several tests call it themselves and TearDown calls it
  // again.
  if (!m_world) return;
  m_world.reset();
  Main::Reset();  // a restart of the game: the purchase service and the clock live on
  // This drops the rig's listeners and those of the test as well, so a test that restarts has to
  // renew its own subscriptions.
  cQuorStore::ResetEvents();
  cQuorStoreManager::ResetStatics();
  cSaveDataManager::OnGameDataLoaded.Clear();
  cSaveDataManager::OnGameDataStart.Clear();
}

void StoreRig::Frames(int n) {
  for (int i = 0; i < n; ++i) m_world->Tick(1.0f / 60.0f);
}

bool StoreRig::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is checked before each frame and once more after the last, so one that already
  // holds costs no frame. The default of 600 frames is ten seconds of ticks.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

bool StoreRig::Initialised() const { return Main::QuorStore && Main::QuorStore->IsInitialised(); }
cQuorStore& StoreRig::Core() const { return *Main::QuorStore.Get(); }
cQuorStoreManager& StoreRig::Facade() const { return *Main::QuorStoreManager.Get(); }
cSaveDataComponent_QuorStore& StoreRig::Save() const { return *Main::SaveDataComponentQuorStore.Get(); }

cSaveDataQuorStore StoreRig::ReadStoreFile(bool encrypted) const {
  eng::BackgroundWriter::Flush();  // saves are written in the background
  // The encrypted argument must be the one given to Start, as the bytes are decoded according to
  // it.
  return save::SaveFormat::DecodeRecord<cSaveDataQuorStore>(save::SaveFile::ReadAll(StoreFile()), encrypted);
}

}  // namespace storetest
