#pragma once
// cResourceManager: loads every resource asset of m_FolderPath, indexes them by
// name and binds them to their records in the player save. Main::ResourceManager.
// cUpgradeManager: registers itself in Main::UpgradeManager; nothing else.
//
//   Awake             resources loaded and indexed, Cash and XP found, the run's cash
//                     slots filled
//   OnGameDataLoaded  every resource bound to the loaded player record (Init), in
//                     load order; one full save when any record was created
//
// Binding waits for the save to be loaded: a record bound before would be replaced
// by the loaded one, and what the player earned would be neither shown nor kept.
// A world without a save manager binds at once (nothing is kept).
//
// Cash is the player's one soft-currency balance. The player record's currency
// field mirrors it on every change; a save without a Cash record (an older file)
// starts Cash from that field, so its money is kept.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/resources/Resource.h"

class cResourceManager : public eng::Component {
 public:
  static constexpr const char* kCashName = "Cash";
  static constexpr const char* kXPName = "XP";
  // The upgrades play reads: Speed's value is a percentage on the leader's run
  // speed, Time's the seconds added to every level's timer.
  static constexpr const char* kSpeedUpgradeName = "Speed";
  static constexpr const char* kTimeUpgradeName = "Time";

  std::string m_FolderPath = "resources";  // editor-set: asset folder of the resources

  cResource* GetResource(const std::string& name) const;  // null when none
  // Null when no resource has that name; an error is logged when it is not an upgrade.
  cUpgradeResource* GetUpgradeResource(const std::string& name) const;
  const std::map<std::string, std::shared_ptr<cResource>>& Dictionary() const { return m_Dictionary; }
  // In load order (sorted file names).
  const std::vector<std::shared_ptr<cResource>>& Resources() const { return m_Resources; }
  cResource* Cash() const { return m_Cash.get(); }
  cResource* XP() const { return m_XP.get(); }
  bool IsBound() const { return m_Bound; }

  // Binds every resource now (OnGameDataLoaded does); true when a record was made.
  bool BindToSave();
  // Developer action: 100 cash, then a full save.
  void DebugAddCoins();

  // The Cash resource of the registered manager, null without one.
  static cResource* CashResource();
  // The value of the registered manager's resource of that name; 0 without one.
  static float UpgradeValue(const std::string& name);

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_FolderPath", m_FolderPath); }

 private:
  void LoadResources();
  void FillRunServices();
  void MirrorCash() const;

  std::map<std::string, std::shared_ptr<cResource>> m_Dictionary;
  std::vector<std::shared_ptr<cResource>> m_Resources;
  std::shared_ptr<cResource> m_Cash;
  std::shared_ptr<cResource> m_XP;
  eng::EventToken m_LoadedToken = 0;
  eng::EventToken m_CashMirrorToken = 0;
  bool m_Bound = false;
  bool m_FilledCashSlots = false;
};

class cUpgradeManager : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  template <class V> void Describe(V&) {}
};
