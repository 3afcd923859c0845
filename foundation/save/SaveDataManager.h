#pragma once
// cSaveDataManager: finds the save components on its own object, loads them once
// at its first frame and writes them whenever the game asks for a save.
// cSaveDataSaver: saves the game when the application is paused.
//
// Start-up (Awake, then Start = the manager's first frame):
//   Awake  registers in Main::SaveDataManager, reads "savedata_ver" (creating it as 0)
//   Start  subscribes to the store's currency event, collects the components, checks
//          their keys (duplicate or empty: one error, nothing loaded, no event), loads
//          every file in component order, raises OnGameDataLoaded, then OnGameDataStart
//
// A full save writes every component in order, raises "savedata_ver" by one,
// commits the preference store and raises OnGameDataSaved. Two full saves closer
// together than m_iSecondsBeforeWarning log a warning (the save still happens).
// A save asked for while the manager starts (a currency change as the balances
// take their loaded values, SaveGameOrLog from what binds to the loaded records)
// is made in the manager's next frame, in the order asked (or at quit, if that
// comes first): that first frame already builds the whole game.
//
// Saves do not hold up the frame: SaveGame runs each component's BeforeSave and
// encodes its record at once (an encoding failure throws save::SaveError to the
// caller, as before), and hands the files to the background writer
// (eng::BackgroundWriter: temporary file, fsync, rename, folder fsync, ".bak"),
// which writes saves in the order they were asked for. When a save's files are
// on disk, on the main thread (the next frame, or FlushSaves): AfterSave of each
// written component, then, for a full save, the version, the preference commit
// and OnGameDataSaved. A file that cannot be written ends that save there: later
// components of it are not written, the version is not raised, nothing is
// committed, OnGameDataSaved is not raised; the failure is logged as
// "cSaveDataManager: saving <file> failed: <reason>" and raised as
// OnGameDataSaveFailed(file name, reason). FlushSaves waits for every save asked
// for so far; the manager flushes at quit and before it reads or deletes files.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/save/SaveDataComponent.h"

class cSaveDataManager : public eng::Component {
 public:
  static constexpr const char* m_SaveDataVersionKey = "savedata_ver";

  // Raised after every file was loaded (or reported missing), then at the start of
  // the game, then after each full save. They start empty.
  static inline eng::Event<> OnGameDataLoaded;
  static inline eng::Event<> OnGameDataStart;
  static inline eng::Event<> OnGameDataSaved;
  // A save's file could not be written (file name, reason); see the top.
  static inline eng::Event<const std::string&, const std::string&> OnGameDataSaveFailed;

  // The store save component's currency balance event (item id, balance, amount
  // added). The store sits in a room above this one, so it points this at its own
  // event at start-up; while it is null there is nothing to subscribe to.
  using CurrencyEvent = eng::Event<const std::string&, int64_t, int64_t>;
  static inline CurrencyEvent* CurrencyBalanceChanged = nullptr;

  // ---- saving
  void SaveGame();                                      // full save; nothing before registration
  // A full save through Main::SaveDataManager for callers that go on when it
  // fails: a record that cannot be encoded is logged as an error naming `what`,
  // the previous files stay. False then, or when there is no manager; a file
  // that cannot be written is reported later, as for every save (see the top).
  // Asked while the manager starts, the save is made in its next frame (true).
  static bool SaveGameOrLog(const std::string& what);
  // Saves asked for while one of these lives (a full save, one component's, the
  // currency event's) become one full save when the outermost ends, so changes that
  // belong together (a win's reward and the next level number) reach the disk in
  // the same files, with no kill point between them. Main thread.
  class SaveTogether {
   public:
    explicit SaveTogether(std::string what);
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

   private:
    std::string m_What;
  };
  void SaveGame(cSaveDataComponent* saveDataComponent);  // that one file: no warning, version or event
  void SaveGame(const std::string& key);                 // first live component with this key, if any
  // Waits until every save asked for so far is on disk (or failed) and runs what
  // follows each (AfterSave, version, events). Main thread.
  void FlushSaves();

