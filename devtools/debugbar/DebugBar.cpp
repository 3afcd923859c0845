/*
 * Draws the developer bar, one button per mode, and the window of the current mode below it. Each
 * frame Tick passes the frame times to that window; OnGUI then draws the buttons, lets
 * ChangeWindow swap windows if the mode changed, and calls DrawBase, which places and clamps the
 * window before its OnDraw fills it. Windows sit in an array indexed by eModes; the Hide slot
 * stays empty, and choosing Hide closes the bar. The console and history windows read their
 * managers afresh in each pass.
 */
#include "devtools/debugbar/DebugBar.h"

#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "devtools/console/DebugConsoleManager.h"
#include "devtools/history/UserHistoryManager.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"

namespace {

// Both the bar's height and the top bound in Clamp come from this share, which keeps clamped
// windows below the bar.
constexpr float kBarShare = 0.06f;

ImVec4 ToIm(const glm::vec4& c) { return ImVec4(c.r, c.g, c.b, c.a); }

void Lamp(const glm::vec4& colour) {
  ImGui::ColorButton("##lamp", ToIm(colour), ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoPicker,
                     ImVec2(ImGui::GetTextLineHeight(), ImGui::GetTextLineHeight()));
}

}  // namespace

const char* ModeName(eModes mode) {
  switch (mode) {
    case eModes::Hide: return "Hide";
    case eModes::FPS_Graph: return "FPS_Graph";
    case eModes::Console: return "Console";
    case eModes::History: return "History";
    default: return "?";
  }
}

float cIMGUIBar::ScreenWidth() { return ImGui::GetIO().DisplaySize.x; }
float cIMGUIBar::ScreenHeight() { return ImGui::GetIO().DisplaySize.y; }

cRect cWindowBase::Clamp(cRect r, float sw, float sh) {
  r.x = std::min(std::max(r.x, 10.0f), sw - r.width - 10.0f);
  // This second step makes the near edge win when the window does not fit. With a width of 1200 on
  // a 1000 px screen the line above gives x = -210, and this one brings it back to 10. The y pair
  // works the same way.
  r.x = std::max(r.x, 10.0f);
  const float top = sh * kBarShare + 10.0f;
  r.y = std::min(std::max(r.y, top), sh - r.height - 10.0f);
  r.y = std::max(r.y, top);
  return r;
}

void cWindowBase::DrawBase() {
  if (!m_bVisible) return;
  const float sw = cIMGUIBar::ScreenWidth(), sh = cIMGUIBar::ScreenHeight();
  // A first showing (or one after re-enabling) places the window; after that
  // the user's drag moves it and the clamp below holds it on screen.
  const bool place = m_vWindowRect.width == 0.0f;
  // Width 0 marks a window without a place, which is what OnEnable writes. The SetNextWindow calls
  // act on the next Begin, so they have to come before it.
  if (place) {
    m_vWindowRect = GetWindowInitialRect();
    if (m_bClamped) m_vWindowRect = Clamp(m_vWindowRect, sw, sh);
    ImGui::SetNextWindowPos(ImVec2(m_vWindowRect.x, m_vWindowRect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(m_vWindowRect.width, m_vWindowRect.height), ImGuiCond_Always);
  }
  if (m_bDarken) ImGui::SetNextWindowBgAlpha(0.85f);
  // ImGui shows the text before ## and uses the whole string as the window's ID, so the type
  // number keeps windows with equal names apart.
  const std::string title = GetWindowName() + "##" + std::to_string(int(m_eWindowType));
  if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    if (m_Parent) ImGui::SetWindowFontScale(m_Parent->m_fFontScale);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    m_vWindowRect = {pos.x, pos.y, size.x, size.y};
    if (m_bClamped) {
      const cRect held = Clamp(m_vWindowRect, sw, sh);
      if (held.x != m_vWindowRect.x || held.y != m_vWindowRect.y) ImGui::SetWindowPos(ImVec2(held.x, held.y));
      m_vWindowRect = held;
    }
    OnDraw();
  }
  // ImGui wants End after each Begin, even when Begin returns false and the contents are skipped.
  ImGui::End();
}

