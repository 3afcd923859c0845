#pragma once
// cStoreManager (Main::StoreManager): the cosmetic unlock store's entries, the
// default and the equipped entry, unlock and video-count book-keeping,
// affordability, the equip event. The equipped entry dresses the player's leader.
//
// Its state lives in the player save record. Prices are paid from the player's
// one soft-currency balance (Cash), through the balance seam below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commerce/looks/StoreUnlock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "gameplay/level/CharacterUnit.h"

class cStoreManager : public eng::Component, public IStoreUnlockSource {
 public:
  using StoreItemUnlocked = eng::Event<const std::shared_ptr<cStoreUnlock>&>;
  static inline StoreItemUnlocked OnStoreItemUnlocked;

  // The player's balance and a payment from it. Unset: the run's cash slots
  // when filled, else the player record's currency.
  static inline std::function<int64_t()> GetBalance;
  static inline std::function<void(int64_t amount)> Spend;
  static int64_t Balance();
  // False (nothing paid) when the balance is short.
  static bool Pay(int64_t amount);

  std::vector<std::shared_ptr<cStoreUnlock>> m_StoreUnlocks;
  std::shared_ptr<cStoreUnlock> m_DefaultUnlocked;
  std::shared_ptr<cStoreUnlock> m_CurrentUnlock;
  bool m_bInitialized = false;

  void Initialize();
  void SetCurrentUnlock(int iIDHash);
  void NextUnlock();
  void UnlockAll() {}
  bool IsStoreItemUnlocked(const cStoreUnlock& unlock) const;
  const std::shared_ptr<cStoreUnlock>& GetEquippedStoreItem() const { return m_CurrentUnlock; }
  std::shared_ptr<cStoreUnlock> GetStoreItemFromID(int iIDHash) const;
  int GetStoreItemIndex(const cStoreUnlock& unlock) const;
  std::shared_ptr<cStoreUnlock> GetStoreUnlockItemFromIndex(int index) const;
  int GetStoreUnlockCount() const { return static_cast<int>(m_StoreUnlocks.size()); }
  int GetVideosWatchedForStoreItem(const std::string& id) const;
  void IncreaseVideosWatchedForStoreUnlock(const std::string& id);
  bool GetCanAffordAnyLockedStoreItem() const;
  // The ids of the locked entries the currency affords now (none at 0 or less).
  std::vector<std::string> GetAffordableLockedStoreItems() const;
  void LogUnlocks() const;

  // Unlocks in the player record and saves (the card's UnlockItem path).
  void UnlockAndSave(const cStoreUnlock& unlock);
  // Puts the equipped entry's look on the player's leader.
  void DressLeader();

  std::vector<std::string> GetStoreUnlockIds() const override;

  template <class V> void Describe(V& v) {
    v("m_StoreUnlocks", m_StoreUnlocks);
    v("m_DefaultUnlocked", m_DefaultUnlocked);
  }

  void Awake() override;
  void Start() override { Initialize(); }
  void LateUpdate() override { DressLeader(); }
  void OnDestroy() override;
  void OnFieldsLoaded() override { CheckEntries(); }

 private:
  void CheckEntries();
  // The leader's visual and its own hat and colour while an entry replaces them.
  struct sLeaderLook {
    const void* visual = nullptr;
    bool hatTaken = false;
    bool bodyTaken = false;
    std::string hatShape;
    glm::vec4 hatColour{1.0f};
    glm::vec4 body{1.0f};
  };
  sLeaderLook m_LeaderLook;
  static void SaveGame();
};
