/*
 * Collects log lines into a fixed ring of messages, each with a category, and keeps a filtered
 * list of ring slots for display. The log callback only queues a line, since it can run on
 * whichever thread logs; the main thread drains the queue in Update and files each line through
 * HandleLog. Filing fills a slot, finds or creates the category and rebuilds the display list that
 * the index-based getters read. EnableCapture has to come first, as it sizes the buffers and
 * records the thread that may drain.
 */
#include "devtools/console/DebugConsoleManager.h"

#include <algorithm>

#include "devtools/console/EarlyLogRing.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"

ENG_COMPONENT(cDebugConsoleManager);

namespace {

constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::string_view kMarker = "$!$";

const char* LogTypeName(eng::LogLevel level) {
  switch (level) {
    case eng::LogLevel::Warning: return "Warning";
    case eng::LogLevel::Error: return "Error";
    case eng::LogLevel::Exception: return "Exception";
    default: return "Log";
  }
}

}  // namespace

void cDebugConsoleManager::Awake() {
  Main::DebugConsole = eng::Ref<cDebugConsoleManager>(this);
  m_MainThread = std::this_thread::get_id();
  if (m_bCaptureEnabled) EnableCapture();
}

void cDebugConsoleManager::EnableCapture(bool subscribe) {
  m_MainThread = std::this_thread::get_id();
  // Both arrays get the same size: the display list holds at most one entry per message slot, so
  // it cannot overrun.
  m_messageData.assign(i_MaxEntries, MessageData{});
  m_iDisplayList.assign(i_MaxEntries, 0);
  m_bDisabled = false;
  // A valid token or a completed hand-over means the console is already connected; connecting
  // again would file lines twice.
  if (!subscribe || m_HookToken >= 0 || m_TookEarlyLines) return;
  // The lines logged before this console (the loading scene's) are the ring's.
  m_TookEarlyLines =
      devtools::EarlyLogRing::HandOver(this, [this](eng::LogLevel level, std::string_view line) { OnHook(level, line); });
  if (!m_TookEarlyLines)
    m_HookToken = eng::Log::AddHook([this](eng::LogLevel level, std::string_view line) { OnHook(level, line); });
}

void cDebugConsoleManager::OnHook(eng::LogLevel level, std::string_view line) {
  {
    std::lock_guard lock(m_PendingMutex);
    // The text is copied because the view need not outlive the callback.
    m_Pending.push_back({level, std::string(line)});
  }
  // The log holds its lock while hooks run, so filing (which raises events whose
  // subscribers may log) waits for the main thread's next drain.
}

void cDebugConsoleManager::DrainPending() {
  // Called while a message is being filed, or from another thread, this leaves the queue untouched
  // for a later drain.
  if (m_bHandling || std::this_thread::get_id() != m_MainThread) return;
  std::vector<Pending> batch;
  {
    std::lock_guard lock(m_PendingMutex);
    // Swapping keeps the lock short: filing runs without the mutex, so a subscriber that logs can
    // enter OnHook without locking it twice.
    batch.swap(m_Pending);
  }
  // Lines logged while this batch is filed wait for the next drain, so a
  // subscriber that logs on every message cannot spin here.
  for (const Pending& p : batch) HandleLog(p.line, {}, p.level);
}

void cDebugConsoleManager::Update() { DrainPending(); }

void cDebugConsoleManager::OnDestroy() {
  // The callbacks capture this, so they have to be disconnected before the object goes away.
  if (m_HookToken >= 0) eng::Log::RemoveHook(m_HookToken);
  m_HookToken = -1;
  if (m_TookEarlyLines) devtools::EarlyLogRing::Release(this);
  m_TookEarlyLines = false;
  if (Main::DebugConsole.Get() == this) Main::DebugConsole = {};
}

void cDebugConsoleManager::HandleLog(std::string_view message, std::string_view stackTrace, eng::LogLevel type) {
  // The events raised while filing can lead back here. The flag, held until both have been raised,
  // drops such a nested call so it cannot change the ring halfway through.
  if (Capacity() <= 0 || m_bHandling) return;
  m_bHandling = true;
  // The category is what lies between the first and last marker: "$!$Net$!$Ready" gives a = 0 and
  // b = 6, so category "Net" and text "Ready". With a single marker a equals b, and the line
  // counts as untagged.
  const size_t a = message.find(kMarker), b = message.rfind(kMarker);
  std::string category, text;
  // Overlapping markers ("$!$!$") share characters: no room for a name, so the
  // line is untagged rather than cut at a negative length.
  if (a != std::string_view::npos && b != std::string_view::npos && b >= a + kMarker.size()) {
    category = std::string(message.substr(a + kMarker.size(), b - a - kMarker.size()));
    text = std::string(message.substr(b + kMarker.size()));
  } else {
    category = LogTypeName(type);
    text = std::string(message);
  }
  MessageData& slot = m_messageData[m_iMessageAddIndex];
  slot.m_DisplayLarge = type == eng::LogLevel::Exception;
  slot.m_sMessage = slot.m_DisplayLarge ? text + "\n" + std::string(stackTrace) : text;
  slot.m_iCategory = GetCategoryNameFromDisplayIndex(category);
  // Once the ring is full each write replaces the oldest message, so the display start moves on
  // with it. With a capacity of 3, the third message sets the start to 0; the fourth overwrites
  // slot 0 and moves the start to 1.
  if (m_bBufferFull) {
    ++m_iMessageDisplayIndex;
  } else {
    m_iMessageCount = std::min(m_iMessageCount + 1, Capacity());
    if (m_iMessageCount == Capacity()) {
      m_bBufferFull = true;
      m_iMessageDisplayIndex = 0;
    }
  }
  ++m_iMessageAddIndex;
  // Raised before the display list is rebuilt, so subscribers still see the old list here; the new
  // one is ready at m_Event_DisplayListChanged.
  m_Event_OnMessageAdded.Raise(m_iMessageCount);
  if (m_iMessageAddIndex >= Capacity()) m_iMessageAddIndex = 0;
  if (m_iMessageDisplayIndex >= Capacity()) m_iMessageDisplayIndex = 0;
  RebuildDisplayList();
  m_bHandling = false;
}

