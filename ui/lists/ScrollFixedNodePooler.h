#pragma once
// Long scroll lists whose rows are recycled: only rows near the visible window
// exist as live objects; a row scrolled out of range goes back to a first-in
// first-out pool and is reused for another index.
//
//   cRepeatingElementBase   a row; fills itself for a data index
//   cScrollFixedNodePooler  lays m_iNodeMaxTotal rows end to end along the axis and
//                           places or recycles row objects as the view scrolls
//   cScrollElementActivator switches a fixed list of hand-made children on and off
//                           by whether they are near the window
//
// Rows run downward from the content's top (vertical) or rightward from its left
// (horizontal): give rows and content a top (left) anchor and pivot.

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/lists/ScrollViewScroller.h"

class cRepeatingElementBase : public eng::Component {
 public:
  // Fill the row for data index `index`; baseSize is the pooler's node size.
  virtual void Setup(int index, float baseSize) = 0;
  // The row's extent along the scroll axis. Asked of the template, never of a
  // placed row: it must follow from the index and the shared data alone.
  virtual float GetSizeOverride(int index, float baseSize) = 0;
  // A new row object like this template under `parent` (rows are made in code,
  // so each row kind knows how to make itself).
  virtual cRepeatingElementBase* CreateInstance(eng::Transform& parent) = 0;
};

class cScrollFixedNodePooler : public eng::Component {
 public:
  using OnNodeFillInRequest = std::function<void(int index, cRepeatingElementBase* ui)>;

  eng::Ref<cScrollViewScroller> m_ScrollView;
  eng::Ref<cRepeatingElementBase> m_NodePrefab;
  float m_fViewBuffer = 50.0f;
  int m_iNodeMaxTotal = 500;
  bool m_bDisablePrefabOnAwake = false;
  bool m_bLogCreateNew = true;
  OnNodeFillInRequest m_NodeFillInRequest;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void SetNodeMaxTotal(int newMaxTotal);
  // Index 0 is the list's top (vertical) end.
  void ScrollToIndex(int index, bool bInstantly);
  void UpdateElementActivations();
  void DespawnAllNodes();
  void PopulatePools();
  void DespawnNodeOnHolder(int index);
  void SpawnNodeOnHolder(int index, float pos);
  void CreateNodeInstance();
  void OnScrollValueChanged(glm::vec2) { UpdateElementActivations(); }

  // For tests and the developer tools.
  int PlacedCount() const { return int(m_PlacedNodesLookup.size()); }
  int PooledCount() const { return int(m_PooledNodesQueue.size()); }
  int CreatedCount() const { return m_iCreated; }
  int InitialPoolSize() const { return m_iInitialPoolSize; }
  float TotalContentSize() const { return m_fTotalContentSize; }
  cRepeatingElementBase* PlacedRow(int index) const;
  eng::RectTransform* ContentHolder() const { return m_ContentHolder.Get(); }

  template <class V> void Describe(V& v) {
    v("m_ScrollView", m_ScrollView);
    v("m_NodePrefab", m_NodePrefab);
    v("m_fViewBuffer", m_fViewBuffer);
    v("m_iNodeMaxTotal", m_iNodeMaxTotal);
    v("m_bDisablePrefabOnAwake", m_bDisablePrefabOnAwake);
    v("m_bLogCreateNew", m_bLogCreateNew);
  }

 private:
  float ViewportExtent() const;
  float RowSize(int index) const;
  void Place(cRepeatingElementBase& row, float pos) const;

  eng::Ref<eng::RectTransform> m_ContentHolder;
  float m_fNodeSize = 0.0f;
  int m_iInitialPoolSize = 0;
  float m_fTotalContentSize = 0.0f;
  float m_fViewportSize = 0.0f;
  bool m_bNeedsRelayout = false;
  int m_iCreated = 0;
  std::map<int, cRepeatingElementBase*> m_PlacedNodesLookup;
  std::deque<cRepeatingElementBase*> m_PooledNodesQueue;
  eng::EventToken m_Token = 0;
  eng::Ref<eng::ScrollRect> m_Subscribed;
};

class cScrollElementActivator : public eng::Component {
 public:
  eng::Ref<cScrollViewScroller> m_ScrollView;
  float m_fHolderSizeBuffer = 50.0f;
  std::vector<eng::Ref<eng::RectTransform>> m_HolderList;

  void Awake() override;
  void OnEnable() override { UpdateElementActivations(); }
  void OnDestroy() override;
  void UpdateElementActivations();

  template <class V> void Describe(V& v) {
    v("m_ScrollView", m_ScrollView);
    v("m_fHolderSizeBuffer", m_fHolderSizeBuffer);
  }

 private:
  eng::EventToken m_Token = 0;
  eng::Ref<eng::ScrollRect> m_Subscribed;
};
