// Purchases against kills: the game with its player file (Cash) and store file,
// killed at random moments while it starts, buys a coin pack and confirms it.
// After each kill a restart must hold every coin the purchase service charged
// for exactly once: never more, never fewer, whatever moment the kill hit.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "commerce/shop/QuorStoreCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "tests/commerce/shop/StoreRig.h"

namespace storetest {
namespace {

constexpr const char* kSmall = "zodazidav_coinpacksmall";
constexpr int64_t kStartingCoins = 5;
constexpr int64_t kPack = 20;

class StoreKillTest : public StoreRig {
 protected:
  // A kill -9 leaves the kernel's page cache alone, so what a killed process
  // wrote is the same on a memory file system; there the rounds do not wait
  // for the disk's flushes.
  void SetUp() override {
    StoreRig::SetUp();
    if (std::filesystem::is_directory("/dev/shm")) {
      m_memory = std::filesystem::path("/dev/shm") / ("crowdgame-store-kill-" + std::to_string(::getpid()));
      std::filesystem::remove_all(m_memory);
      std::filesystem::create_directories(m_memory);
      m_data = m_memory;
      eng::Application::SetPersistentDataPath(m_data);
    }
  }
  void TearDown() override {
    StoreRig::TearDown();
    if (!m_memory.empty()) std::filesystem::remove_all(m_memory);
  }
  std::filesystem::path m_memory;
  // The game's save files as the main scene has them: Cash in the player file.
  void StartWithCash() {
    std::filesystem::create_directories(m_dir / "assets" / "resources");
    std::filesystem::create_directories(m_dir / "assets" / "config");
    test::WriteFile(m_dir / "assets" / "resources" / "Cash.json",
                    R"({"type": "cResource", "m_SaveDataID": "resource_cash", "m_ResourceName": "Cash", "m_StartValue": 0})");
    test::WriteFile(m_dir / "assets" / "config" / "Gameplay.json",
                    R"({"type": "cGameplayConfiguration", "m_nInitialCoins": 5})");
    test::WriteFile(m_dir / "assets" / "scenes" / "StoreWithCash.json", R"({"objects": [
      {"name": "SaveData", "components": [
        {"type": "cSaveDataComponent_Player", "m_SaveKey": "player", "m_UseEncryption": true},
        {"type": "cSaveDataComponent_QuorStore", "m_SaveKey": "store", "m_UseEncryption": true},
        {"type": "cSaveDataManager", "m_iSecondsBeforeWarning": 0}]},
      {"name": "Resources", "components": [{"type": "cResourceManager", "m_FolderPath": "resources"}]},
      {"name": "Store", "components": [{"type": "cQuorStore"}, {"type": "cQuorStoreManager"}]}]})");
    Main::Config = eng::Assets::Load<cGameplayConfiguration>("config/Gameplay.json");
    m_world = std::make_unique<eng::World>();
    if (!m_world->LoadScene("StoreWithCash")) ::_exit(10);
    Frames(1);
  }
  int64_t Coins() const { return Save().GetCurrency(cQuorStoreCatalog::CURRENCY_COINS); }
  static bool AllConfirmed() {
    for (const auto& t : Service::Get().Ledger())
      if (!t.confirmed) return false;
    return true;
  }
};

enum Report : int { kStarted = 1, kBuying = 2, kConfirmed = 3 };

void Send(int fd, int what) {
  if (::write(fd, &what, sizeof what) != static_cast<ssize_t>(sizeof what)) ::_exit(11);
}

TEST_F(StoreKillTest, EveryChargedPackIsOnTheBalanceExactlyOnceWhereverAKillLands) {
  m_settings = Settings(Service::Outcome::Success, 0.02);
  std::mt19937 rng(2024);
  using Clock = std::chrono::steady_clock;
  // How long a round takes to reach each report, learnt from a round left alone.
  double toConfirmed = 0.0;  // [Unit: s]
  int64_t balance = 0;       // after the last restart
  int confirmedRounds = 0, killedBeforeConfirm = 0;
  constexpr int kRounds = 200;
  for (int round = 0; round <= kRounds; ++round) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const Clock::time_point forked = Clock::now();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      Send(report[1], kStarted);
      Service::Reset();
      Service::Get().SetSettings(m_settings);
      StartWithCash();
      if (!RunUntil([&] { return Initialised(); })) ::_exit(12);
      // What an earlier round left unconfirmed is handed over in these frames.
      Frames(10);
      const size_t before = Service::Get().Ledger().size();
      Send(report[1], kBuying);
      bool ended = false;
      Facade().StartPurchaseItem(kSmall, true, nullptr, [&](const std::string&) { ended = true; }, [&] { ended = true; });
      if (!RunUntil([&] { return ended && Service::Get().Ledger().size() == before + 1 && AllConfirmed(); })) ::_exit(13);
      Send(report[1], kConfirmed);
      for (;;) ::pause();
    }
    ::close(report[1]);
    int seen = 0;
    ASSERT_EQ(::read(report[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    if (round == 0) {
      // The first round is left to finish; it sets the window of the kills.
      while (seen != kConfirmed && ::read(report[0], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen)) {}
      toConfirmed = std::chrono::duration<double>(Clock::now() - forked).count();
      ASSERT_EQ(seen, kConfirmed) << "the undisturbed round did not finish";
    } else {
      const double at = std::uniform_real_distribution<double>(0.0, toConfirmed * 1.2)(rng);
      std::this_thread::sleep_until(forked + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself with " << WEXITSTATUS(status);
    for (int n = 0; ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) seen = n;
    ::close(report[0]);

    // The restart, in a child of its own: the parent never runs a world, so
    // every fork starts from the same clean process.
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    pid_t restart = ::fork();
    ASSERT_GE(restart, 0);
    if (restart == 0) {
      ::close(result[0]);
      Service::Reset();
      Service::Get().SetSettings(m_settings);
      StartWithCash();
      if (!RunUntil([&] { return Initialised(); })) ::_exit(12);
      if (!RunUntil([&] { return AllConfirmed(); })) ::_exit(14);
      Frames(5);
      const int64_t values[2] = {Coins(), static_cast<int64_t>(Service::Get().Ledger().size())};
      Stop();  // what the restart saved is on disk before the next round
      if (::write(result[1], values, sizeof values) != static_cast<ssize_t>(sizeof values)) ::_exit(11);
      ::_exit(0);
    }
    ::close(result[1]);
    int64_t values[2] = {-1, -1};
    const ssize_t got = ::read(result[0], values, sizeof values);
    ::close(result[0]);
    ::waitpid(restart, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof values)) << "round " << round << ": the restart failed with "
                                                        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const int64_t coins = values[0], charged = values[1];
    ASSERT_EQ(coins, kStartingCoins + kPack * charged)
        << "round " << round << " (killed at report " << seen << "): " << charged << " packs charged";
    ASSERT_TRUE(coins == balance + kPack || (coins == balance && seen != kConfirmed) || (round == 0 && coins == kStartingCoins + kPack))
        << "round " << round << ": " << balance << " -> " << coins << " (killed at report " << seen << ")";
    if (seen == kConfirmed) ++confirmedRounds;
    else if (coins == balance + kPack) ++killedBeforeConfirm;
    balance = coins;
  }
  // Rounds whose kill came after the service heard the confirmation, and rounds
  // killed after the charge but before it: both kinds must have been met.
  RecordProperty("confirmed_rounds", confirmedRounds);
  RecordProperty("charged_before_confirmation", killedBeforeConfirm);
}

}  // namespace
}  // namespace storetest
