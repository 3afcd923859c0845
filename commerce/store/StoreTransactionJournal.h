#pragma once
// cStoreTransactionJournal: the purchase-service transactions this installation has
// already granted, so one the service delivers again (the game stopped after
// recording it and before confirming it) is confirmed without a second grant.
//
// A JSON list in the data folder ("store_transactions.json"), replaced atomically
// with a backup. It is written before anything is granted: a stop in between can
// cost at most that one grant, never hand it out twice. It keeps the newest
// kMaxEntries ids; older ones were confirmed long ago and are not delivered again.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

class cStoreTransactionJournal {
 public:
  static constexpr size_t kMaxEntries = 1000;

  // Default: Application::PersistentDataPath() / "store_transactions.json".
  explicit cStoreTransactionJournal(std::filesystem::path file = {});

  bool Contains(const std::string& transactionId);
  // Records and writes; false (logged, nothing recorded) when the file cannot be written.
  bool Add(const std::string& transactionId);
  const std::filesystem::path& File() const { return m_file; }

 private:
  void Load();
  std::filesystem::path m_file;
  std::deque<std::string> m_ids;
  bool m_loaded = false;
};