cFPS_Window::cFPS_Window() : cWindowBase(eModes::FPS_Graph), m_Widget(cGraphWidget::cGraphInitialiser{}) {}

cRect cFPS_Window::GetWindowInitialRect() const {
  return {10, 30, 0.4f * cIMGUIBar::ScreenWidth(), 0.6f * cIMGUIBar::ScreenHeight()};
}

void cFPS_Window::Tick(float unscaledDt, float scaledDt) {
  if (!m_bVisible) return;
  // A window that was just selected may be ticked before its first draw, when its width is still
  // 0; the initial rectangle stands in.
  cRect r = m_vWindowRect.width != 0.0f ? m_vWindowRect : GetWindowInitialRect();
  // The graph fills the window's content width; 18 px of title and 10 px of frame come off.
  m_Widget.Update({r.x + 10.0f, r.y + 18.0f, r.width, r.height * 0.7f}, unscaledDt, scaledDt);
}

void cFPS_Window::OnDraw() {
  // The graph spans the content width (its right end is the area's width).
  const ImVec2 o = ImGui::GetCursorScreenPos();
  // The qualified name picks the base class's Update, which takes just the area. The frame times
  // go in through Tick, so drawing fits the graph to the window without passing them a second
  // time.
  m_Widget.cGraphWidget::Update({o.x, o.y, ImGui::GetContentRegionAvail().x + m_Widget.m_initialser.m_fLeftPadding,
                                 m_vWindowRect.height * 0.7f});
  m_Widget.DrawGraph(ImGui::GetWindowDrawList(), glm::vec2(o.x, o.y));
  // Drawing into the draw list does not move ImGui's cursor, so the Dummy reserves the graph's
  // space for the text below.
  ImGui::Dummy(ImVec2(m_Widget.m_vDrawRect.width, m_Widget.GetTotalYHeight()));
  ImGui::Text("Curent Avg: %.2f", m_Widget.m_fAverage);
  ImGui::Text("Lowest Ever: %.2f", m_Widget.m_fLowest);
  if (ImGui::Button(m_Widget.m_bDrawAverage ? "Hide Avg" : "Show Avg")) m_Widget.m_bDrawAverage = !m_Widget.m_bDrawAverage;
  ImGui::SameLine();
  // A narrow window puts the buttons one under another.
  if (ImGui::GetContentRegionAvail().x < ImGui::CalcTextSize("ColourLines").x + 2 * ImGui::GetStyle().FramePadding.x)
    ImGui::NewLine();
  if (ImGui::Button(m_Widget.m_bColourLines ? "Red lines" : "ColourLines")) m_Widget.m_bColourLines = !m_Widget.m_bColourLines;
  if (ImGui::Button("Reset lowest")) m_Widget.ResetLowest();
  ImGui::SameLine();
  if (ImGui::GetContentRegionAvail().x < ImGui::CalcTextSize("Reset all").x + 2 * ImGui::GetStyle().FramePadding.x)
    ImGui::NewLine();
  if (ImGui::Button("Reset all")) {
    m_Widget.ResetLowest();
    m_Widget.ClearGraph();
  }
}

cRect cConsoleWindow::GetWindowInitialRect() const {
  // On a 1000 x 800 screen this gives 980 x 480 at (10, 30). Clamp's top bound is then 800 * 0.06
  // + 10 = 58, so the window opens at y = 58.
  const float sw = cIMGUIBar::ScreenWidth(), sh = cIMGUIBar::ScreenHeight();
  return {10, 30, sw - 20.0f, sh * 0.6f};
}

