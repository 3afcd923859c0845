/*
 * Coordinates the save components on one game object: it names their files, loads them at start
 * and saves them on request. Saving has two halves: the records are encoded on the calling thread,
 * then Write hands the finished bytes to the background writer, whose completion call-back runs
 * AfterSave and raises the events. Requests can be put off in two ways, by the start queue while
 * Start is loading and by SaveTogether while a scope is open. Loading and deleting first flush the
 * writer, so they work on files that are up to date.
 */
#include "foundation/save/SaveDataManager.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/format/SaveFile.h"
#include "foundation/save/format/SaveFormat.h"

ENG_COMPONENT(cSaveDataManager);
ENG_COMPONENT(cSaveDataSaver);

namespace {
// One tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks since 0001-01-01
}  // namespace

// One second after the Unix epoch gives 621355968010000000.
int64_t cSaveDataManager::UtcTicksNow() {
  using namespace std::chrono;
  return duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(system_clock::now().time_since_epoch()).count() +
         kUnixEpochTicks;
}

// ============================================================== start-up

void cSaveDataManager::Awake() {
  Main::SaveDataManager = this;
  // Read by the .NET runtime used as the save-file interop peer; harmless otherwise.
  ::setenv("MONO_REFLECTION_SERIALIZER", "yes", 1);
  if (!eng::Prefs::HasKey(m_SaveDataVersionKey))
    eng::Prefs::SetInt(m_SaveDataVersionKey, 0);
  else
    m_SaveDataVersion = eng::Prefs::GetInt(m_SaveDataVersionKey);
}

void cSaveDataManager::Start() {
  if (m_SaveGameOnPurchaseEvent && CurrencyBalanceChanged && !m_SubscribedCurrencyEvent) {
    // Remembers the event subscribed to, so that OnDestroy unsubscribes from that one even if
    // CurrencyBalanceChanged is assigned anew.
    m_SubscribedCurrencyEvent = CurrencyBalanceChanged;
    m_CurrencyToken = m_SubscribedCurrencyEvent->Subscribe(
        [this](const std::string& itemId, int64_t balance, int64_t amountAdded) { OnCurrencyChanged(itemId, balance, amountAdded); });
  }
  Register();
  if (!CheckKeys()) return;
  RemoveLeftoverTemporaryFiles();
  m_Starting = true;
  m_StartFrame = eng::Time::FrameCount();
  // Clears m_Starting on every way out, including an exception from a load hook or event handler;
  // left set, it would keep sending later requests to the queue.
  struct Started {
    bool& starting;
    ~Started() { starting = false; }
  } started{m_Starting};
  LoadSaveGame();
  OnGameDataStart.Raise();
}

void cSaveDataManager::Update() {
  // Waits for a later frame than the one Start ran in: requests queued in frame 10 are saved in
  // frame 11 at the earliest.
  if (!m_StartSaves.empty() && eng::Time::FrameCount() > m_StartFrame) SavesAskedAtStart();
}

void cSaveDataManager::SavesAskedAtStart() {
  // The queue is emptied before any save runs, so a request added meanwhile waits for the next
  // call. Each entry gets its own SaveGame and its own catch, so one failure does not stop the
  // others.
  const std::vector<std::string> saves = std::move(m_StartSaves);
  m_StartSaves.clear();
  for (const std::string& what : saves) {
    try {
      SaveGame();
    } catch (const std::exception& e) {
      eng::Log::Error("Saving " + (what.empty() ? std::string("the currency change at start") : what) + " failed: " + e.what());
    }
  }
}

void cSaveDataManager::RemoveLeftoverTemporaryFiles() const {
  // A writer killed between its temporary file and the rename leaves one; the
  // main file (or its backup) still holds the last whole save.
  eng::BackgroundWriter::Flush();
  for (const auto& ref : m_SaveDataComponents) {
    const cSaveDataComponent* c = ref.Get();
    if (!c) continue;
    for (const std::string& name : eng::RemoveUnfinishedWrites(eng::Application::PersistentDataPath() / GetFileName(*c)))
      eng::Log::Warning("Removed the unfinished save file " + name);
  }
}

