#pragma once
// cIMGUIBar: the developer bar across the top 6 % of the screen (Dear ImGui), with
// one floating window per mode: the frame-rate graph, the log console and the
// action history. It starts hidden; OpenMenuBar (a key, the debug buttons or
// --debug-bar) shows it. Closed, its frame costs one flag test.

#include <array>
#include <memory>
#include <string>

#include "devtools/debugbar/GraphWidget.h"

class cIMGUIBar;

enum class eModes : int { Hide = 0, FPS_Graph = 1, Console = 2, History = 3, Count = 4 };
const char* ModeName(eModes mode);

class cWindowBase {
 public:
  explicit cWindowBase(eModes type) : m_eWindowType(type) {}
  virtual ~cWindowBase() = default;

  virtual void OnDraw() {}
  virtual cRect GetWindowInitialRect() const { return {10, 30, 250, 100}; }
  virtual std::string GetWindowName() const { return "Default"; }
  virtual void ShowWindow() { m_bVisible = true; }
  // Once per frame while visible, before the GUI pass (real and game frame times).
  virtual void Tick(float /*unscaledDt*/, float /*scaledDt*/) {}

  void DrawBase();
  void HideWindow() { m_bVisible = false; }
  void SetParent(cIMGUIBar* parent) { m_Parent = parent; }
  // Forgets the place, so the next showing starts at the initial rectangle.
  void OnEnable() { m_vWindowRect.width = 0.0f; }

  // Holds a window on screen: 10 px from the sides, below the bar; the lower
  // bound wins when the window is larger than the screen.
  static cRect Clamp(cRect r, float screenW, float screenH);

  eModes m_eWindowType;
  cIMGUIBar* m_Parent = nullptr;
  glm::vec2 m_vScrollPos{0.0f};
  cRect m_vWindowRect;
  bool m_bVisible = false;
  bool m_bClamped = true;
  bool m_bDarken = true;
};

class cFPS_Window : public cWindowBase {
 public:
  cFPS_Window();
  void OnDraw() override;
  cRect GetWindowInitialRect() const override;
  std::string GetWindowName() const override { return "FPS_Graph"; }
  void Tick(float unscaledDt, float scaledDt) override;
  cFPSWidget m_Widget;
};

// The log console: the display list of Main::DebugConsole with its category filter.
class cConsoleWindow : public cWindowBase {
 public:
  cConsoleWindow() : cWindowBase(eModes::Console) {}
  void OnDraw() override;
  cRect GetWindowInitialRect() const override;
  std::string GetWindowName() const override { return "Console"; }
  bool m_bFollow = true;  // keeps the newest line in view
};

// The action history of Main::UserHistoryManager with its category filter.
class cHistoryWindow : public cWindowBase {
 public:
  cHistoryWindow() : cWindowBase(eModes::History) {}
  void OnDraw() override;
  cRect GetWindowInitialRect() const override;
  std::string GetWindowName() const override { return "History"; }
};

class cIMGUIBar {
 public:
  cIMGUIBar();
  // Fills a mode's slot; refuses (with a logged error) a Hide window or a taken slot.
  bool AddWindow(std::unique_ptr<cWindowBase> window);
  void OpenMenuBar(eModes mode = eModes::FPS_Graph);
  void HideMenuBar() { m_bHideBar = true; }
  void ChangeWindow(int iOriginal, int iSelected);
  bool IsOpen() const { return !m_bHideBar; }
  // Per frame: the visible window samples (real and game frame times).
  void Tick(float unscaledDt, float scaledDt);
  // The GUI pass (an ImGui frame is open).
  void OnGUI();
  cWindowBase* Window(eModes mode) const { return m_Windows[size_t(mode)].get(); }

  static float ScreenWidth();
  static float ScreenHeight();

  eModes m_eCurrentMode = eModes::Hide;
  glm::vec2 vSize{0.0f};
  std::array<std::unique_ptr<cWindowBase>, size_t(eModes::Count)> m_Windows;
  bool m_bHideBar = true;
  // The skin's text scale over the GUI's own (set by the skin scaler each pass).
  float m_fFontScale = 1.0f;
};
