#pragma once
// cSaveDataComponent: a scene component that owns one save record and its file.
//
// Section index
//   cSaveDataComponent          the abstract base: key, encryption switch, record, hooks
//   tSaveDataComponent<TRecord>  the typed middle layer every concrete component uses:
//                                it knows how to encode and decode its record class
//
// The manager (cSaveDataManager) names the file and decides when to load and save;
// the component does the file work and runs its hooks around it:
//
//   SaveFile:  BeforeSave, write (atomically, the old file kept as ".bak"), AfterSave
//   LoadFile:  BeforeLoad, read + decode, ObjectToSaveData, AfterLoad
//   missing:   FileNotFound (AfterLoad does not run)
//
// A file that cannot be used (damaged, cut short, another record class, another
// key) is logged with its name, moved aside so a later save cannot overwrite the
// evidence, and its backup is loaded when that is good; otherwise the record stays
// as it was. AfterLoad runs in every one of these cases, so each component's
// repair step always sees the record it will live with. A write that fails throws
// save::SaveError to the caller and leaves the file on disk as it was.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/BackgroundWriter.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/SaveError.h"
#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/cSaveData.h"

class cSaveDataComponent : public eng::Component {
 public:
  using cSaveData = Quorvin::SaveData::cSaveData;

  // Declared by the save framework; nothing reads them.
  enum class eDataSyncType { NO_SYNC = 0, SERIALIZE_WHOLE_CLASS = 1, MANUALLY_SELECT_DATA = 2 };
  enum class eDataSyncReceivedAction { IGNORE = 0, REPLACE_DATA_IMMEDIATLY = 1, REPLACE_DATA_WHEN_REQUESTED = 2 };

  // Editor-set. The key names the file ("<prefix>_<key>.<ext>"); it must be
  // non-empty and unique among the components on the manager's object.
  const std::string& SaveKey() const { return m_SaveKey; }
  bool UseEncryption() const { return m_UseEncryption; }

  // The record. Concrete components build their default record at creation and
  // replace it on load; it is never null after creation.
  const std::shared_ptr<cSaveData>& SaveData() const { return m_SaveData; }
  void SetSaveData(std::shared_ptr<cSaveData> data) { m_SaveData = std::move(data); }
  const std::shared_ptr<cSaveData>& DownloadedSaveData() const { return m_DownloadedSaveData; }
  void SetDownloadedSaveData(std::shared_ptr<cSaveData> data) { m_DownloadedSaveData = std::move(data); }

  // File work. `fileName` is relative to the persistent data folder
  // (eng::Application::PersistentDataPath()).
  // Throws save::SaveError when the record cannot be encoded or written; AfterSave
  // then does not run and the file is unchanged. Writes on the calling thread;
  // the manager's saves use PrepareSave and the background writer instead.
  void SaveFile(const std::string& fileName);
  // BeforeSave and the encoding, on the frame: the write that SaveFile would
  // make, for the background writer. Throws save::SaveError when the record
  // cannot be encoded. Call AfterSave once the write succeeded.
  eng::BackgroundWriter::Job PrepareSave(const std::string& fileName);
  // Never throws for a bad file (see the top of this file). AfterLoad always runs.
  void LoadFile(const std::string& fileName);
  // Removes the file (and its backup). Throws save::SaveError when that fails.
  void DeleteFile(const std::string& fileName);

  // Hooks; all do nothing here.
  virtual void BeforeSave() {}
  virtual void AfterSave() {}
  virtual void FileNotFound() {}
  virtual void BeforeLoad() {}
  virtual void AfterLoad() {}
  virtual void BeforeDelete() {}
  virtual void AfterDelete() {}
  // Takes a loaded root object as the record. An object of another record class
  // throws save::SaveError (a cast failure) and leaves the record as it was.
  virtual void ObjectToSaveData(std::shared_ptr<cSaveData> obj) = 0;

  // A record as standard Base64 text of its plain object-graph stream, and back.
  // Only classes that describe themselves for the save format compile here: the
  // type system stands in for the "is serialisable" test. Decoding throws
  // save::SaveError on bad text or a stream whose root is not a T.
  template <save::detail::Record T>
  static std::string SerializeObjectToString(const T& o) {
    return Ventrix::Base::Runtime::EncodeBase64(save::SaveFormat::WriteRecord(o, false));
  }
  template <save::detail::Record T>
  static T DeserializeObjectFromString(const std::string& str) {
    const std::vector<uint8_t> bytes = Ventrix::Base::Runtime::DecodeBase64(str);
    return save::SaveFormat::DecodeRecord<T>(bytes, false);
  }
  // A copy made by a round trip through the save format.
  template <save::detail::Record T>
  static T DeepClone(const T& obj) {
    const std::vector<uint8_t> bytes = save::SaveFormat::WriteRecord(obj, false);
    return save::SaveFormat::DecodeRecord<T>(bytes, false);
  }
  static std::string GetXMLSerialisationString() { return "Can't get xml serialsation in non editor builds"; }

  template <class V> void Describe(V& v) { DescribeSaveFields(v); }

 protected:
  // Concrete components call this from their own Describe.
  template <class V> void DescribeSaveFields(V& v) {
    v("m_SaveKey", m_SaveKey);
    v("m_UseEncryption", m_UseEncryption);
  }

  // The codec for this component's record class (tSaveDataComponent implements it).
  virtual std::vector<uint8_t> EncodeSaveData() const = 0;
  virtual std::shared_ptr<cSaveData> DecodeSaveData(std::span<const uint8_t> bytes) const = 0;

  std::string m_SaveKey;
  bool m_UseEncryption = false;
  std::shared_ptr<cSaveData> m_SaveData;
  std::shared_ptr<cSaveData> m_DownloadedSaveData;
  bool m_HasDownloadedSaveData = false;
};

// The typed layer: `TRecord` is the record class (a save-format record deriving
// from cSaveData). GetRecord() never returns null once the component has built
// its default record.
template <class TRecord>
class tSaveDataComponent : public cSaveDataComponent {
 public:
  TRecord* GetRecord() const { return dynamic_cast<TRecord*>(m_SaveData.get()); }

  void ObjectToSaveData(std::shared_ptr<cSaveData> obj) override {
    auto record = std::dynamic_pointer_cast<TRecord>(std::move(obj));
    if (!record) throw save::SaveError(fmt::format("Specified cast is not valid: the loaded object is not a {}.", TRecord::kNrbfName));
    m_SaveData = std::move(record);
  }

 protected:
  std::vector<uint8_t> EncodeSaveData() const override {
    const TRecord* record = GetRecord();
    if (!record) throw save::SaveError(fmt::format("{} has no {} to save.", ToString(), TRecord::kNrbfName));
    return save::SaveFormat::WriteRecord(*record, m_UseEncryption);
  }
  std::shared_ptr<cSaveData> DecodeSaveData(std::span<const uint8_t> bytes) const override {
    return std::make_shared<TRecord>(save::SaveFormat::DecodeRecord<TRecord>(bytes, m_UseEncryption));
  }
};
