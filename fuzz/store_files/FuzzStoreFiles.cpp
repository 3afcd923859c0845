// Fuzz target for the store's files: every input is read as the purchase
// service's settings (ParseSettings), as its ledger (read at initialisation,
// then the unconfirmed transactions delivered and confirmed, so the ledger is
// written again) and as the store's transaction journal (read, then added to
// and written). Each file goes through the same bounded reader as in the game.
// Any outcome but a logged error and neutral values is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "commerce/shop/StoreTransactionJournal.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/PurchaseService.h"

namespace fs = std::filesystem;
using namespace eng::purchasing;

namespace {

struct Folder {
  fs::path root;
  Folder() {
    // In memory where there is a tmpfs: the ledger is synced on every write.
    char pattern[] = "/dev/shm/fuzz_store_files.XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::strcpy(pattern, "/tmp/fuzz_store_files.XXXXXX");
    if (!::mkdtemp(pattern)) std::abort();
    root = pattern;
    eng::Application::SetPersistentDataPath(root);
    eng::Log::SetStderrLevel(eng::LogLevel::Off);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void Write(const fs::path& p, const uint8_t* data, size_t size) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Takes every delivery and answers it complete.
struct Listener final : IStoreListener {
  void OnPurchaseFailed(const Product&, const PurchaseFailureDescription&) override {}
  void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
  PurchaseProcessingResult ProcessPurchase(const Product&) override { return PurchaseProcessingResult::Complete; }
  void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
  void OnInitialized(IStoreController&, IExtensionProvider&) override {}
  void OnInitializeFailed(InitializationFailureReason) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  (void)PurchaseService::ParseSettings(text, error);

  const fs::path ledger = folder.root / "purchase_ledger.json";
  fs::remove(ledger.string() + ".bak");
  Write(ledger, data, size);
  PurchaseService::Reset();
  PurchaseService& service = PurchaseService::Get();
  PurchaseService::Settings settings;
  settings.callbackDelay = 0.0;
  for (const char* id : {"coins", "noads"}) {
    PurchaseService::ProductSettings p;
    p.id = id;
    settings.products.push_back(p);
  }
  service.SetSettings(settings);
  service.SetLedgerPath(ledger);
  auto builder = std::make_shared<ConfigurationBuilder>();
  builder->AddProduct("coins", ProductType::Consumable, {});
  builder->AddProduct("noads", ProductType::NonConsumable, {});
  Listener listener;
  service.Initialize(&listener, builder);
  for (int frame = 0; frame < 3; ++frame) service.Update(1.0 + frame);
  service.Detach(&listener);

  const fs::path journalFile = folder.root / "store_transactions.json";
  fs::remove(journalFile.string() + ".bak");
  Write(journalFile, data, size);
  cStoreTransactionJournal journal(journalFile);
  (void)journal.Contains("SIM.000001");
  journal.Load();
  return 0;
}