  // ---- loading
  void LoadSaveGame();  // every component in order, then OnGameDataLoaded
  void LoadSaveGame(cSaveDataComponent* saveDataComponent);  // LoadFile, or FileNotFound when missing
  void LoadSaveGame(const std::string& key);                 // raises no event

  cSaveDataComponent* GetSaveDataComponent(const std::string& key) const;  // null when none
  // "<prefix>_<key>.<extension>", e.g. "qvsvg01_stats.qvg".
  std::string GetFileName(const cSaveDataComponent& saveDataComponent) const;

  int GetSaveDataVersion() const { return m_SaveDataVersion; }
  void SetSaveDataVersion(int versionNum, bool commit);

  // Deletes every component's file (BeforeDelete/AfterDelete around each).
  void DeleteSave();

  // Handler of the store's currency event: a full save when m_SaveGameOnPurchaseEvent.
  void OnCurrencyChanged(const std::string& itemId, int64_t balance, int64_t amountAdded);

  bool RegistrationComplete() const { return m_RegistrationComplete; }
  // True from the first OnGameDataLoaded on: what binds to records may bind at once.
  bool GameDataLoaded() const { return m_GameDataLoaded; }
  // For what binds to save records: `bind` runs on every OnGameDataLoaded while
  // the save is still to be loaded (the token to unsubscribe is returned), and at
  // once (token 0) when it was loaded already or there is no save manager.
  static eng::EventToken BindWhenLoaded(std::function<void()> bind);
  const std::vector<eng::Ref<cSaveDataComponent>>& SaveDataComponents() const { return m_SaveDataComponents; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;  // the save at quit is on disk before the app ends
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_SaveFilePrefix", m_SaveFilePrefix);
    v("m_FileExtension", m_FileExtension);
    v("m_iSecondsBeforeWarning", m_iSecondsBeforeWarning);
    v("m_SavePlayerPrefsToo", m_SavePlayerPrefsToo);
    v("m_SaveGameOnPurchaseEvent", m_SaveGameOnPurchaseEvent);
  }

  // Editor-set.
  std::string m_SaveFilePrefix = "qvsvg01";
  std::string m_FileExtension = "qvg";
  int64_t m_iSecondsBeforeWarning = 2;  // [Unit: s]
  bool m_SavePlayerPrefsToo = true;
  bool m_SaveGameOnPurchaseEvent = true;

 private:
  void Register();
  // Queues the written files of one save; `full` adds the full save's ending.
  void Write(std::vector<cSaveDataComponent*> components, std::vector<eng::BackgroundWriter::Job> jobs, bool full);
  void RemoveLeftoverTemporaryFiles() const;
  bool CheckKeys() const;
  static int64_t UtcTicksNow();  // 100-ns ticks since 0001-01-01 UTC

  std::vector<eng::Ref<cSaveDataComponent>> m_SaveDataComponents;
  bool m_RegistrationComplete = false;
  bool m_GameDataLoaded = false;
  int m_SaveDataVersion = 0;
  int64_t m_LastSaveTimeStamp = 0;
  bool m_Starting = false;          // inside Start's load and start events
  // Saves asked for then, not made yet: what each is for (empty: a currency change).
  std::vector<std::string> m_StartSaves;
  int64_t m_StartFrame = 0;
  void SavesAskedAtStart();         // makes them, once
  CurrencyEvent* m_SubscribedCurrencyEvent = nullptr;
  eng::EventToken m_CurrencyToken = 0;
  static inline int s_HoldDepth = 0;      // SaveTogether scopes alive
  static inline bool s_HeldSave = false;  // a save was asked for inside them
};

// Saves the game when the application goes to the background.
class cSaveDataSaver : public eng::Component {
 public:
  void OnApplicationPause(bool pauseStatus) override;

  template <class V> void Describe(V& v) { v("m_fSaveGameTimer", m_fSaveGameTimer); }

  float m_fSaveGameTimer = 0.0f;  // nothing uses it
};
