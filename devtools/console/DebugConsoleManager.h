#pragma once
// cDebugConsoleManager (Main::DebugConsole): the latest log lines in a fixed ring,
// sorted into categories by their "$!$Channel$!$" tag, and the display list of
// the lines whose category is on.
//
// Capture is off unless m_bCaptureEnabled is set (the developer scene sets it):
// then the ring holds i_MaxEntries lines and the log hook feeds HandleLog. Where
// the app keeps an early ring (devtools/console/EarlyLogRing.h) the console takes
// its lines first, so it starts with the set-up's and the loading scene's lines.
// Lines logged on other threads wait in a queue for the main thread.

#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

class cDebugConsoleManager : public eng::Component {
 public:
  static constexpr int i_MaxEntries = 300;

  struct ColorLookups {
    std::string m_sName;
    glm::vec4 m_Color{0.5f, 0.5f, 0.5f, 1.0f};
    template <class V> void Describe(V& v) {
      v("m_sName", m_sName);
      v("m_Color", m_Color);
    }
  };
  struct MessageData {
    std::string m_sMessage;
    int m_iCategory = -1;
    bool m_DisplayLarge = false;
  };
  struct CategoryData {
    std::string m_sName;
    glm::vec4 m_Color{0.5f, 0.5f, 0.5f, 1.0f};
  };

  eng::Event<int> m_Event_OnMessageAdded;
  eng::Event<> m_Event_DisplayListChanged;
  std::vector<ColorLookups> m_ColourLookups;
  bool m_bCaptureEnabled = false;
  bool m_bDisabled = true;

  // Capture on: buffers of i_MaxEntries, the log hook subscribed. Awake does it
  // when m_bCaptureEnabled is set; tests call it directly.
  void EnableCapture(bool subscribe = true);

  void HandleLog(std::string_view message, std::string_view stackTrace, eng::LogLevel type);
  std::string GetLog(int iDisplayIndex) const;
  bool GetLargeMessage(int iDisplayIndex) const;
  int GetMessageCategory(int iDisplayIndex) const;
  glm::vec4 GetColor(int iDisplayIndex) const;
  glm::vec4 GetCategoryColor(int iCategoryIndex) const;
  int GetCategoryIDFromDisplayIndex(int iCategoryDisplayIndex) const;
  glm::vec4 GetCategoryColorFromDisplayIndex(int iIndex) const;
  std::string GetCategoryNameFromDisplayIndex(int iIndex) const;
  bool GetCategoryEnabled(int iDisplayIndex) const;
  // The id of the first category with this name, added when there is none.
  int GetCategoryNameFromDisplayIndex(const std::string& sCategory);
  int AddNewCategory(const std::string& sNewCategory);
  bool ToggleCategory(int iDisplayIndex);
  void ToggleAllCategories(bool bEnabled);
  void ClearAll();
  void RebuildDisplayList();
  int GetMessageCount() const { return m_iMessageCount; }
  int GetDisplayCount() const { return m_iDisplayListCount; }
  int GetCategoryCount() const { return int(m_CategoryOrder.size()); }
  // Lines queued by other threads (or by a subscriber while a line was filed).
  void DrainPending();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_ColourLookups", m_ColourLookups);
    v("m_bCaptureEnabled", m_bCaptureEnabled);
  }

 private:
  int Capacity() const { return int(m_messageData.size()); }
  const MessageData* AtDisplay(int iDisplayIndex) const;
  const CategoryData* Category(int id) const;
  bool IsOff(int id) const;
  void OnHook(eng::LogLevel level, std::string_view line);

  std::vector<int> m_iDisplayList;
  int m_iDisplayListCount = 0;
  std::vector<MessageData> m_messageData;
  int m_iMessageAddIndex = 0;
  int m_iMessageDisplayIndex = 0;
  int m_iMessageCount = 0;
  bool m_bBufferFull = false;
  int m_iCategoryIndex = 0;
  std::map<int, CategoryData> m_CategoryData;
  std::vector<int> m_CategoryOrder;  // ids in insertion order
  std::vector<int> m_DisabledCategories;
  int m_HookToken = -1;
  bool m_TookEarlyLines = false;  // fed by the early ring instead of a hook of its own
  std::thread::id m_MainThread;
  bool m_bHandling = false;

  struct Pending {
    eng::LogLevel level;
    std::string line;
  };
  std::mutex m_PendingMutex;
  std::vector<Pending> m_Pending;
};
