/*
 * Keeps track of which cosmetic entries the player has unlocked and equipped, and puts the
 * equipped look on the leader. CheckEntries filters the list when the fields load, Awake publishes
 * the store, and Initialize, run from Start, brings the save record in line and restores the
 * equipped entry. SetCurrentUnlock is where a change of equipment meets the record, the save, the
 * event and the leader's look. Entries are matched to save records by m_sID and to each other by
 * m_iHash. Payment is separate: Pay takes the money, while the unlocking methods charge nothing.
 */
#include "commerce/looks/StoreManager.h"

#include "ui/menu/StoreCTAHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/debug/DebugExtensions.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/run/RunServices.h"
#include "gameplay/visual/CharacterVisual.h"

ENG_COMPONENT(cStoreManager);
ENG_ASSET(cStoreUnlock);

// ---------------------------------------------------------------- cStoreUnlock

int cStoreUnlock::HashID(std::string_view id) { return static_cast<int>(eng::Fnv1a32Of(id)); }

// A value without a registered name comes back as its number in text.
std::string cStoreUnlock::MethodName(eUnlockMethod method) {
  for (const auto& [value, name] : eng::EnumNames<eUnlockMethod>::Get())
    if (value == method) return name;
  return std::to_string(static_cast<int>(method));
}

void cStoreUnlock::OnLoaded() {
  // The hash is always derived from the id. A stored one is only compared, with 0 meaning none was
  // stored, so a renamed entry cannot keep a stale hash.
  const int hash = HashID(m_sID);
  if (m_iHash != 0 && m_iHash != hash)
    eng::Log::Error(fmt::format("{}: stored hash {} does not match id \"{}\"; using {}", AssetPath(), m_iHash, m_sID, hash));
  m_iHash = hash;
  // Pay refuses amounts below 0, so a negative price left in place could not be paid.
  if (m_iCurrencyPrice < 0) {
    eng::Log::Error(fmt::format("{}: negative price {}; the entry costs 0", AssetPath(), m_iCurrencyPrice));
    m_iCurrencyPrice = 0;
  }
}

// ---------------------------------------------------------------- balance

int64_t cStoreManager::Balance() {
  if (GetBalance) return GetBalance();
  // Rounded down so that a fraction never counts as a whole coin: 9.7 reads as 9 and does not
  // cover a price of 10.
  if (const auto& value = cRunServices::Get().cash.value) return static_cast<int64_t>(std::floor(value()));
  const cSaveDataPlayer* player = Main::SaveDataPlayer();
  return player ? player->GetCurrency() : 0;
}

bool cStoreManager::Pay(int64_t amount) {
  // The source charged below follows the same order as in Balance. GetBalance and Spend therefore
  // belong together: with only one set, the check and the payment could use different balances.
  if (amount < 0 || Balance() < amount) return false;
  if (Spend) {
    Spend(amount);
  } else if (const auto& remove = cRunServices::Get().cash.remove) {
    remove(static_cast<int>(amount));
  } else if (cSaveDataPlayer* player = Main::SaveDataPlayer()) {
    player->SetCurrency(static_cast<int32_t>(player->GetCurrency() - amount));
  }
  // Balance is read again after the payment and capped at INT32_MAX, so a larger amount does not
  // wrap in the cast to int. Pay itself does not save the game.
  if (const auto& refresh = cRunServices::Get().ui.refreshCurrencyBars)
    refresh(static_cast<int>(std::min<int64_t>(Balance(), INT32_MAX)));
  return true;
}

// ---------------------------------------------------------------- manager

void cStoreManager::Awake() {
  Main::StoreManager = this;
  // The default is worn until Initialize finds a saved choice, and stays if there is none.
  m_CurrentUnlock = m_DefaultUnlocked;
  // The player record sizes its unlock list from this store.
  if (cSaveDataComponent_Player* player = Main::SaveDataComponentPlayer.Get()) player->storeManager = this;
  // The hooks capture nothing and look the store up on each call, so they hold no pointer to this
  // component.
  cStoreCTAHandler::CanAffordAnyLockedStoreItem = [] {
    const cStoreManager* store = Main::StoreManager.Get();
    return store && store->GetCanAffordAnyLockedStoreItem();
  };
  cStoreCTAHandler::AffordableLockedStoreItems = [] {
    const cStoreManager* store = Main::StoreManager.Get();
    return store ? store->GetAffordableLockedStoreItems() : std::vector<std::string>{};
  };
}

void cStoreManager::OnDestroy() {
  // When another store has taken over Main::StoreManager, the hooks are its own and must not be
  // cleared by this one.
  if (Main::StoreManager != this) return;
  Main::StoreManager = nullptr;
  cStoreCTAHandler::CanAffordAnyLockedStoreItem = nullptr;
  cStoreCTAHandler::AffordableLockedStoreItems = nullptr;
}