void cSaveDataManager::OnApplicationQuit() {
  // Queued requests must be submitted before the flush, or it would not wait for them.
  SavesAskedAtStart();
  FlushSaves();
}

void cSaveDataManager::FlushSaves() { eng::BackgroundWriter::Flush(); }

void cSaveDataManager::OnDestroy() {
  SavesAskedAtStart();
  FlushSaves();  // what was asked for is on disk before the manager goes
  // The subscribed lambda captures this, so it must not outlive the manager.
  if (m_SubscribedCurrencyEvent) m_SubscribedCurrencyEvent->Unsubscribe(m_CurrencyToken);
  m_SubscribedCurrencyEvent = nullptr;
  m_CurrencyToken = 0;
}

void cSaveDataManager::Register() {
  // The list is gathered once; further calls leave it as it is.
  if (m_RegistrationComplete) return;
  std::vector<cSaveDataComponent*> found;
  GetGameObject().GetComponents(found);
  m_SaveDataComponents.assign(found.begin(), found.end());
  m_RegistrationComplete = true;
}

// Keys name the files, so two equal keys would make two components share one file. Start loads
// nothing when this returns false.
bool cSaveDataManager::CheckKeys() const {
  std::vector<std::string> seen;
  for (const auto& ref : m_SaveDataComponents) {
    const cSaveDataComponent* c = ref.Get();
    if (!c) continue;
    const std::string& key = c->SaveKey();
    bool duplicate = false;
    for (const auto& k : seen) duplicate = duplicate || k == key;
    if (duplicate) {
      eng::Log::Error("A duplicate save game component with game key " + key + " has been found");
      return false;
    }
    if (key.empty()) {
      eng::Log::Error("Save Data must have a key set");
      return false;
    }
    seen.push_back(key);
  }
  return true;
}

// ============================================================== saving

void cSaveDataManager::SaveGame() {
  if (!m_RegistrationComplete) return;
  // Inside a SaveTogether scope the request is only noted; the time stamp stays as it was.
  if (s_HoldDepth > 0) {
    s_HeldSave = true;
    return;
  }
  const int64_t now = UtcTicksNow();
  // This only warns and the save goes on. A limit of 5 seconds, for instance, is 50,000,000 ticks.
  if (now < m_LastSaveTimeStamp + m_iSecondsBeforeWarning * kTicksPerSecond)
    eng::Log::Warning("Saving quite often consider adjusting save locations to prevent excessive saves");
  m_LastSaveTimeStamp = now;
  std::vector<cSaveDataComponent*> components;
  std::vector<eng::BackgroundWriter::Job> jobs;
  // Index loop: a hook may add components. A record that cannot be encoded ends
  // the save there: what came before it is still written, the rest is not.
  try {
    for (size_t i = 0; i < m_SaveDataComponents.size(); ++i) {
      cSaveDataComponent* c = m_SaveDataComponents[i].Get();
      if (!c) continue;
      jobs.push_back(c->PrepareSave(GetFileName(*c)));
      // Added only after PrepareSave succeeded, which keeps components and jobs the same length,
      // as Write's call-back relies on equal indices.
      components.push_back(c);
    }
  } catch (...) {
    // With components A, B and C where B fails to encode, A is written as a partial save, without
    // a version step or OnGameDataSaved, and the caller gets the exception.
    Write(std::move(components), std::move(jobs), false);
    throw;
  }
  Write(std::move(components), std::move(jobs), true);
}

