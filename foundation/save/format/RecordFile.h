#pragma once
// RecordFile: a record in a crash-safe file, in one call each way.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "foundation/save/format/SaveFile.h"
#include "foundation/save/format/SaveFormat.h"

namespace save {

template <class T>
struct RecordLoad {
  LoadResult::Status status = LoadResult::Status::NotFound;
  std::optional<T> record;  // set when status is Loaded
  std::string error;        // when status is Error: the sentence to log
  bool fromBackup = false;

  bool Loaded() const { return status == LoadResult::Status::Loaded; }
};

// Encodes and writes atomically. Throws SaveError; the old file then stays.
template <class T>
void SaveRecordFile(const std::filesystem::path& path, const T& record, bool encrypt, std::span<const uint8_t> key = {}) {
  std::vector<uint8_t> bytes = SaveFormat::WriteRecord(record, encrypt, key);
  SaveFile::WriteAtomically(path, bytes);
}

// Loads with backup fallback and quarantine (SaveFile::Load), decoding once.
template <class T>
RecordLoad<T> LoadRecordFile(const std::filesystem::path& path, bool encrypt, std::span<const uint8_t> key = {}) {
  RecordLoad<T> out;
  LoadResult r = SaveFile::Load(path, [&](std::span<const uint8_t> bytes) {
    out.record.emplace(SaveFormat::DecodeRecord<T>(bytes, encrypt, key));
  });
  out.status = r.status;
  out.error = r.error;
  out.fromBackup = r.fromBackup;
  if (!r.Loaded()) out.record.reset();
  return out;
}

}  // namespace save