// After this, entries are non-null and their hashes unique. The loops below dereference entries
// unchecked, so code that changes m_StoreUnlocks later must keep both rules. The hashes must
// already be set by OnLoaded.
void cStoreManager::CheckEntries() {
  // Two entries with one hash would make the saved equipped id ambiguous: the
  // later one is left out of the store.
  std::set<int> hashes;
  std::vector<std::shared_ptr<cStoreUnlock>> kept;
  for (const auto& u : m_StoreUnlocks) {
    if (!u) {
      eng::Log::Error("cStoreManager: an empty entry in m_StoreUnlocks is left out");
      continue;
    }
    if (!hashes.insert(u->m_iHash).second) {
      eng::Log::Error(fmt::format("cStoreManager: unlock \"{}\" ({}) has the hash {} of an earlier entry; it is left out",
                                  u->m_sID, u->AssetPath(), u->m_iHash));
      continue;
    }
    kept.push_back(u);
  }
  // The remaining entries keep their order, which GetStoreItemIndex and NextUnlock depend on: A,
  // empty, B, A again becomes A, B.
  m_StoreUnlocks = std::move(kept);
}

std::vector<std::string> cStoreManager::GetStoreUnlockIds() const {
  std::vector<std::string> ids;
  for (const auto& u : m_StoreUnlocks) ids.push_back(u->m_sID);
  return ids;
}

void cStoreManager::SaveGame() {
  if (cSaveDataManager* saves = Main::SaveDataManager.Get()) saves->SaveGame();
}

void cStoreManager::Initialize() {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  // A record made before the store existed (a first run, with no file to load)
  // has no unlock entries yet; its repair step adds one per entry.
  if (player && player->GetStoreUnlockList().size() < m_StoreUnlocks.size()) player->FixSaveData();
  // Comes after the repair step, so the record has had the chance to gain its entries before the
  // default is looked up in it.
  if (player && m_DefaultUnlocked && !IsStoreItemUnlocked(*m_DefaultUnlocked)) player->UnlockStoreItem(m_DefaultUnlocked->m_sID);
  if (player) {
    const std::string& equipped = player->GetCurrentStoreUnlockItem().value_or("");
    // A saved id that no longer has an entry is ignored by SetCurrentUnlock, leaving the default
    // on. A known one goes the full way, so listeners of OnStoreItemUnlocked also hear of it at
    // start.
    if (!equipped.empty()) SetCurrentUnlock(cStoreUnlock::HashID(equipped));
  }
  m_bInitialized = true;
  DressLeader();
}

// Equipping also unlocks, without checking a price or whether the entry was locked; callers settle
// that first. An unknown hash changes nothing.
void cStoreManager::SetCurrentUnlock(int iIDHash) {
  std::shared_ptr<cStoreUnlock> unlock = GetStoreItemFromID(iIDHash);
  if (!unlock) return;
  // Set before the event is raised, so listeners that ask GetEquippedStoreItem get the new entry.
  m_CurrentUnlock = unlock;
  if (cSaveDataPlayer* player = Main::SaveDataPlayer()) {
    player->UnlockStoreItem(unlock->m_sID);
    player->SetEquippedStoreItem(unlock->m_sID);
  }
  SaveGame();
  DebugExtensions::LogSpam("Store Item unlocked: " + unlock->m_sID);
  if (!OnStoreItemUnlocked.Empty()) OnStoreItemUnlocked.Raise(unlock);
  DressLeader();
}

void cStoreManager::NextUnlock() {
  if (!m_CurrentUnlock) return;
  const int index = GetStoreItemIndex(*m_CurrentUnlock);
  if (index < 0 || m_StoreUnlocks.empty()) return;
  // Wraps from the last entry to the first: with three entries, index 2 gives 3 % 3 = 0.
  const auto& next = m_StoreUnlocks[static_cast<size_t>(index + 1) % m_StoreUnlocks.size()];
  UnlockAndSave(*next);
  SetCurrentUnlock(next->m_iHash);
}

// Unlocks without equipping: m_CurrentUnlock stays and no event is raised.
void cStoreManager::UnlockAndSave(const cStoreUnlock& unlock) {
  if (cSaveDataPlayer* player = Main::SaveDataPlayer()) player->UnlockStoreItem(unlock.m_sID);
  SaveGame();
}

bool cStoreManager::IsStoreItemUnlocked(const cStoreUnlock& unlock) const {
  const cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (!player) return false;
  // The cast is there because the list is reached through a non-const player; the loop only reads.
  // An entry without a record counts as locked.
  for (const auto& r : const_cast<cSaveDataPlayer*>(player)->GetStoreUnlockList())
    if (r && r->m_sID.value_or("") == unlock.m_sID) return r->m_bUnlocked;
  return false;
}

std::shared_ptr<cStoreUnlock> cStoreManager::GetStoreItemFromID(int iIDHash) const {
  for (const auto& u : m_StoreUnlocks)
    if (u->m_iHash == iIDHash) return u;
  return nullptr;
}

