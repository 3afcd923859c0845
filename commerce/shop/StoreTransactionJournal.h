#pragma once
// cStoreTransactionJournal: the purchase-service transactions that earlier builds
// recorded as granted, in "store_transactions.json" in the data folder (with its
// ".bak"), so one the service delivers again is still confirmed without a second
// grant. It is only read: a grant is now recorded in the same record (and so the
// same file write) as the balance it raised, which a separate file written before
// or after the grant cannot match (a stop in between lost or doubled it). A
// damaged file is logged; its backup is tried, else it holds nothing.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

class cStoreTransactionJournal {
 public:
  // Default: Application::PersistentDataPath() / "store_transactions.json".
  explicit cStoreTransactionJournal(std::filesystem::path file = {});

  bool Contains(const std::string& transactionId);
  // Reads the file now (once), so a damaged one is reported at start.
  void Load();
  const std::filesystem::path& File() const { return m_file; }

 private:
  std::filesystem::path m_file;
  std::deque<std::string> m_ids;
  bool m_loaded = false;
};
