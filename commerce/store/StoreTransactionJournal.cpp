/*
 * Answers whether a transaction id is among those stored in a JSON file, reading from disk on the
 * first question and from memory afterwards. The main file is tried before its ".bak" sibling, and
 * the first one that holds a valid list supplies the ids. If neither does, the list stays empty.
 */
#include "commerce/store/StoreTransactionJournal.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

cStoreTransactionJournal::cStoreTransactionJournal(std::filesystem::path file)
    : m_file(file.empty() ? eng::Application::PersistentDataPath() / "store_transactions.json" : std::move(file)) {}

void cStoreTransactionJournal::Load() {
  if (m_loaded) return;
  m_loaded = true;
  for (const auto& p : {m_file, std::filesystem::path(m_file.string() + ".bak")}) {
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    // With false as the last argument malformed text does not throw; it gives a discarded value,
    // which is_object() rejects.
    nlohmann::json j = nlohmann::json::parse(s.str(), nullptr, false);
    if (j.is_object() && j.contains("transactions") && j["transactions"].is_array()) {
      m_ids.clear();
      bool good = true;
      for (const auto& id : j["transactions"]) {
        // One entry of another type rejects the whole file, so a partly damaged list is not taken
        // as complete.
        if (!id.is_string()) {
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
