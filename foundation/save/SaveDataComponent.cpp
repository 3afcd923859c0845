#include "foundation/save/SaveDataComponent.h"

#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/save/format/SaveFile.h"

namespace {

std::filesystem::path DataFile(const std::string& fileName) { return eng::Application::PersistentDataPath() / fileName; }

void LogLoadFailure(const std::string& fileName, const std::string& message) {
  eng::Log::Error("cSaveDataComponent.LoadFile( " + fileName + " ) failed with: " + message);
}

}  // namespace

void cSaveDataComponent::SaveFile(const std::string& fileName) {
  BeforeSave();
  const std::vector<uint8_t> bytes = EncodeSaveData();
  save::SaveFile::WriteAtomically(DataFile(fileName), bytes);
  AfterSave();
}

eng::BackgroundWriter::Job cSaveDataComponent::PrepareSave(const std::string& fileName) {
  BeforeSave();
  return {DataFile(fileName), EncodeSaveData(), /*keepBackup=*/true};
}

void cSaveDataComponent::LoadFile(const std::string& fileName) {
  BeforeLoad();
  try {
    // The check decodes, so a file is judged by whether it holds our record, not
    // merely whether it can be read; a damaged main file is quarantined by
    // SaveFile::Load and its backup tried the same way.
    std::shared_ptr<cSaveData> loaded;
    save::LoadResult r = save::SaveFile::Load(DataFile(fileName), [&](std::span<const uint8_t> bytes) { loaded = DecodeSaveData(bytes); });
    switch (r.status) {
      case save::LoadResult::Status::Loaded:
        if (r.fromBackup) LogLoadFailure(fileName, r.error + " The backup was loaded instead.");
        ObjectToSaveData(std::move(loaded));
        break;
      case save::LoadResult::Status::Error:
        LogLoadFailure(fileName, r.error + " Defaults are kept.");
        break;
      case save::LoadResult::Status::NotFound:
        // The file went away between the manager's look and this read.
        LogLoadFailure(fileName, "the file does not exist.");
        break;
    }
  } catch (const std::exception& e) {
    LogLoadFailure(fileName, e.what());
  }
  AfterLoad();
}

void cSaveDataComponent::DeleteFile(const std::string& fileName) {
  BeforeDelete();
  save::SaveFile::Delete(DataFile(fileName));
  AfterDelete();
}