// True means the save was queued, held or handed to the writer, not that it is on disk; a write
// that fails later is reported through OnGameDataSaveFailed.
bool cSaveDataManager::SaveGameOrLog(const std::string& what) {
  cSaveDataManager* manager = Main::SaveDataManager.Get();
  if (!manager) return false;
  if (manager->m_Starting) {
    manager->m_StartSaves.push_back(what);
    return true;
  }
  try {
    manager->SaveGame();
    return true;
  } catch (const std::exception& e) {
    eng::Log::Error("Saving " + what + " failed: " + e.what());
    return false;
  }
}

cSaveDataManager::SaveTogether::SaveTogether(std::string what) : m_What(std::move(what)) { ++s_HoldDepth; }

cSaveDataManager::SaveTogether::~SaveTogether() {
  // Scopes nest: with two open, the inner one takes the depth from 2 to 1 and returns, and the
  // outer one reaches 0 and saves once, if anything was asked for.
  if (--s_HoldDepth > 0 || !s_HeldSave) return;
  s_HeldSave = false;
  // The logging variant is used because an exception must not leave a destructor.
  SaveGameOrLog(m_What);
}

void cSaveDataManager::SaveGame(cSaveDataComponent* saveDataComponent) {
  if (eng::IsNull(saveDataComponent)) return;
  if (s_HoldDepth > 0) {
    // The flag does not record which component asked, so a held single save becomes a full one.
    s_HeldSave = true;
    return;
  }
  eng::BackgroundWriter::Job job = saveDataComponent->PrepareSave(GetFileName(*saveDataComponent));
  Write({saveDataComponent}, {std::move(job)}, false);
}

void cSaveDataManager::SaveGame(const std::string& key) {
  if (cSaveDataComponent* c = GetSaveDataComponent(key)) SaveGame(c);
}

void cSaveDataManager::Write(std::vector<cSaveDataComponent*> components, std::vector<eng::BackgroundWriter::Job> jobs,
                             bool full) {
  // Components and manager may be gone when the files are on disk.
  std::vector<eng::Ref<cSaveDataComponent>> refs(components.begin(), components.end());
  std::vector<std::string> names;
  for (const auto& j : jobs) names.push_back(j.path.filename().string());
  eng::Ref<cSaveDataManager> self(this);
  eng::BackgroundWriter::Submit(std::move(jobs), [refs = std::move(refs), names = std::move(names), self, full](
                                                     size_t failed, std::error_code error) {
    // The value failed counts the files written before the first failure and, on an error, is the
    // index of the failing one. With three files and failed = 1, the first component gets
    // AfterSave, the second file is reported and the third component hears nothing.
    for (size_t i = 0; i < failed && i < refs.size(); ++i)
      if (cSaveDataComponent* c = refs[i].Get()) c->AfterSave();
    if (error) {
      const std::string reason = error.message();
      eng::Log::Error("cSaveDataManager: saving " + names[failed] + " failed: " + reason);
      OnGameDataSaveFailed.Raise(names[failed], reason);
      return;
    }
    cSaveDataManager* manager = self.Get();
    // Saves of a single component, or cut short by an encoding error, end here and leave the
    // version alone.
    if (!full || !manager) return;
    // The count stops at its largest value rather than overflow (a prefs file can hold anything).
    const int version = manager->m_SaveDataVersion;
    // The version goes up only after every file of a full save is written. It is not committed
    // here; the next line does that in the background when preferences are to be saved too.
    manager->SetSaveDataVersion(version < std::numeric_limits<int>::max() ? version + 1 : version, false);
    if (manager->m_SavePlayerPrefsToo) eng::Prefs::SaveInBackground();
    OnGameDataSaved.Raise();
  });
}

// ============================================================== loading

void cSaveDataManager::LoadSaveGame() {
  for (size_t i = 0; i < m_SaveDataComponents.size(); ++i)
    if (cSaveDataComponent* c = m_SaveDataComponents[i].Get()) LoadSaveGame(c);
  // Set before the event, so a handler that calls BindWhenLoaded is run at once instead of waiting
  // for another load.
  m_GameDataLoaded = true;
  OnGameDataLoaded.Raise();
}

