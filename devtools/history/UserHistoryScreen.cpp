/*
 * Builds the history page and keeps its two pooled lists in step with the history manager. Rows
 * keep no history of their own: Setup reads text, colour and state from the manager by index.
 * Button presses change the manager, whose events lead back to UpdateHistoryCount, where totals,
 * placed rows and the counter text are updated together. Awake builds, OnEnable refreshes and
 * Start subscribes, so the page can be filled before its subscriptions exist.
 */
#include "devtools/history/UserHistoryScreen.h"

#include <fmt/format.h>

#include "devtools/history/UserHistoryManager.h"
#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "foundation/Main.h"
#include "ui/buttons/Button.h"

ENG_COMPONENT(cUserHistoryLine);
ENG_COMPONENT(cUserHistoryCategory);
ENG_COMPONENT(cUserHistoryScreen);

// ---------------------------------------------------------------- rows

void cUserHistoryLine::Setup(int index, float) {
  const cUserHistoryManager* h = Main::UserHistoryManager.Get();
  if (!h) return;
  GetGameObject().SetName("Line " + std::to_string(index));
  if (m_Text) m_Text->SetText(h->GetHistoryLine(index));
  if (m_CategoryColor) m_CategoryColor->SetColour(h->GetHistoryLineColor(index));
  Stripe(index);
}

cRepeatingElementBase* cUserHistoryLine::CreateInstance(eng::Transform& parent) {
  return MakeDebugRow<cUserHistoryLine>(parent, cUserHistoryScreen::kLineHeight);
}

void cUserHistoryCategory::Setup(int index, float) {
  const cUserHistoryManager* h = Main::UserHistoryManager.Get();
  if (!h) return;
  m_bEnabled = h->GetIsCategoryEnabled(index);
  Show(index, h->GetCategoryName(index), m_bEnabled, h->GetCategoryColor(index));
}

void cUserHistoryCategory::OnPressed() {
  m_bEnabled = !m_bEnabled;
  // This rebuilds the display list and raises its event, so the page may refresh its rows before
  // the next line runs. Setting the lamp here as well covers the case of no manager.
  if (cUserHistoryManager* h = Main::UserHistoryManager.Get()) h->SetCategoryEnabled(m_iIndex, m_bEnabled);
  SetLamp(m_bEnabled);
}

cRepeatingElementBase* cUserHistoryCategory::CreateInstance(eng::Transform& parent) {
  return MakeDebugRow<cUserHistoryCategory>(parent, cUserHistoryScreen::kCategoryHeight);
}

// ---------------------------------------------------------------- page

void cUserHistoryScreen::Awake() {
  // Build sets the history pooler last, so a valid reference means the layout exists and must not
  // be built twice.
  if (!m_HistoryPooler.Get()) Build();
}

void cUserHistoryScreen::Build() {
  using namespace devtools::kit;
  eng::RectTransform* panel = Backdrop(GetTransform(), "HISTORY", eButton::SHOW_DEBUG_HISTORY);
  m_Counts = Text(*Rect(*panel, "Counts", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 760}, {960, 60}), "", 34,
                  int(eng::TextAnchor::MiddleLeft));
  auto* categoryRow = MakeDebugRow<cUserHistoryCategory>(*panel, kCategoryHeight);
  m_CategoryPooler = MakeList(*panel, "Categories", {0, 580}, {960, 270}, *categoryRow).pooler;

  const char* names[] = {"AllOnButton", "AllOffButton", "TimeStampsButton"};
  const char* captions[] = {"All on", "All off", "Time stamps"};
  std::function<void()> actions[] = {[this] { ToggleAllOn(); }, [this] { ToggleAllOff(); },
                                     [this] { ToggleTimeStamps(); }};
  const float x[] = {-330, -110, 230}, w[] = {200, 200, 420};
  // The arrays run in parallel: index 1 gives "AllOffButton", "All off", ToggleAllOff, x -110 and
  // width 200. A new button needs an entry in each array and a higher loop limit.
  for (int i = 0; i < 3; ++i) MakeButton(*panel, names[i], captions[i], {x[i], 390}, {w[i], 90})->OnClick().Subscribe(actions[i]);

  auto* lineRow = MakeDebugRow<cUserHistoryLine>(*panel, kLineHeight);
  m_HistoryPooler = MakeList(*panel, "Lines", {0, -290}, {960, 1210}, *lineRow).pooler;
}

void cUserHistoryScreen::Start() {
  cUserHistoryManager* h = Main::UserHistoryManager.Get();
  // Without a manager there is nothing to follow. A set m_Subscribed prevents a second
  // subscription, which would overwrite the tokens needed to undo the first.
  if (!h || m_Subscribed.Get()) return;
  m_Subscribed = h;
  m_AddedToken = h->m_Event_OnMessageAdded.Subscribe([this] { UpdateHistoryCount(); });
  m_RebuiltToken = h->m_Event_OnDisplayListRebuilt.Subscribe([this] { UpdateHistoryCount(); });
}

void cUserHistoryScreen::OnDestroy() {
  // Uses the manager that was subscribed to, since Main's reference may by now be empty or point
  // to another one.
  if (cUserHistoryManager* h = m_Subscribed.Get()) {
    h->m_Event_OnMessageAdded.Unsubscribe(m_AddedToken);
    h->m_Event_OnDisplayListRebuilt.Unsubscribe(m_RebuiltToken);
  }
  m_Subscribed = {};
}

void cUserHistoryScreen::OnEnable() { UpdateHistoryCount(); }

void cUserHistoryScreen::UpdateHistoryCount() {
  const cUserHistoryManager* h = Main::UserHistoryManager.Get();
  // No manager counts as an empty history, so both totals go to zero.
  const int lines = h ? h->GetHistoryCount() : 0, categories = h ? h->GetCategoryCount() : 0;
  if (cScrollFixedNodePooler* p = m_HistoryPooler.Get()) p->SetNodeMaxTotal(lines);
  if (cScrollFixedNodePooler* p = m_CategoryPooler.Get()) p->SetNodeMaxTotal(categories);
  // Rows already placed show the new text too (time stamps switched, a filter flipped).
  RefreshPlaced(m_HistoryPooler.Get(), kLineHeight);
  RefreshPlaced(m_CategoryPooler.Get(), kCategoryHeight);
  if (eng::Label* counts = m_Counts.Get()) counts->SetText(fmt::format("{} actions shown, {} categories", lines, categories));
}

void cUserHistoryScreen::ToggleAllOn() {
  if (cUserHistoryManager* h = Main::UserHistoryManager.Get()) h->SetAllCategoriedEnabled(true);
}

void cUserHistoryScreen::ToggleAllOff() {
  if (cUserHistoryManager* h = Main::UserHistoryManager.Get()) h->SetAllCategoriedEnabled(false);
}

void cUserHistoryScreen::ToggleTimeStamps() {
  cUserHistoryManager* h = Main::UserHistoryManager.Get();
  if (!h) return;
  h->m_bShowTimeStamps = !h->m_bShowTimeStamps;
  // The flag changes no filter, but the rebuild raises the event that makes the page redraw its
  // lines.
  h->RebuildDisplayList();
}
