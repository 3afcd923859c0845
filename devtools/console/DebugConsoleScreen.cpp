/*
 * Lays out the console page and keeps its two pooled lists in step with Main::DebugConsole.
 * Showing the page files the queued lines, sizes the lists and subscribes to the manager's two
 * events; either event runs UpdateCounts, which sets both row totals and refills the placed rows.
 * Rows keep no copy of the list: Setup gets a display index and reads text, colour and state from
 * the manager. Hiding the page drops both subscriptions.
 */
#include "devtools/console/DebugConsoleScreen.h"

#include <fmt/format.h>

#include "devtools/console/DebugConsoleManager.h"
#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "foundation/Main.h"
#include "ui/buttons/Button.h"

ENG_COMPONENT(cConsoleLine);
ENG_COMPONENT(cConsoleCategory);
ENG_COMPONENT(cDebugConsoleScreen);
ENG_COMPONENT(cDebugMessageLog);

namespace {

// The console, unless it is absent or disabled (rows and buttons then do nothing).
cDebugConsoleManager* Capturing() {
  cDebugConsoleManager* c = Main::DebugConsole.Get();
  return c && !c->m_bDisabled ? c : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- rows

void cConsoleLine::Awake() {
  // The cast is unchecked, so the row has to sit on an object whose transform is a RectTransform.
  // A reference that is already set is kept.
  if (!m_RectTx) m_RectTx = static_cast<eng::RectTransform*>(&GetTransform());
}

void cConsoleLine::Setup(int index, float baseSize) {
  cDebugConsoleManager* c = Capturing();
  if (!c) return;
  GetGameObject().SetName("Line " + std::to_string(index));
  const bool large = c->GetLargeMessage(index);
  if (m_Text) {
    m_Text->SetText(c->GetLog(index));
    m_Text->SetHorizontalOverflow(large ? eng::HorizontalOverflow::Wrap : eng::HorizontalOverflow::Overflow);
  }
  if (m_CategoryColor) m_CategoryColor->SetColour(c->GetColor(index));
  Stripe(index);
  // The height has to agree with GetSizeOverride for the same index, or rows would overlap or
  // leave gaps: with a baseSize of 84 a large row is 252 in both.
  SetHeights(large ? 3.0f * baseSize : baseSize, large ? 250.0f : 75.0f);
}

float cConsoleLine::GetSizeOverride(int index, float baseSize) {
  const cDebugConsoleManager* c = Main::DebugConsole.Get();
  return c && c->GetLargeMessage(index) ? 3.0f * baseSize : baseSize;
}

// The new row starts at this row's current height; kLineHeight stands in while m_RectTx is unset.
cRepeatingElementBase* cConsoleLine::CreateInstance(eng::Transform& parent) {
  return MakeDebugRow<cConsoleLine>(parent, m_RectTx ? m_RectTx->SizeDelta().y : cDebugConsoleScreen::kLineHeight);
}

void cConsoleCategory::Setup(int index, float) {
  cDebugConsoleManager* c = Capturing();
  if (!c) return;
  Show(index, c->GetCategoryNameFromDisplayIndex(index), c->GetCategoryEnabled(index),
       c->GetCategoryColorFromDisplayIndex(index));
}

void cConsoleCategory::OnPressed() {
  // ToggleCategory's result goes straight to the lamp, so the row needs no second query after the
  // switch.
  if (cDebugConsoleManager* c = Capturing()) SetLamp(c->ToggleCategory(m_iIndex));
}

cRepeatingElementBase* cConsoleCategory::CreateInstance(eng::Transform& parent) {
  return MakeDebugRow<cConsoleCategory>(parent, cDebugConsoleScreen::kCategoryHeight);
}

// ---------------------------------------------------------------- page

void cDebugConsoleScreen::Awake() {
  // A pooler that is already set means the layout exists, so waking again builds no second one.
  if (!m_ConsolePooler.Get()) Build();
}

void cDebugConsoleScreen::Build() {
  using namespace devtools::kit;
  eng::RectTransform* panel = Backdrop(GetTransform(), "CONSOLE", eButton::SHOW_DEBUG_CONSOLE);
  m_Counts = Text(*Rect(*panel, "Counts", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 760}, {960, 60}), "", 34,
                  int(eng::TextAnchor::MiddleLeft));

  auto* categoryRow = MakeDebugRow<cConsoleCategory>(*panel, kCategoryHeight);
  m_CategoryPooler = MakeList(*panel, "Categories", {0, 580}, {960, 270}, *categoryRow).pooler;

  const char* names[] = {"AllOnButton", "AllOffButton", "ClearButton", "TopButton", "BottomButton"};
  const char* captions[] = {"All on", "All off", "Clear", "Top", "Bottom"};
  std::function<void()> actions[] = {[this] { ToggleAll(true); }, [this] { ToggleAll(false); }, [this] { ClearAll(); },
                                     [this] { SkipToTop(); }, [this] { SkipToBottom(); }};
  // The three arrays share the index i. Positions lie 192 apart, at -384, -192, 0, 192 and 384, so
  // buttons 180 wide leave gaps of 12.
  for (int i = 0; i < 5; ++i)
    MakeButton(*panel, names[i], captions[i], {-384.0f + 192.0f * float(i), 390}, {180, 90})
        ->OnClick()
        .Subscribe(actions[i]);

  auto* lineRow = MakeDebugRow<cConsoleLine>(*panel, kLineHeight);
  m_ConsolePooler = MakeList(*panel, "Lines", {0, -290}, {960, 1210}, *lineRow).pooler;

  eng::RectTransform* notice = Rect(*panel, "DisabledMessage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300});
  Text(*notice, "The console is disabled: no log lines are captured.", 40, int(eng::TextAnchor::MiddleCenter))
      ->SetHorizontalOverflow(eng::HorizontalOverflow::Wrap);
  m_DisabledMessage = &notice->GetGameObject();
  notice->GetGameObject().SetActive(false);
}

cDebugConsoleManager* cDebugConsoleScreen::Live() const { return Capturing(); }

void cDebugConsoleScreen::OnEnable() {
  cDebugConsoleManager* c = Main::DebugConsole.Get();
  const bool disabled = !c || c->m_bDisabled;
  if (eng::GameObject* notice = m_DisabledMessage.Get()) notice->SetActive(disabled);
  // This path returns before subscribing, so m_Subscribed stays empty and OnDisable has nothing to
  // undo.
  if (disabled) {
    if (cScrollFixedNodePooler* p = m_ConsolePooler.Get()) p->SetNodeMaxTotal(0);
    if (cScrollFixedNodePooler* p = m_CategoryPooler.Get()) p->SetNodeMaxTotal(0);
    return;
  }
  // Draining comes before the subscription, so a backlog costs this page one refresh instead of
  // one for each line filed.
  c->DrainPending();
  UpdateCounts();
  m_Subscribed = c;
  m_MessageToken = c->m_Event_OnMessageAdded.Subscribe([this](int n) { OnMessageAdded(n); });
  m_DisplayToken = c->m_Event_DisplayListChanged.Subscribe([this] { UpdateCounts(); });
}

void cDebugConsoleScreen::OnDisable() {
  // The tokens belong to the manager that issued them, so the remembered one is asked, not
  // whatever Main::DebugConsole holds now. The handlers capture this page and must not outlive it.
  if (cDebugConsoleManager* c = m_Subscribed.Get()) {
    c->m_Event_OnMessageAdded.Unsubscribe(m_MessageToken);
    c->m_Event_DisplayListChanged.Unsubscribe(m_DisplayToken);
  }
  m_Subscribed = {};
  m_MessageToken = m_DisplayToken = 0;
}

void cDebugConsoleScreen::OnTransitionInEnded() {
  if (cScrollFixedNodePooler* p = m_CategoryPooler.Get())
    if (cScrollViewScroller* s = p->m_ScrollView.Get()) s->SetNormalizedScrollValue(0.0f);
}

void cDebugConsoleScreen::UpdateCounts() {
  cDebugConsoleManager* c = Live();
  if (!c) return;
  if (cScrollFixedNodePooler* p = m_CategoryPooler.Get()) p->SetNodeMaxTotal(c->GetCategoryCount());
  if (cScrollFixedNodePooler* p = m_ConsolePooler.Get()) p->SetNodeMaxTotal(c->GetDisplayCount());
  // Setting the totals is not enough: with a full ring a new line can leave the count at 300 while
  // the line behind an index changes, so rows already placed are filled again.
  RefreshPlaced(m_CategoryPooler.Get(), kCategoryHeight);
  RefreshPlaced(m_ConsolePooler.Get(), kLineHeight);
  if (eng::Label* counts = m_Counts.Get())
    counts->SetText(fmt::format("{} lines kept, {} shown, {} categories", c->GetMessageCount(), c->GetDisplayCount(),
                                c->GetCategoryCount()));
}

void cDebugConsoleScreen::OnMessageAdded(int) { UpdateCounts(); }

void cDebugConsoleScreen::SkipToTop() {
  if (cScrollFixedNodePooler* p = m_ConsolePooler.Get()) p->ScrollToIndex(0, true);
}

void cDebugConsoleScreen::SkipToBottom() {
  if (cScrollFixedNodePooler* p = m_ConsolePooler.Get()) p->ScrollToIndex(p->m_iNodeMaxTotal, true);
}

void cDebugConsoleScreen::ToggleAll(bool bEnable) {
  if (cDebugConsoleManager* c = Live()) c->ToggleAllCategories(bEnable);
}

void cDebugConsoleScreen::ClearAll() {
  if (cDebugConsoleManager* c = Live()) c->ClearAll();
}
