#pragma once
// The level-map scroller: designers place anchors (cScrollNodeHolder) along a
// scrolling map, each marked with a node type, and cScrollNodePooler hangs a
// pooled node of that type (a level button, a gate, an unlockable) on every
// anchor near the visible window, recycling nodes per type as the map scrolls.
// cScrollLinePath draws a curved connector between two points.
//
// Anchor positions are read along the scroll axis in the content's local space,
// measured from the content's start: give the content and the anchors a bottom
// (vertical) or left (horizontal) anchor and pivot, as the window arithmetic
// s x (content - viewport) counts from that end.
//
// Contents: nodes | anchors | pooler | line path

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UiLine.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/lists/ScrollViewScroller.h"

// ================================================================== nodes

class cScrollNodeBase : public eng::Component {
 public:
  enum class eType { LEVEL = 0, GATE = 1, UNLOCKABLE = 2 };
  enum class eState { LOCKED = 0, UNLOCKING = 1, UNLOCKED = 2 };
  static constexpr int kTypeCount = 3;

  eType m_Type = eType::LEVEL;
  eState m_State = eState::LOCKED;

  // A state it already has is refused with a warning.
  virtual void SetState(eState newState);
  // Called when the node is hung on an anchor, with the anchor's indexes.
  virtual void Setup(int /*generalIndex*/, int /*typeIndex*/) {}

  template <class V> void Describe(V& v) {
    v("m_Type", m_Type);
    v("m_State", m_State);
  }
};

class cScrollLevelNode : public cScrollNodeBase {
 public:
  int m_nLevelIndex = -1;
  eng::Ref<eng::Label> m_LevelNumberText;

  int m_nLevelNumber() const { return m_nLevelIndex + 1; }
  // Levels are numbered among the LEVEL anchors only.
  void Setup(int generalIndex, int typeIndex) override;

  template <class V> void Describe(V& v) {
    cScrollNodeBase::Describe(v);
    v("m_LevelNumberText", m_LevelNumberText);
  }
};

// ================================================================== anchors

class cScrollNodeHolder : public eng::Component {
 public:
  // The indexes are given once per run, by the first anchor that wakes, to
  // every anchor under its parent. Tests that build a second map clear it.
  static inline bool IS_SETUP = false;

  cScrollNodeBase::eType m_Type = cScrollNodeBase::eType::LEVEL;
  int m_nGeneralIndex = -1;  // among all anchors under the same parent
  int m_nTypeIndex = -1;     // among the anchors of its type

  eng::RectTransform* m_RectTrans();

  void Awake() override;

  template <class V> void Describe(V& v) { v("m_Type", m_Type); }

 private:
  eng::Ref<eng::RectTransform> m_RectTransformComponent;
};

// ================================================================== pooler

class cScrollNodePooler : public eng::Component {
 public:
  static constexpr int kInitialPoolPerType = 10;

  eng::Ref<cScrollViewScroller> m_ScrollView;
  // Node templates by type (LEVEL, GATE, UNLOCKABLE); a type without one gets no nodes.
  std::vector<std::shared_ptr<eng::Template>> m_NodePrefabs;
  float m_fHolderSizeBuffer = 50.0f;  // [Unit: canvas units] beyond each end of the viewport
  std::vector<eng::Ref<cScrollNodeHolder>> m_HolderList;
  bool m_bLogCreateNew = true;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // One placement pass: anchors within [low, high] get a node, the others lose theirs.
  void UpdateElementActivations();
  void SpawnNodeOnHolder(int holderIndex);
  void DespawnNodeOnHolder(int holderIndex);
  // A new idle node of the type (null when the type has no template).
  cScrollNodeBase* CreateNodeInstance(cScrollNodeBase::eType type);

  // For tests and the example screen.
  cScrollNodeBase* PlacedNode(int holderIndex) const;
  int PlacedCount() const { return static_cast<int>(m_PlacedNodesLookup.size()); }
  int PooledCount(cScrollNodeBase::eType type) const;

  template <class V> void Describe(V& v) {
    v("m_ScrollView", m_ScrollView);
    v("m_NodePrefabs", m_NodePrefabs);
    v("m_fHolderSizeBuffer", m_fHolderSizeBuffer);
    v("m_HolderList", m_HolderList);
    v("m_bLogCreateNew", m_bLogCreateNew);
  }

 private:
  eng::Routine DelayedActivations();
  void Park(cScrollNodeBase& node, eng::Transform& parent) const;

  std::map<int, cScrollNodeBase*> m_PlacedNodesLookup;
  std::map<cScrollNodeBase::eType, std::deque<cScrollNodeBase*>> m_PooledNodesQueue;
  eng::EventToken m_Token = 0;
  eng::Ref<eng::ScrollRect> m_Subscribed;
};

// ================================================================== line path

class cScrollLinePath : public eng::Component {
 public:
  eng::Ref<eng::UiLineRenderer> m_LineRenderer;
  int m_nLineSteps = 10;  // points on the line [Limit: >= 2; fewer draw a straight line]
  eng::Ref<eng::Transform> a, b;

  void Awake() override;
  // The line object moves to `from` (z -5); its points run from there to `to`,
  // dipping slightly backwards first.
  void Setup(glm::vec2 from, glm::vec2 to);

  static float CubicInterpolate(float y0, float y1, float y2, float y3, float mu);
  static float CosineInterpolate(float y1, float y2, float mu);

  template <class V> void Describe(V& v) {
    v("m_LineRenderer", m_LineRenderer);
    v("m_nLineSteps", m_nLineSteps);
    v("a", a);
    v("b", b);
  }
};

ENG_ENUM_NAMES(cScrollNodeBase::eType, {{cScrollNodeBase::eType::LEVEL, "LEVEL"},
                                        {cScrollNodeBase::eType::GATE, "GATE"},
                                        {cScrollNodeBase::eType::UNLOCKABLE, "UNLOCKABLE"}});
ENG_ENUM_NAMES(cScrollNodeBase::eState, {{cScrollNodeBase::eState::LOCKED, "LOCKED"},
                                         {cScrollNodeBase::eState::UNLOCKING, "UNLOCKING"},
                                         {cScrollNodeBase::eState::UNLOCKED, "UNLOCKED"}});
