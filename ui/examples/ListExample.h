#pragma once
// cListExample: the example scene of a long pooled list (500 rows on a portrait
// canvas). Nothing in the game opens it; `crowdgame --scene ExampleList` does.

#include "engine/core/Component.h"

class cScrollFixedNodePooler;
class cScrollViewScroller;

class cListExample : public eng::Component {
 public:
  int m_Rows = 500;

  void Awake() override;
  cScrollFixedNodePooler* Pooler() const { return m_Pooler; }
  cScrollViewScroller* Scroller() const { return m_Scroller; }

  template <class V> void Describe(V& v) { v("m_Rows", m_Rows); }

 private:
  cScrollFixedNodePooler* m_Pooler = nullptr;
  cScrollViewScroller* m_Scroller = nullptr;
};
