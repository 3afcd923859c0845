/*
 * Turns purchases, Cash changes and direct log calls into timestamped history entries. LogCustom
 * is the common path: it resolves the category, appends the entry, rebuilds the filtered index
 * list and raises the events. Category IDs and display rows are plain vector indices, so the
 * lookups check ranges and fall back to neutral results. The subscriptions made in Start capture
 * this and have to be undone in OnDestroy.
 */
#include "devtools/history/UserHistoryManager.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/core/Reflection.h"
#include "commerce/shop/QuorStore.h"
#include "foundation/Main.h"
#include "gameplay/resources/Resource.h"
#include "gameplay/resources/ResourceManager.h"

ENG_COMPONENT(cUserHistoryManager);

namespace {
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}

void cUserHistoryManager::Awake() { Main::UserHistoryManager = eng::Ref<cUserHistoryManager>(this); }

void cUserHistoryManager::Start() {
  m_PurchaseToken = cQuorStore::OnStorePurchaseCompleted.Subscribe(
      [this](const std::string& item, const std::string&, int64_t amount, bool restored, bool) {
        // An item "gems" with amount 100, restored, is logged as "gems x100 (restored)".
        LogPurchase(fmt::format("{} x{}{}", item, amount, restored ? " (restored)" : ""));
      });
  if (const cResourceManager* resources = Main::ResourceManager.Get()) {
    auto it = resources->Dictionary().find(cResourceManager::kCashName);
    if (it != resources->Dictionary().end() && it->second) {
      m_Cash = it->second;
      m_CashToken = m_Cash->OnValueChanged.Subscribe([this](float value, float change) {
        // A rise of 50 to a balance of 150 reads "Cash +50 = 150"; the plus flag keeps the sign on
        // gains.
        LogCurrency(fmt::format("Cash {:+.0f} = {:.0f}", change, value));
      });
    }
  }
}

void cUserHistoryManager::OnDestroy() {
  if (m_PurchaseToken) cQuorStore::OnStorePurchaseCompleted.Unsubscribe(m_PurchaseToken);
  if (m_Cash) m_Cash->OnValueChanged.Unsubscribe(m_CashToken);
  m_PurchaseToken = m_CashToken = 0;
  m_Cash.reset();
  // Another instance may have taken over the global reference, so it is cleared only while it
  // still points here.
  if (Main::UserHistoryManager.Get() == this) Main::UserHistoryManager = {};
}

void cUserHistoryManager::LogCustom(const std::string& sCategory, const std::string& sAction) {
  // Real time since start, so a paused game still stamps its taps apart.
  const double t = eng::Time::UnscaledTime();
  const int minutes = int(t / 60.0);
  // 75.5 s gives "01:15.500"; the width of 6 counts the dot and three decimals, so seconds are
  // padded to two digits.
  const std::string stamp = fmt::format("{:02}:{:06.3f}", minutes, t - minutes * 60.0);
  m_Data.list.push_back({stamp, sCategory, sAction, GetCategory(sCategory)});
  // The rebuild comes first so that listeners of the message event already find the new entry in
  // the display list.
  RebuildDisplayList();
  m_Event_OnMessageAdded.Raise();
}

int cUserHistoryManager::GetCategory(const std::string& sID) {
  for (size_t i = 0; i < m_Categories.size(); ++i)
    if (m_Categories[i].m_sCategoryName == sID) return int(i);
  return AddCategory(sID);
}

int cUserHistoryManager::AddCategory(const std::string& sID) {
  cCategories c{sID, true, kGrey};
  for (const ColorLookups& l : m_ColourLookups)
    if (l.m_sCategoryName == sID) {
      c.m_CategoryColor = l.m_Color;
      break;
    }
  // Appended at the end so that IDs stored in existing entries stay valid; reordering or removing
  // categories would break them.
  m_Categories.push_back(c);
  return int(m_Categories.size()) - 1;
}

bool cUserHistoryManager::GetIsCategoryEnabled(int id) const {
  // An ID outside the table counts as enabled, so its entries are shown rather than hidden.
  return id < 0 || id >= int(m_Categories.size()) || m_Categories[id].m_bEnabled;
}

void cUserHistoryManager::RebuildDisplayList() {
  m_DisplayList.clear();
  // Stores positions in m_Data.list, in log order: of three entries with the middle one's category
  // off, 0 and 2 remain.
  for (size_t i = 0; i < m_Data.list.size(); ++i)
    if (GetIsCategoryEnabled(m_Data.list[i].m_iCategoryID)) m_DisplayList.push_back(int(i));
  m_Event_OnDisplayListRebuilt.Raise();
}

void cUserHistoryManager::SetCategoryEnabled(int id, bool b) {
  if (id >= 0 && id < int(m_Categories.size())) m_Categories[id].m_bEnabled = b;
  RebuildDisplayList();
}

void cUserHistoryManager::SetAllCategoriedEnabled(bool b) {
  for (cCategories& c : m_Categories) c.m_bEnabled = b;
  RebuildDisplayList();
}

int cUserHistoryManager::GetIDFromDisplayIndex(int i) const {
  return i >= 0 && i < int(m_DisplayList.size()) ? m_DisplayList[i] : -1;
}

const cUserHistoryManager::cHistoryEntry* cUserHistoryManager::Entry(int displayIndex) const {
  const int id = GetIDFromDisplayIndex(displayIndex);
  return id >= 0 && id < int(m_Data.list.size()) ? &m_Data.list[id] : nullptr;
}

std::string cUserHistoryManager::GetHistoryLine(int i) const {
  const cHistoryEntry* e = Entry(i);
  if (!e) return "";
  return m_bShowTimeStamps ? e->m_sTimeStamp + ":  > " + e->m_sContents : e->m_sCategory + ": " + e->m_sContents;
}

glm::vec4 cUserHistoryManager::GetHistoryLineColor(int i) const {
  const cHistoryEntry* e = Entry(i);
  return e ? GetCategoryColor(e->m_iCategoryID) : kGrey;
}

glm::vec4 cUserHistoryManager::GetCategoryColor(int id) const {
  return id >= 0 && id < int(m_Categories.size()) ? m_Categories[id].m_CategoryColor : kGrey;
}

std::string cUserHistoryManager::GetCategoryName(int id) const {
  return id >= 0 && id < int(m_Categories.size()) ? m_Categories[id].m_sCategoryName : "UNKNOWN";
}

std::string cUserHistoryManager::GetDataPath() {
  return (eng::Application::PersistentDataPath() / "debugactions.json").string();
}
