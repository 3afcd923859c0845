/*
 * Answers whether a purchase-service transaction id is among those read from a JSON file or its
 * backup. The constructor only settles the path and clears unfinished writes; the ids are read
 * once, by Load or by the first Contains, and stay in memory for later lookups.
 */
#include "commerce/shop/StoreTransactionJournal.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace {
// kMaxEntries ids of a few dozen bytes each, with room to spare.
constexpr size_t kMaxFileBytes = 1u << 20;
}  // namespace

cStoreTransactionJournal::cStoreTransactionJournal(std::filesystem::path file)
    : m_file(file.empty() ? eng::Application::PersistentDataPath() / "store_transactions.json" : std::move(file)) {
  // Made as the store starts: what a killed write left goes then, as with the saves.
  for (const std::string& name : eng::RemoveUnfinishedWrites(m_file))
    eng::Log::Warning("Removed the unfinished store transaction journal file " + eng::Log::Escape(name));
}

void cStoreTransactionJournal::Load() {
  if (m_loaded) return;
  // Set before the reading, so a failed read is not repeated and the list then stays empty.
  m_loaded = true;
  for (const auto& p : {m_file, std::filesystem::path(m_file.string() + ".bak")}) {
    eng::BoundedRead r = eng::ReadBoundedFile(p, kMaxFileBytes);
    // A missing file is no error, so the loop goes on without logging.
    if (!r.bytes && r.missing) continue;
    nlohmann::json j = r.bytes ? nlohmann::json::parse(*r.bytes, nullptr, false) : nlohmann::json();
    if (j.is_object() && j.contains("transactions") && j["transactions"].is_array()) {
      m_ids.clear();
      bool good = true;
      for (const auto& id : j["transactions"]) {
        if (!id.is_string()) {
          // One entry that is not a string rejects the whole file; the ids taken before it are
          // cleared below and never mix with the backup's.
          good = false;
          break;
        }
        m_ids.push_back(id.get<std::string>());
      }
      if (good) return;
    }
    m_ids.clear();
    eng::Log::Error(fmt::format("Store transaction journal {} is unreadable; trying its backup", p.string()));
  }
}

bool cStoreTransactionJournal::Contains(const std::string& transactionId) {
  Load();
  return std::find(m_ids.begin(), m_ids.end(), transactionId) != m_ids.end();
}
