// Pooled scroll lists: rows recycled through the pool as the view scrolls, the
// row count's edge cases, and the scroller's targets and animation.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/lists/ScrollFixedNodePooler.h"
#include "ui/lists/ScrollViewScroller.h"
#include "ui/lists/TextRow.h"
#include "tests/engine/canvas/CanvasTestUtil.h"

namespace {

eng::RectTransform* Rect(eng::World& w, const char* name, eng::Transform* parent, glm::vec2 amin, glm::vec2 amax,
                         glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
  eng::GameObject* p = parent ? &parent->GetGameObject() : nullptr;
  return canvastest::Rt(canvastest::Ui(w, name, p, amin, amax, {0, 0}, size, pivot));
}

// A 1000-unit viewport on a 1080 x 1920 canvas; rows 100 units tall.
struct ListRig {
  eng::World world;
  eng::RectTransform* root = nullptr;
  eng::RectTransform* view = nullptr;
  eng::RectTransform* content = nullptr;
  eng::ScrollRect* scroll = nullptr;
  cScrollViewScroller* scroller = nullptr;
  cScrollFixedNodePooler* pooler = nullptr;
  cTextRow* prefab = nullptr;

  explicit ListRig(int rows) {
    eng::Canvas::SetScreenSize({1080, 1920});
    root = Rect(world, "UI", nullptr, {0, 0}, {1, 1}, {0, 0});
    root->GetGameObject().AddComponent<eng::Canvas>()->Refresh();
    view = Rect(world, "View", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 1000});
    content = Rect(world, "Content", view, {0, 1}, {1, 1}, {0, 0}, {0.5f, 1.0f});
    scroll = view->GetGameObject().AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = eng::MovementType::Clamped;
    scroller = view->GetGameObject().AddComponent<cScrollViewScroller>();
    scroller->m_ScrollRect = scroll;
    prefab = cTextRow::Make(*root, 100.0f, [](int i) { return "row " + std::to_string(i); });
    prefab->GetGameObject().SetActive(false);
    eng::GameObject* go = world.CreateGameObject("Pooler");
    go->SetActive(false);
    pooler = go->AddComponent<cScrollFixedNodePooler>();
    pooler->m_ScrollView = scroller;
    pooler->m_NodePrefab = prefab;
    pooler->m_iNodeMaxTotal = rows;
    go->SetActive(true);
  }
  ~ListRig() { eng::Canvas::ResetScreenSize(); }
  void Frame() { world.Tick(1.0f / 60.0f); }
  // The placed rows' indices, checked against where each one stands.
  std::set<int> Placed() const {
    std::set<int> out;
    for (int i = 0; i < pooler->m_iNodeMaxTotal; ++i)
      if (cTextRow* r = dynamic_cast<cTextRow*>(pooler->PlacedRow(i))) {
        EXPECT_EQ(r->Index(), i);
        EXPECT_EQ(r->Text(), "row " + std::to_string(i));
        EXPECT_FLOAT_EQ(r->GetGameObject().GetComponent<eng::RectTransform>()->AnchoredPosition().y, -100.0f * i);
        out.insert(i);
      }
    return out;
  }
};

TEST(ScrollFixedNodePooler, AFiveHundredRowListKeepsAboutAPoolOfRowsAliveWhileItScrolls) {
  eng::LogCapture log;
  ListRig rig(500);
  EXPECT_FLOAT_EQ(rig.pooler->TotalContentSize(), 50000.0f);
  EXPECT_FLOAT_EQ(rig.content->GetRect().Height(), 50000.0f);
  // ceil((1000 + 2 x 50) / 100) + 2
  EXPECT_EQ(rig.pooler->InitialPoolSize(), 13);
  rig.pooler->ScrollToIndex(0, true);
  rig.Frame();
  std::set<int> placed = rig.Placed();
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(*placed.begin(), 0);
  EXPECT_LE(int(placed.size()), 13);
  EXPECT_GE(int(placed.size()), 10);  // the viewport shows 10 rows
  // Scroll through the whole list in steps: rows are recycled, never made anew.
  for (int step = 0; step <= 50; ++step) {
    rig.scroller->SetNormalizedScrollValue(1.0f - step / 50.0f);
    rig.Frame();
    placed = rig.Placed();
    EXPECT_LE(int(placed.size()), 13) << step;
    EXPECT_EQ(rig.pooler->PlacedCount() + rig.pooler->PooledCount(), 13) << step;
  }
  EXPECT_EQ(*placed.rbegin(), 499);  // the bottom end shows the last row
  EXPECT_EQ(rig.pooler->CreatedCount(), 13);
  EXPECT_FALSE(log.Contains("pool size was too small"));
}