void cConsoleWindow::OnDraw() {
  cDebugConsoleManager* console = Main::DebugConsole.Get();
  if (!console || console->m_bDisabled) {
    ImGui::TextWrapped("The console is disabled: no log lines are captured.");
    return;
  }
  console->DrainPending();
  ImGui::Text("%d lines, %d shown", console->GetMessageCount(), console->GetDisplayCount());
  ImGui::SameLine();
  if (ImGui::SmallButton("All on")) console->ToggleAllCategories(true);
  ImGui::SameLine();
  if (ImGui::SmallButton("All off")) console->ToggleAllCategories(false);
  ImGui::SameLine();
  if (ImGui::SmallButton("Clear")) console->ClearAll();
  ImGui::SameLine();
  ImGui::Checkbox("Follow", &m_bFollow);
  for (int i = 0; i < console->GetCategoryCount(); ++i) {
    // Lamp uses the same label for each category, so the pushed index is what keeps the widget IDs
    // apart.
    ImGui::PushID(i);
    Lamp(console->GetCategoryEnabled(i) ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
    ImGui::SameLine(0, 2);
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(console->GetCategoryColorFromDisplayIndex(i)));
    if (ImGui::SmallButton(console->GetCategoryNameFromDisplayIndex(i).c_str())) console->ToggleCategory(i);
    ImGui::PopStyleColor();
    ImGui::PopID();
    if (i + 1 < console->GetCategoryCount()) ImGui::SameLine();
  }
  ImGui::BeginChild("lines", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  ImGuiListClipper clipper;
  // The count is read again after the buttons above, since a click there can change the display
  // list within this pass. The clipper then asks for the text of rows in view instead of the whole
  // list.
  clipper.Begin(console->GetDisplayCount());
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      // Half the colour plus one half lifts dark colours to a readable tint: red (1, 0, 0, 1)
      // becomes (1, 0.5, 0.5, 1), and an alpha of 1 stays 1.
      ImGui::PushStyleColor(ImGuiCol_Text, ToIm(console->GetColor(i) * 0.5f + glm::vec4(0.5f)));
      ImGui::TextUnformatted(console->GetLog(i).c_str());
      ImGui::PopStyleColor();
    }
  // The cursor now stands after the last row, and 1.0 aligns it with the bottom of the view. It
  // has to run before EndChild to scroll the list, and repeats each pass while Follow is on.
  if (m_bFollow) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

cRect cHistoryWindow::GetWindowInitialRect() const {
  const float sw = cIMGUIBar::ScreenWidth(), sh = cIMGUIBar::ScreenHeight();
  return {10, 30, sw - 20.0f, sh * 0.5f};
}

void cHistoryWindow::OnDraw() {
  cUserHistoryManager* history = Main::UserHistoryManager.Get();
  if (!history) {
    ImGui::TextWrapped("No action history in this scene.");
    return;
  }
  ImGui::Text("%d actions", history->GetHistoryCount());
  ImGui::SameLine();
  if (ImGui::SmallButton("All on")) history->SetAllCategoriedEnabled(true);
  ImGui::SameLine();
  if (ImGui::SmallButton("All off")) history->SetAllCategoriedEnabled(false);
  ImGui::SameLine();
  if (ImGui::SmallButton("Time stamps")) {
    history->m_bShowTimeStamps = !history->m_bShowTimeStamps;
    history->RebuildDisplayList();
  }
  for (int i = 0; i < history->GetCategoryCount(); ++i) {
    ImGui::PushID(i);
    const bool on = history->GetIsCategoryEnabled(i);
    Lamp(on ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
    ImGui::SameLine(0, 2);
    if (ImGui::SmallButton(history->GetCategoryName(i).c_str())) history->SetCategoryEnabled(i, !on);
    ImGui::PopID();
    if (i + 1 < history->GetCategoryCount()) ImGui::SameLine();
  }
  ImGui::BeginChild("entries", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  ImGuiListClipper clipper;
  clipper.Begin(history->GetHistoryCount());
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      ImGui::PushStyleColor(ImGuiCol_Text, ToIm(history->GetHistoryLineColor(i) * 0.5f + glm::vec4(0.5f)));
      ImGui::TextUnformatted(history->GetHistoryLine(i).c_str());
      ImGui::PopStyleColor();
    }
  ImGui::EndChild();
}

cIMGUIBar::cIMGUIBar() {
  AddWindow(std::make_unique<cFPS_Window>());
  AddWindow(std::make_unique<cConsoleWindow>());
  AddWindow(std::make_unique<cHistoryWindow>());
  // Neither -1 nor Hide has a window, so this shows nothing and leaves the bar hidden. The -1
  // differs from Hide's 0, which gets the call past the equality test.
  ChangeWindow(-1, int(m_eCurrentMode));
}

bool cIMGUIBar::AddWindow(std::unique_ptr<cWindowBase> window) {
  const eModes type = window->m_eWindowType;
  if (type == eModes::Hide || type >= eModes::Count) {
    eng::Log::Errorf("Debug window with, Type = {}", ModeName(type));
    return false;
  }
  if (m_Windows[size_t(type)]) {
    eng::Log::Errorf("Duplicate objects with same menu type detected, Type = {}", ModeName(type));
    return false;
  }
  window->SetParent(this);
  m_Windows[size_t(type)] = std::move(window);
  return true;
}

void cIMGUIBar::ChangeWindow(int iOriginal, int iSelected) {
  // HideMenuBar leaves the mode and its window as they are, so reopening in the same mode ends
  // here and the window keeps its place. Changing mode goes on to OnEnable, which resets the
  // place.
  if (iOriginal == iSelected) return;
  auto slot = [this](int i) -> cWindowBase* {
    return i >= 0 && i < int(eModes::Count) ? m_Windows[size_t(i)].get() : nullptr;
  };
  if (cWindowBase* w = slot(iOriginal)) w->HideWindow();
  if (cWindowBase* w = slot(iSelected)) {
    w->OnEnable();
    w->ShowWindow();
  }
  // This tests the member, not iSelected, so callers set m_eCurrentMode before the call.
  if (m_eCurrentMode == eModes::Hide) m_bHideBar = true;
}

void cIMGUIBar::OpenMenuBar(eModes mode) {
  if (mode == eModes::Hide || mode >= eModes::Count) mode = eModes::FPS_Graph;
  const eModes previous = m_eCurrentMode;
  m_bHideBar = false;
  m_eCurrentMode = mode;
  ChangeWindow(int(previous), int(mode));
}

void cIMGUIBar::Tick(float unscaledDt, float scaledDt) {
  if (m_bHideBar) return;
  if (cWindowBase* w = Window(m_eCurrentMode)) w->Tick(unscaledDt, scaledDt);
}

void cIMGUIBar::OnGUI() {
  const float sw = ScreenWidth(), sh = ScreenHeight();
  vSize = {sw, sh * kBarShare};
  if (m_bHideBar) return;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(vSize.x, vSize.y));
  const eModes previous = m_eCurrentMode;
  ImGui::Begin("##DebugBar", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::SetWindowFontScale(m_fFontScale);
  const float pad = ImGui::GetStyle().ItemSpacing.x;
  // Four buttons share the width left by three gaps: 1000 px of content with a spacing of 8 gives
  // (1000 - 24) / 4 = 244 each.
  const float buttonW = (ImGui::GetContentRegionAvail().x - pad * float(int(eModes::Count) - 1)) / float(eModes::Count);
  const float buttonH = ImGui::GetContentRegionAvail().y;
  for (int m = 0; m < int(eModes::Count); ++m) {
    if (m > 0) ImGui::SameLine();
    // The flag is stored because a click changes m_eCurrentMode between the push and the pop,
    // which have to stay paired.
    const bool selected = m == int(m_eCurrentMode);
    if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(ModeName(eModes(m)), ImVec2(buttonW, buttonH))) m_eCurrentMode = eModes(m);
    if (selected) ImGui::PopStyleColor();
  }
  ImGui::End();
  // The switch waits until the bar's window is closed, so the newly chosen window is drawn in this
  // same pass, while choosing Hide returns below without drawing one.
  ChangeWindow(int(previous), int(m_eCurrentMode));
  if (m_bHideBar) return;
  if (cWindowBase* w = Window(m_eCurrentMode)) w->DrawBase();
}
