#pragma once
// The action history page (DEBUG_USER_HISTORY_SCREEN): Main::UserHistoryManager's
// entries and categories in two pooled lists, with the buttons All on, All off,
// Time stamps and Close. The page object builds its layout the first time it wakes.

#include "devtools/pages/DebugRows.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

class cUserHistoryManager;
namespace eng { class Label; }

class cUserHistoryLine : public cDebugLineRowBase {
 public:
  void Setup(int index, float baseSize) override;
  float GetSizeOverride(int, float baseSize) override { return baseSize; }
  cRepeatingElementBase* CreateInstance(eng::Transform& parent) override;
  template <class V> void Describe(V&) {}
};

class cUserHistoryCategory : public cDebugCategoryRowBase {
 public:
  bool m_bEnabled = true;
  void Setup(int index, float baseSize) override;
  void OnPressed() override;
  cRepeatingElementBase* CreateInstance(eng::Transform& parent) override;
  template <class V> void Describe(V&) {}
};

class cUserHistoryScreen : public eng::Component {
 public:
  static constexpr float kLineHeight = 84.0f;      // [Unit: canvas units]
  static constexpr float kCategoryHeight = 64.0f;  // [Unit: canvas units]

  eng::Ref<cScrollFixedNodePooler> m_HistoryPooler, m_CategoryPooler;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void ToggleAllOn();
  void ToggleAllOff();
  void ToggleTimeStamps();
  void UpdateHistoryCount();

  template <class V> void Describe(V&) {}

 private:
  void Build();

  eng::Ref<eng::Label> m_Counts;
  eng::Ref<cUserHistoryManager> m_Subscribed;
  eng::EventToken m_AddedToken = 0, m_RebuiltToken = 0;
};
