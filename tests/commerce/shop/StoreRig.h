#pragma once
// A world with the store's save component, save manager, store core and facade,
// a fresh data folder and a simulated purchase service with a short delay.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreManager.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "engine/core/World.h"
#include "engine/services/PurchaseService.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Globals.h"

namespace storetest {

using Service = eng::purchasing::PurchaseService;

// Every product of the catalogue on the simulated store, each with `outcome`.
Service::Settings Settings(Service::Outcome outcome = Service::Outcome::Success, double delay = 0.05);

class StoreRig : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the world (Awake runs, then the first frame starts the save data and
  // the service). `encrypted` sets the store file's encryption switch.
  void Start(bool encrypted = true);
  // Destroys the world as a quit would, keeping the data folder (a restart).
  void Stop();
  void Restart() {
    Stop();
    test::ResetGlobals();
    Service::Get().SetSettings(m_settings);
    Start();
  }
  // Frames of 1/60 s until `done` holds; false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
  void Frames(int n);
  bool Initialised() const;

  cQuorStore& Core() const;
  cQuorStoreManager& Facade() const;
  cSaveDataComponent_QuorStore& Save() const;
  std::filesystem::path StoreFile() const { return m_data / "qvsvg01_store.qvg"; }
  // The record as the store file on disk holds it.
  cSaveDataQuorStore ReadStoreFile(bool encrypted = true) const;

  struct Completed {
    std::string id, storeId;
    int64_t amount;
    bool restored, isVirtual;
  };
  std::vector<std::string> m_events;  // "started:<id>", "failed:<id>", "deferred:<id>", "completed:<id>"
  std::vector<Completed> m_completed;

  test::TempDir m_dir;
  std::filesystem::path m_data;
  Service::Settings m_settings;
  std::unique_ptr<eng::World> m_world;
};

}  // namespace storetest