void cSaveDataManager::LoadSaveGame(cSaveDataComponent* saveDataComponent) {
  if (eng::IsNull(saveDataComponent)) return;
  FlushSaves();  // read what was last saved, not what was there before
  const std::string fileName = GetFileName(*saveDataComponent);
  // By the names alone (a dangling link counts): a missing main file with its
  // backup is loaded from the backup.
  const auto file = eng::Application::PersistentDataPath() / fileName;
  // With an error code these checks return false on failure instead of throwing, which then leads
  // to FileNotFound.
  std::error_code ec;
  if (std::filesystem::is_symlink(file, ec) || std::filesystem::exists(file, ec) ||
      std::filesystem::exists(save::SaveFile::BackupPath(file), ec))
    saveDataComponent->LoadFile(fileName);
  else
    saveDataComponent->FileNotFound();
}

void cSaveDataManager::LoadSaveGame(const std::string& key) {
  if (cSaveDataComponent* c = GetSaveDataComponent(key)) LoadSaveGame(c);
}

// Runs bind at once and returns token 0 when the data is already loaded or no manager is
// registered; otherwise the token belongs to the OnGameDataLoaded subscription.
eng::EventToken cSaveDataManager::BindWhenLoaded(std::function<void()> bind) {
  const cSaveDataManager* manager = Main::SaveDataManager.Get();
  if (manager && !manager->GameDataLoaded()) return OnGameDataLoaded.Subscribe(std::move(bind));
  bind();
  return 0;
}

cSaveDataComponent* cSaveDataManager::GetSaveDataComponent(const std::string& key) const {
  for (const auto& ref : m_SaveDataComponents)
    if (cSaveDataComponent* c = ref.Get(); c && c->SaveKey() == key) return c;
  return nullptr;
}

std::string cSaveDataManager::GetFileName(const cSaveDataComponent& saveDataComponent) const {
  return save::SaveFormat::FileName(saveDataComponent.SaveKey(), m_SaveFilePrefix, m_FileExtension);
}

void cSaveDataManager::SetSaveDataVersion(int versionNum, bool commit) {
  m_SaveDataVersion = versionNum;
  eng::Prefs::SetInt(m_SaveDataVersionKey, versionNum);
  if (commit) eng::Prefs::Save();
}

void cSaveDataManager::DeleteSave() {
  if (!m_RegistrationComplete) return;
  FlushSaves();  // a queued save must not bring a deleted file back
  // A DeleteFile that throws ends the loop, so the components after it keep their files and
  // records.
  for (size_t i = 0; i < m_SaveDataComponents.size(); ++i)
    if (cSaveDataComponent* c = m_SaveDataComponents[i].Get()) c->DeleteFile(GetFileName(*c));
}

void cSaveDataManager::OnCurrencyChanged(const std::string& /*itemId*/, int64_t /*balance*/, int64_t /*amountAdded*/) {
  if (!m_SaveGameOnPurchaseEvent) return;
  if (m_Starting) {
    // An empty entry stands for a currency change; SavesAskedAtStart supplies the wording if that
    // save fails.
    m_StartSaves.emplace_back();
    return;
  }
  SaveGame();
}

// ============================================================== cSaveDataSaver

void cSaveDataSaver::OnApplicationPause(bool pauseStatus) {
  // Acts on entering pause only, not on resuming.
  if (!pauseStatus) return;
  cSaveDataManager* manager = Main::SaveDataManager.Get();
  if (!manager) {
    eng::Log::Error("cSaveDataSaver: no cSaveDataManager to save the game with");
    return;
  }
  // The engine's call-back is the end of the line for this failure: log it as the
  // engine would an exception from any call-back, and keep the app running.
  try {
    manager->SaveGame();
  } catch (const std::exception& e) {
    eng::Log::Exception(std::string("cSaveDataSaver: saving on pause failed: ") + e.what());
  }
}
