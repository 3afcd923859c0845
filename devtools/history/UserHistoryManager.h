/*
 * Holds the history as three linked tables: entries refer to categories by index, and the display
 * list refers to entries by index. Callers log through LogCustom or its wrappers with fixed
 * category names, then read lines back by display index once an event reports a change.
 */
#pragma once
// cUserHistoryManager (Main::UserHistoryManager): what the player did (pages
// visited, buttons tapped, purchases, currency changes), each entry under a
// coloured category, with a display list filtered by category.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class cResource;

class cUserHistoryManager : public eng::Component {
 public:
  // Matched by name when a category is added, which copies the colour; later edits leave existing
  // categories as they are.
  struct ColorLookups {
    std::string m_sCategoryName;
    glm::vec4 m_Color{0.5f, 0.5f, 0.5f, 1.0f};
    template <class V> void Describe(V& v) {
      v("m_sCategoryName", m_sCategoryName);
      v("m_Color", m_Color);
    }
  };
  struct cHistoryEntry {
    std::string m_sTimeStamp, m_sCategory, m_sContents;
    int m_iCategoryID = -1;
  };
  struct cDebugActionSaveData {
    std::vector<cHistoryEntry> list;
  };
  struct cCategories {
    std::string m_sCategoryName;
    bool m_bEnabled = true;
    glm::vec4 m_CategoryColor{0.5f, 0.5f, 0.5f, 1.0f};
  };

  // LogCustom raises this after the rebuilt event, so a listener to both is called twice for each
  // entry.
  eng::Event<> m_Event_OnMessageAdded;
  eng::Event<> m_Event_OnDisplayListRebuilt;
  std::vector<ColorLookups> m_ColourLookups;
  // Read when a line is formatted. Changing it raises no event, so call RebuildDisplayList
  // afterwards to make listeners redraw.
  bool m_bShowTimeStamps = true;
  cDebugActionSaveData m_Data;

  void LogMenu(const std::string& sAction) { LogCustom("Menu", sAction); }
  void LogPurchase(const std::string& sAction) { LogCustom("Purchase", sAction); }
  void LogCurrency(const std::string& sAction) { LogCustom("Currency", sAction); }
  void LogCustom(const std::string& sCategory, const std::string& sAction);

  // Adds the category if the name is new; AddCategory itself does no duplicate check.
  int GetCategory(const std::string& sID);
  int AddCategory(const std::string& sID);
  void RebuildDisplayList();
  bool GetIsCategoryEnabled(int iCategoryID) const;
  void SetCategoryEnabled(int iCategoryID, bool bEnabled);
  void SetAllCategoriedEnabled(bool bEnabled);
  int GetIDFromDisplayIndex(int iIndex) const;
  std::string GetHistoryLine(int iDisplayIndex) const;
  glm::vec4 GetHistoryLineColor(int iDisplayIndex) const;
  glm::vec4 GetCategoryColor(int iCategoryID) const;
  std::string GetCategoryName(int iCategoryID) const;
  // Counts the entries that pass the filter, not all that are logged.
  int GetHistoryCount() const { return int(m_DisplayList.size()); }
  int GetCategoryCount() const { return int(m_Categories.size()); }
  static std::string GetDataPath();

  void Awake() override;
  // Records the store's completed purchases and every change of the Cash balance.
  void Start() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_ColourLookups", m_ColourLookups); }

 private:
  // Null for an index out of range. The pointer can go stale when the next log call grows the
  // list.
  const cHistoryEntry* Entry(int displayIndex) const;
  std::vector<cCategories> m_Categories;
  std::vector<int> m_DisplayList;
  eng::EventToken m_PurchaseToken = 0, m_CashToken = 0;
  std::shared_ptr<cResource> m_Cash;  // kept alive until it is unsubscribed
};