// Compares hashes and not addresses, so a separate object of the same entry is found too. The
// result is -1 when it is not in the list.
int cStoreManager::GetStoreItemIndex(const cStoreUnlock& unlock) const {
  for (size_t i = 0; i < m_StoreUnlocks.size(); ++i)
    if (m_StoreUnlocks[i]->m_iHash == unlock.m_iHash) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<cStoreUnlock> cStoreManager::GetStoreUnlockItemFromIndex(int index) const {
  if (index < 0 || index >= GetStoreUnlockCount()) return nullptr;
  return m_StoreUnlocks[static_cast<size_t>(index)];
}

int cStoreManager::GetVideosWatchedForStoreItem(const std::string& id) const {
  if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    for (const auto& r : player->GetStoreUnlockList())
      if (r && r->m_sID.value_or("") == id) return r->m_iVideosWatched;
  // Reached both without a player and without a record for the id, so a returned 0 can also mean
  // the lookup failed.
  eng::Log::Error(fmt::format("[Store Manager] Failed to get videos watched for store unlock ID: {}!", id));
  return 0;
}

void cStoreManager::IncreaseVideosWatchedForStoreUnlock(const std::string& id) {
  if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    for (const auto& r : player->GetStoreUnlockList())
      if (r && r->m_sID.value_or("") == id) {
        // Stops at the largest int, since going past it would be signed overflow. The count
        // changes only in the record; saving is left to the caller.
        if (r->m_iVideosWatched < INT32_MAX) ++r->m_iVideosWatched;
        return;
      }
  eng::Log::Error(fmt::format("[Store Manager] Failed to increase video watched count for store unlock ID: {}!", id));
}

std::vector<std::string> cStoreManager::GetAffordableLockedStoreItems() const {
  std::vector<std::string> ids;
  // Read once, so the whole list is judged by one balance. Each price is held against all of it,
  // not the sum: with 100, locked entries at 50 and 100 are both listed and one at 150 is not.
  const int64_t balance = Balance();
  if (balance <= 0) return ids;
  for (const auto& u : m_StoreUnlocks)
    if (u->m_eUnlockMethod == eUnlockMethod::InGameCurrency && u->m_iCurrencyPrice <= balance && !IsStoreItemUnlocked(*u))
      ids.push_back(u->m_sID);
  return ids;
}

// Uses the same test as GetAffordableLockedStoreItems but stops at the first hit; change both
// together or the two answers will disagree.
bool cStoreManager::GetCanAffordAnyLockedStoreItem() const {
  const int64_t balance = Balance();
  if (balance <= 0) return false;
  for (const auto& u : m_StoreUnlocks)
    if (u->m_eUnlockMethod == eUnlockMethod::InGameCurrency && u->m_iCurrencyPrice <= balance && !IsStoreItemUnlocked(*u))
      return true;
  return false;
}

void cStoreManager::LogUnlocks() const {
  if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    for (const auto& r : player->GetStoreUnlockList())
      if (r && r->m_bUnlocked) DebugExtensions::LogStoreItems("Store item Unlocked: " + r->m_sID.value_or(""));
}

// Runs every LateUpdate, so a leader that appears late or is replaced gets dressed too. Repeated
// calls with the same entry must leave the saved look alone.
void cStoreManager::DressLeader() {
  if (!m_CurrentUnlock) return;
  cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  cCharacterVisual* visual = leader ? leader->GetComponent<cCharacterVisual>() : nullptr;
  if (!visual) return;
  // Only what the entry sets is taken over; the rest (the level's colours, say)
  // stays the scene's, and a field comes back when an entry stops setting it.
  sLeaderLook& look = m_LeaderLook;
  // The saved hat and colours belong to one visual; for a new one they are dropped, or the old
  // leader's look would be restored onto it.
  if (look.visual != visual) {
    look = sLeaderLook{};
    look.visual = visual;
  }
  cCharacterUnit::sFigure& figure = visual->m_Figure;
  if (!m_CurrentUnlock->m_HatShape.empty()) {
    // Saves the figure's own hat only on the first take-over. Without the flag, the next frame
    // would save the store's hat as the original. The values follow the member order of
    // sLeaderLook.
    if (!look.hatTaken) look = {visual, true, look.bodyTaken, figure.m_HatShape, figure.m_HatColour, look.body};
    figure.m_HatShape = m_CurrentUnlock->m_HatShape;
    figure.m_HatColour = m_CurrentUnlock->m_HatColour;
  } else if (look.hatTaken) {
    figure.m_HatShape = look.hatShape;
    figure.m_HatColour = look.hatColour;
    look.hatTaken = false;
  }
  // An alpha of 0 means the entry sets no body colour. A red leader wearing a green entry has red
  // saved in look.body and turns red again when an entry with alpha 0 follows.
  if (m_CurrentUnlock->m_BodyColour.a > 0.0f) {
    if (!look.bodyTaken) {
      look.body = figure.m_BodyColour;
      look.bodyTaken = true;
    }
    figure.m_BodyColour = m_CurrentUnlock->m_BodyColour;
  } else if (look.bodyTaken) {
    figure.m_BodyColour = look.body;
    look.bodyTaken = false;
  }
}
