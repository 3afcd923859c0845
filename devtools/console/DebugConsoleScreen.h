#pragma once
// The console page (DEBUG_CONSOLE_SCREEN): Main::DebugConsole's display list and
// its categories in two pooled lists. The page object builds its own layout the
// first time it wakes: the category list (tap a category to switch it), the
// buttons All on, All off, Clear, Top, Bottom and Close, and the lines.
//
// While the console is disabled the page shows a notice and two empty lists, and
// its buttons do nothing.

#include "devtools/pages/DebugRows.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IPageTransition.h"

class cDebugConsoleManager;
namespace eng { class Label; }

// One message row. An exception's row is three times as tall.
class cConsoleLine : public cDebugLineRowBase {
 public:
  void Awake() override;
  void Setup(int index, float baseSize) override;
  float GetSizeOverride(int index, float baseSize) override;
  cRepeatingElementBase* CreateInstance(eng::Transform& parent) override;
  template <class V> void Describe(V&) {}
};

// One category row; its button switches the category.
class cConsoleCategory : public cDebugCategoryRowBase {
 public:
  void Setup(int index, float baseSize) override;
  void OnPressed() override;
  cRepeatingElementBase* CreateInstance(eng::Transform& parent) override;
  template <class V> void Describe(V&) {}
};

class cDebugConsoleScreen : public eng::Component, public IPageTransition {
 public:
  static constexpr float kLineHeight = 84.0f;      // [Unit: canvas units]
  static constexpr float kCategoryHeight = 64.0f;  // [Unit: canvas units]

  eng::Ref<cScrollFixedNodePooler> m_ConsolePooler, m_CategoryPooler;
  eng::Ref<eng::GameObject> m_DisabledMessage;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransitionInEnded() override;

  void SkipToTop();
  void SkipToBottom();
  void ToggleAll(bool bEnable);
  void ClearAll();
  void UpdateCounts();
  void OnMessageAdded(int iMessageCount);

  template <class V> void Describe(V&) {}

 private:
  void Build();
  cDebugConsoleManager* Live() const;

  eng::Ref<eng::Label> m_Counts;
  eng::EventToken m_MessageToken = 0, m_DisplayToken = 0;
  eng::Ref<cDebugConsoleManager> m_Subscribed;
};

// An empty scene component kept for scenes that name it.
class cDebugMessageLog : public eng::Component {
 public:
  template <class V> void Describe(V&) {}
};