// Maps a display position to its ring slot. Null for a position outside the list is what lets the
// getters below fall back to a default.
const cDebugConsoleManager::MessageData* cDebugConsoleManager::AtDisplay(int i) const {
  if (i < 0 || i >= m_iDisplayListCount) return nullptr;
  return &m_messageData[m_iDisplayList[i]];
}

const cDebugConsoleManager::CategoryData* cDebugConsoleManager::Category(int id) const {
  auto it = m_CategoryData.find(id);
  return it == m_CategoryData.end() ? nullptr : &it->second;
}

bool cDebugConsoleManager::IsOff(int id) const {
  return std::find(m_DisabledCategories.begin(), m_DisabledCategories.end(), id) != m_DisabledCategories.end();
}

std::string cDebugConsoleManager::GetLog(int i) const {
  const MessageData* m = AtDisplay(i);
  return m ? m->m_sMessage : "Error";
}
bool cDebugConsoleManager::GetLargeMessage(int i) const {
  const MessageData* m = AtDisplay(i);
  return m && m->m_DisplayLarge;
}
int cDebugConsoleManager::GetMessageCategory(int i) const {
  const MessageData* m = AtDisplay(i);
  return m ? m->m_iCategory : 0;
}
glm::vec4 cDebugConsoleManager::GetColor(int i) const {
  const MessageData* m = AtDisplay(i);
  return m ? GetCategoryColor(m->m_iCategory) : kGrey;
}
glm::vec4 cDebugConsoleManager::GetCategoryColor(int id) const {
  const CategoryData* c = Category(id);
  return c ? c->m_Color : kGrey;
}
int cDebugConsoleManager::GetCategoryIDFromDisplayIndex(int i) const {
  return i >= 0 && i < int(m_CategoryOrder.size()) ? m_CategoryOrder[i] : 0;
}
glm::vec4 cDebugConsoleManager::GetCategoryColorFromDisplayIndex(int i) const {
  return GetCategoryColor(GetCategoryIDFromDisplayIndex(i));
}
std::string cDebugConsoleManager::GetCategoryNameFromDisplayIndex(int i) const {
  if (i < 0 || i >= int(m_CategoryOrder.size())) return "Error";
  // The lookup finds an entry because AddNewCategory stores the data before the order entry and
  // ClearAll empties both together.
  return Category(m_CategoryOrder[i])->m_sName;
}
bool cDebugConsoleManager::GetCategoryEnabled(int i) const {
  if (i < 0 || i >= int(m_CategoryOrder.size())) return false;
  return !IsOff(m_CategoryOrder[i]);
}

// This overload goes the other way from its namesake: it takes a category name and returns the id,
// creating the category on first use.
int cDebugConsoleManager::GetCategoryNameFromDisplayIndex(const std::string& name) {
  for (int id : m_CategoryOrder)
    if (m_CategoryData[id].m_sName == name) return id;
  return AddNewCategory(name);
}

int cDebugConsoleManager::AddNewCategory(const std::string& name) {
  CategoryData c{name, kGrey};
  // The loop does not stop at a match, so the last lookup with this name sets the colour; without
  // one it stays grey.
  for (const ColorLookups& l : m_ColourLookups)
    if (l.m_sName == name) c.m_Color = l.m_Color;
  // ClearAll does not reset this counter, so ids from before a clear are not handed out again.
  const int id = m_iCategoryIndex++;
  m_CategoryData[id] = c;
  m_CategoryOrder.push_back(id);
  return id;
}

// Takes a position in the category order, while the disabled list stores ids. Returns true when
// the category is shown again.
bool cDebugConsoleManager::ToggleCategory(int i) {
  const int id = GetCategoryIDFromDisplayIndex(i);
  bool on;
  if (IsOff(id)) {
    std::erase(m_DisabledCategories, id);
    on = true;
  } else {
    m_DisabledCategories.push_back(id);
    on = false;
  }
  RebuildDisplayList();
  return on;
}

void cDebugConsoleManager::ToggleAllCategories(bool bEnabled) {
  for (int id : m_CategoryOrder) {
    if (bEnabled) std::erase(m_DisabledCategories, id);
    else if (!IsOff(id)) m_DisabledCategories.push_back(id);
  }
  RebuildDisplayList();
}

void cDebugConsoleManager::ClearAll() {
  // Old messages stay in their slots, but a count of 0 keeps them off the display list until they
  // are overwritten.
  m_iDisplayListCount = m_iMessageAddIndex = m_iMessageDisplayIndex = m_iMessageCount = 0;
  m_DisabledCategories.clear();
  m_CategoryData.clear();
  m_CategoryOrder.clear();
  m_bBufferFull = false;
  RebuildDisplayList();
}

void cDebugConsoleManager::RebuildDisplayList() {
  m_iDisplayListCount = 0;
  const int cap = Capacity();
  for (int k = 0; k < m_iMessageCount && cap > 0; ++k) {
    // Walks from the oldest message and wraps at the end: capacity 3 with start 1 visits slots 1,
    // 2, 0.
    const int slot = (m_iMessageDisplayIndex + k) % cap;
    if (!IsOff(m_messageData[slot].m_iCategory)) m_iDisplayList[m_iDisplayListCount++] = slot;
  }
  m_Event_DisplayListChanged.Raise();
}