TEST(ScrollFixedNodePooler, RowCountEdgesAndAnExhaustedPool) {
  eng::LogCapture log;
  ListRig rig(40);
  rig.pooler->ScrollToIndex(0, true);
  rig.Frame();
  const std::set<int> before = rig.Placed();
  // Growing keeps the placed rows; shrinking returns them all to the pool.
  rig.pooler->SetNodeMaxTotal(60);
  EXPECT_EQ(rig.pooler->PlacedCount(), int(before.size()));
  rig.pooler->SetNodeMaxTotal(30);
  EXPECT_EQ(rig.pooler->PlacedCount(), 0);
  rig.Frame();
  EXPECT_FALSE(rig.Placed().empty());
  // A negative count is refused; zero empties the list.
  rig.pooler->SetNodeMaxTotal(-3);
  EXPECT_TRUE(log.Contains("Invalid new value for m_iNodeMaxTotal", eng::LogLevel::Error));
  EXPECT_EQ(rig.pooler->m_iNodeMaxTotal, 30);
  rig.pooler->SetNodeMaxTotal(0);
  rig.Frame();
  EXPECT_EQ(rig.pooler->PlacedCount(), 0);
  EXPECT_FLOAT_EQ(rig.pooler->TotalContentSize(), 0.0f);
  // More rows in range than the pool holds: each extra row object is made once and logged once.
  rig.pooler->m_fViewBuffer = 400.0f;  // the pool was sized for 50
  rig.pooler->SetNodeMaxTotal(100);
  const int created = rig.pooler->CreatedCount();
  rig.pooler->m_fViewBuffer = 800.0f;
  rig.pooler->UpdateElementActivations();
  const int extra = rig.pooler->CreatedCount() - created;
  EXPECT_GT(extra, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), extra);
  rig.pooler->UpdateElementActivations();
  EXPECT_EQ(rig.pooler->CreatedCount() - created, extra);
}

TEST(ScrollViewScroller, TargetsStayValidAndTheAnimationEases) {
  ListRig rig(500);
  // Index 0 is the top (1), the last index the bottom (0); one row or none: the top.
  rig.pooler->ScrollToIndex(0, true);
  EXPECT_FLOAT_EQ(rig.scroller->GetCurrentNormalizedScrollValue(), 1.0f);
  rig.pooler->ScrollToIndex(499, true);
  EXPECT_FLOAT_EQ(rig.scroller->GetCurrentNormalizedScrollValue(), 0.0f);
  for (int rows : {0, 1}) {
    rig.pooler->SetNodeMaxTotal(rows);
    rig.pooler->ScrollToIndex(0, true);
    const float v = rig.scroller->GetCurrentNormalizedScrollValue();
    EXPECT_TRUE(std::isfinite(v)) << rows;
  }
  rig.pooler->SetNodeMaxTotal(500);
  rig.pooler->ScrollToIndex(499, true);

  // Limits (0, 2): the whole range takes 2 s; a scroll to where the view is does nothing.
  EXPECT_FLOAT_EQ(rig.scroller->CalculateTimeBetweenValues(0.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(rig.scroller->CalculateTimeBetweenValues(0.2f, 5.0f), 2.0f);
  rig.scroller->ScrollToValue(0.0f);
  EXPECT_FALSE(rig.scroller->m_bAutoScrolling);
  rig.scroller->ScrollToValue(1.0f);
  ASSERT_TRUE(rig.scroller->m_bAutoScrolling);
  float last = 0.0f;
  for (int i = 0; i < 130 && rig.scroller->m_bAutoScrolling; ++i) {
    rig.Frame();
    const float v = rig.scroller->GetCurrentNormalizedScrollValue();
    EXPECT_GE(v + 1e-5f, last);
    last = v;
  }
  EXPECT_FALSE(rig.scroller->m_bAutoScrolling);
  EXPECT_FLOAT_EQ(rig.scroller->GetCurrentNormalizedScrollValue(), 1.0f);

  // To an element: a row far down centres it; content no larger than the viewport
  // gives a valid position instead of a division by zero.
  rig.scroller->m_AutoScrollDurationLimits = {0.0f, 0.0f};
  rig.Frame();
  eng::RectTransform* row = rig.pooler->PlacedRow(3)->GetGameObject().GetComponent<eng::RectTransform>();
  rig.scroller->ScrollToElement(row);
  const float near = rig.scroller->GetCurrentNormalizedScrollValue();
  EXPECT_TRUE(std::isfinite(near));
  EXPECT_GT(near, 0.99f);
  rig.pooler->SetNodeMaxTotal(5);
  rig.Frame();
  rig.scroller->ScrollToElement(rig.pooler->PlacedRow(2)->GetGameObject().GetComponent<eng::RectTransform>());
  EXPECT_TRUE(std::isfinite(rig.scroller->GetCurrentNormalizedScrollValue()));

  // An object without a rectangle is an error and schedules nothing.
  eng::LogCapture log;
  rig.scroller->ScrollToElementDelayed(rig.world.CreateGameObject("Plain"), 0.5f);
  EXPECT_TRUE(log.Contains("There was no RectTransform component found on game object 'Plain'", eng::LogLevel::Error));
  EXPECT_EQ(rig.scroller->m_DelayedScrollElement.Get(), nullptr);
}

}  // namespace
