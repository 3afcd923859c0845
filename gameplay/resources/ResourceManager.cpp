/*
 * The resource manager loads the resource assets, indexes them by name and binds them to the
 * player save once it is loaded. It also copies the cash balance into the player record's currency
 * field on each cash change after binding, and offers cash to the run code through the
 * cRunServices slots. Those slots and the static helpers look the manager up through
 * Main::ResourceManager at the time of the call, so they still answer when it is gone. The upgrade
 * manager only registers itself.
 */
#include "gameplay/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataManager.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/run/RunServices.h"

ENG_COMPONENT(cResourceManager);
ENG_COMPONENT(cUpgradeManager);

// ============================================================== start-up

void cResourceManager::Awake() {
  Main::ResourceManager = this;
  LoadResources();
  // Tested with count first, because operator[] on a missing name would insert a null entry that
  // LoadResources never made.
  m_Cash = m_Dictionary.count(kCashName) ? m_Dictionary[kCashName] : nullptr;
  m_XP = m_Dictionary.count(kXPName) ? m_Dictionary[kXPName] : nullptr;
  if (!m_Cash) eng::Log::Error(ToString() + ": no resource named \"Cash\" in \"" + m_FolderPath + "\"; nothing can be bought");
  // Subscribed before binding, but MirrorCash ignores the events until m_Bound is set.
  if (m_Cash) m_CashMirrorToken = m_Cash->OnValueChanged.Subscribe([this](float, float) { MirrorCash(); });
  FillRunServices();

  m_LoadedToken = cSaveDataManager::BindWhenLoaded([this] { BindToSave(); });
}

void cResourceManager::OnDestroy() {
  if (m_LoadedToken) cSaveDataManager::OnGameDataLoaded.Unsubscribe(m_LoadedToken);
  m_LoadedToken = 0;
  // The callback captures this, and the shared cash resource may outlive the component.
  if (m_Cash && m_CashMirrorToken) m_Cash->OnValueChanged.Unsubscribe(m_CashMirrorToken);
  m_CashMirrorToken = 0;
  // Empties the slots only if this manager filled them, so that functions installed by other code
  // survive.
  if (m_FilledCashSlots) cRunServices::Get().cash = {};
  m_FilledCashSlots = false;
  // Another manager may have registered since; its registration must not be cleared.
  if (Main::ResourceManager == this) Main::ResourceManager = nullptr;
}

void cResourceManager::LoadResources() {
  m_Dictionary.clear();
  m_Resources.clear();
  for (std::shared_ptr<cResource>& r : eng::Assets::LoadFolder<cResource>(m_FolderPath, ToString())) {
    // Names are the lookup keys, so a later duplicate is left out of both the dictionary and the
    // list and will not be bound.
    if (m_Dictionary.count(r->m_ResourceName)) {
      eng::Log::Error(ToString() + ": " + r->AssetPath() + " is named \"" + r->m_ResourceName + "\" like " +
                      m_Dictionary[r->m_ResourceName]->AssetPath() + "; the first one counts");
      continue;
    }
    // Two resources on one record would overwrite each other's value.
    const auto sameRecord = std::find_if(m_Resources.begin(), m_Resources.end(), [&](const auto& other) {
      return r->m_HasSaveData && other->m_HasSaveData && other->m_SaveDataID == r->m_SaveDataID;
    });
    if (sameRecord != m_Resources.end()) {
      eng::Log::Error(ToString() + ": " + r->AssetPath() + " uses the record \"" + r->m_SaveDataID + "\" of " +
                      (*sameRecord)->AssetPath() + "; the first one counts");
      continue;
    }
    m_Dictionary[r->m_ResourceName] = r;
    // Moved last, because the line above still needs r for the key and the stored copy.
    m_Resources.push_back(std::move(r));
  }
}

void cResourceManager::FillRunServices() {
  auto& cash = cRunServices::Get().cash;
  // A filled value slot means that someone else provides the cash; m_FilledCashSlots then stays
  // false and OnDestroy leaves the slots alone.
  if (!m_Cash || cash.value) return;
  // The lambdas capture nothing and ask CashResource() each time. Without a manager the value
  // reads 0, a removal is ignored and an addition returns false.
  cash.value = [] {
    const cResource* c = CashResource();
    return c ? c->Value() : 0.0f;
  };
  cash.remove = [](int64_t amount) {
    if (cResource* c = CashResource()) c->Remove(amount);
  };
  cash.add = [](float amount) {
    cResource* c = CashResource();
    return c && c->Add(amount);
  };
  m_FilledCashSlots = true;
}

bool cResourceManager::BindToSave() {
  cSaveDataPlayer* player = Main::SaveDataPlayer();
  bool created = false;
  for (const auto& r : m_Resources) {
    // Init is called on its own line, not inside the || expression, where it would be skipped once
    // created is true.
    const bool made = r->Init(player);
    created = created || made;
    // An older save keeps its money in the record's currency field only.
    if (made && r == m_Cash && player && player->GetCurrency() > 0)
      r->SetStoredValue(static_cast<float>(player->GetCurrency()));
  }
  // Set after the loop on purpose. Init raises a change event, and on the first binding an earlier
  // mirror would overwrite the currency field with the fresh start value before the older save's
  // money is read from it.
  m_Bound = true;
  MirrorCash();
  // Saved after MirrorCash, so the new records and the currency field are written in agreement.
  if (created) cSaveDataManager::SaveGameOrLog("the new resource records");
  return created;
}

void cResourceManager::MirrorCash() const {
  if (!m_Cash || !m_Bound) return;
  // The field is a 32-bit whole number: 12.9 is stored as 12, and 5,000,000,000 as 2,147,483,647.
  // The resource itself keeps its full value.
  if (cSaveDataPlayer* player = Main::SaveDataPlayer()) player->SetCurrency(cResource::SaturateToInt32(m_Cash->Balance()));
}

// ============================================================== queries

cResource* cResourceManager::GetResource(const std::string& name) const {
  auto it = m_Dictionary.find(name);
  return it == m_Dictionary.end() ? nullptr : it->second.get();
}

cUpgradeResource* cResourceManager::GetUpgradeResource(const std::string& name) const {
  cResource* r = GetResource(name);
  // An unknown name returns null without a log entry; only a resource of the wrong type is
  // reported below.
  if (!r) return nullptr;
  auto* upgrade = dynamic_cast<cUpgradeResource*>(r);
  if (!upgrade) eng::Log::Error(ToString() + ": \"" + name + "\" is not an upgrade");
  return upgrade;
}

cResource* cResourceManager::CashResource() {
  const cResourceManager* m = Main::ResourceManager.Get();
  return m ? m->Cash() : nullptr;
}

float cResourceManager::UpgradeValue(const std::string& name) {
  const cResourceManager* m = Main::ResourceManager.Get();
  const cResource* r = m ? m->GetResource(name) : nullptr;
  const float v = r ? r->Value() : 0.0f;
  // Callers get a finite number of at least 0: a missing manager or resource, NaN, infinity and
  // negative values all read as 0.
  return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

void cResourceManager::DebugAddCoins() {
  if (!m_Cash) return;
  m_Cash->Add(100.0f);
  // Add does not save by itself, so the coins are saved here.
  cSaveDataManager::SaveGameOrLog("the debug coins");
}

// ============================================================== cUpgradeManager

void cUpgradeManager::Awake() { Main::UpgradeManager = this; }

void cUpgradeManager::OnDestroy() {
  // Clears the registration only while it still points to this instance.
  if (Main::UpgradeManager == this) Main::UpgradeManager = nullptr;
}
