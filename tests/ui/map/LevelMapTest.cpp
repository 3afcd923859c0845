// The level-map scroller: anchor indexing, nodes hung on the anchors near the
// window (and recycled per type as the map scrolls), node states and the curved
// connector line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/canvas/CanvasTestUtil.h"
#include "tests/support/TestSupport.h"
#include "ui/map/ScrollNodePooler.h"

namespace {

using eType = cScrollNodeBase::eType;
using eState = cScrollNodeBase::eState;

// A 1000-unit vertical viewport over content `length` tall, anchored at its
// bottom; anchors at the given heights, all built before any wakes.
struct MapRig {
  // The pointers below lead to objects inside this world, so none of them may be used after the
  // rig is gone.
  eng::World world;
  eng::RectTransform* content = nullptr;
  eng::ScrollRect* scroll = nullptr;
  cScrollViewScroller* scroller = nullptr;
  cScrollNodePooler* pooler = nullptr;
  std::vector<cScrollNodeHolder*> anchors;

  // The position in `layout` is the anchor's number throughout: in `anchors`, in the pooler's
  // holder list and in Placed(). The buffer widens the window at both ends, so 50 around a
  // 1000-unit view makes it 1100 units tall.
  MapRig(std::vector<std::pair<eType, float>> layout, float length, float buffer = 50.0f) {
    // The flag is static and would carry over from an earlier rig, so it is cleared both here and
    // in the destructor.
    cScrollNodeHolder::IS_SETUP = false;
    eng::Assets::SetRoot(test::AssetsDir());
    eng::Canvas::SetScreenSize({1080, 1920});
    eng::GameObject* root = canvastest::Ui(world, "UI", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->SetActive(false);  // everything is in place before the first anchor wakes
    root->AddComponent<eng::Canvas>();
    eng::GameObject* view = canvastest::Ui(world, "View", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 1000});
    // The content hangs from its bottom edge, so heights count upwards from there and scroll value
    // 0 shows heights 0 to 1000.
    content = canvastest::Rt(canvastest::Ui(world, "Content", view, {0, 0}, {1, 0}, {0, 0}, {0, length}, {0.5f, 0.0f}));
    scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = eng::MovementType::Clamped;
    scroller = view->AddComponent<cScrollViewScroller>();
    scroller->m_ScrollRect = scroll;
    for (size_t i = 0; i < layout.size(); ++i) {
      eng::GameObject* a = canvastest::Ui(world, ("Anchor " + std::to_string(i)).c_str(), &content->GetGameObject(),
                                          {0.5f, 0.0f}, {0.5f, 0.0f}, {0, layout[i].second}, {100, 100});
      auto* h = a->AddComponent<cScrollNodeHolder>();
      h->m_Type = layout[i].first;
      anchors.push_back(h);
    }
    eng::GameObject* p = world.CreateGameObject("Pooler", &root->GetTransform());
    pooler = p->AddComponent<cScrollNodePooler>();
    pooler->m_ScrollView = scroller;
    pooler->m_fHolderSizeBuffer = buffer;
    for (const char* t : {"templates/ui/map/LevelNode.json", "templates/ui/map/GateNode.json",
                          "templates/ui/map/UnlockableNode.json"})
      pooler->m_NodePrefabs.push_back(eng::Assets::LoadTemplate(t));
    // The order must be that of `anchors`, since PlacedNode() is asked by this index.
    for (auto* h : anchors) pooler->m_HolderList.emplace_back(h);
    // Everything wakes here at once, with the scroller, the prefabs and the holders already
    // assigned.
    root->SetActive(true);
    scroller->SetNormalizedScrollValue(0.0f);
    // 0.2 s covers the delay of 0.1 s, so the nodes are in place when the constructor returns.
    world.Tick(0.2f);  // the pooler's first pass runs 0.1 s after it is enabled
  }
  ~MapRig() {
    eng::Canvas::ResetScreenSize();
    cScrollNodeHolder::IS_SETUP = false;
  }
  bool Placed(int i) const { return pooler->PlacedNode(i) != nullptr; }
};

TEST(ScrollNodeHolder, AnchorsAreIndexedAmongAllAndAmongTheirType) {
  MapRig rig({{eType::LEVEL, 100}, {eType::GATE, 300}, {eType::LEVEL, 500}}, 2000);
  std::vector<int> general, perType;
  for (auto* h : rig.anchors) {
    general.push_back(h->m_nGeneralIndex);
    perType.push_back(h->m_nTypeIndex);
  }
  // The gate takes a place in the general count but not in that of the levels, so the second level
  // has general index 2 and type index 1.
  EXPECT_EQ(general, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(perType, (std::vector<int>{0, 0, 1}));
  // The second level button is numbered among the levels only.
  auto* second = dynamic_cast<cScrollLevelNode*>(rig.pooler->PlacedNode(2));
  // The cast gives null when the anchor has no node or one of another type. At height 500 the
  // anchor is well inside the window.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_nLevelIndex, 1);
  // The index starts at 0 and the number shown to the player at 1.
  EXPECT_EQ(second->m_nLevelNumber(), 2);
  ASSERT_TRUE(second->m_LevelNumberText);
  EXPECT_EQ(second->m_LevelNumberText->Text(), "2");
  EXPECT_EQ(rig.pooler->PlacedNode(1)->m_Type, eType::GATE);
  // A placed node is a child of its anchor and so moves with the content.
  EXPECT_EQ(&rig.pooler->PlacedNode(1)->GetTransform().Parent()->GetGameObject(), &rig.anchors[1]->GetGameObject());
}

TEST(ScrollNodePooler, AnAnchorExactlyAtTheWindowsEdgesKeepsItsNode) {
  // At the bottom: low = -50, high = 50 + 1000.
  MapRig rig({{eType::LEVEL, -50}, {eType::LEVEL, 1050}, {eType::LEVEL, -51}, {eType::LEVEL, 1051}}, 3000);
  EXPECT_TRUE(rig.Placed(0));
  EXPECT_TRUE(rig.Placed(1));
  // One unit past either edge is already outside, so both comparisons must include the edge
  // itself.
  EXPECT_FALSE(rig.Placed(2));
  EXPECT_FALSE(rig.Placed(3));
}

TEST(ScrollNodePooler, ScrollingRecyclesNodesPerTypeAndGrowsAPoolOnlyWhenItMust) {
  eng::LogCapture log;
  // Twelve levels in view at the bottom (more than the pool of 10), a gate at the top.
  std::vector<std::pair<eType, float>> layout;
  // The heights run from 50 to 50 + 80 * 11 = 930, all below the window's upper edge of 1050,
  // while the gate at 2900 is far above it.
  for (int i = 0; i < 12; ++i) layout.push_back({eType::LEVEL, 50.0f + 80.0f * float(i)});
  layout.push_back({eType::GATE, 2900});
  MapRig rig(layout, 3000);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(rig.Placed(i)) << i;
  EXPECT_FALSE(rig.Placed(12));
  // Twelve levels are wanted and the pool holds ten, so two nodes are made on demand, each with
  // its own warning.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2) << "one warning per node the level pool lacked";
  EXPECT_TRUE(log.Contains("Needed to create a new instance of type 'LEVEL', pool size was too small!"));
  EXPECT_EQ(rig.pooler->PooledCount(eType::LEVEL), 0);

  // With the buffer the window is 1950 to 3050: the gate at 2900 is inside, and the highest level
  // at 930 has long left it.
  rig.scroller->SetNormalizedScrollValue(1.0f);  // the top: window 2000..3000
  rig.world.Tick(1.0f / 60.0f);
  EXPECT_EQ(rig.pooler->PlacedCount(), 1);
  EXPECT_TRUE(rig.Placed(12));
  // The two extra nodes joined the pool for good, 10 + 2 = 12, whereas the gates have one of their
  // ten placed.
  EXPECT_EQ(rig.pooler->PooledCount(eType::LEVEL), 12) << "the level nodes went back to their pool";
  EXPECT_EQ(rig.pooler->PooledCount(eType::GATE), 9);

  // Cleared so that the count below covers only the way back down.
  log.Clear();
  rig.scroller->SetNormalizedScrollValue(0.0f);
  rig.world.Tick(1.0f / 60.0f);
  EXPECT_EQ(rig.pooler->PlacedCount(), 12);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "the grown pool was not reused";
  // A recycled node may have served another level before, so it has to take the index of the
  // anchor it hangs on now.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(dynamic_cast<cScrollLevelNode*>(rig.pooler->PlacedNode(i))->m_nLevelIndex, i);
}

TEST(ScrollNodeBase, SettingTheStateItHasWarnsAndChangesNothing) {
  eng::World world;
  auto* node = world.CreateGameObject("Node")->AddComponent<cScrollNodeBase>();
  eng::LogCapture log;
  // A new node starts LOCKED, so this first call already repeats the current state.
  node->SetState(eState::LOCKED);
  EXPECT_TRUE(log.Contains("[cScrollNodeBase] SetState: Trying to set a state which is already active. ()",
                           eng::LogLevel::Warning));
  EXPECT_EQ(node->m_State, eState::LOCKED);
  log.Clear();
  node->SetState(eState::UNLOCKED);
  EXPECT_EQ(node->m_State, eState::UNLOCKED);
  // A real change is silent: not even an information line is logged.
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(ScrollLinePath, TheLineRunsFromTheFirstPointToTheSecondDippingBackFirst) {
  eng::World world;
  eng::GameObject* go = world.CreateGameObject("Path");
  // Kept inactive until the line renderer is assigned, so the path does not wake without it.
  go->SetActive(false);
  auto* line = go->AddComponent<eng::UiLineRenderer>();
  auto* path = go->AddComponent<cScrollLinePath>();
  path->m_LineRenderer = line;
  go->SetActive(true);
  path->Setup({0, 0}, {10, 0});
  // The step count is the number of points, both ends included: ten by default, with the last at
  // index 9.
  ASSERT_EQ(line->PositionCount(), 10);
  EXPECT_FLOAT_EQ(line->GetPosition(0).x, 0.0f);
  EXPECT_NEAR(line->GetPosition(9).x, 10.0f, 1e-5f);
  // The curve first swings behind its start, so the second point has a negative x although the
  // target lies at +10.
  EXPECT_LT(line->GetPosition(1).x, 0.0f);
  // The swing follows the direction of the line, so a horizontal line never leaves y = 0.
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(line->GetPosition(i).y, 0.0f);
  // The object itself moves to the first point, at depth -5, and the line's points are relative to
  // it.
  EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(0, 0, -5));

  // One step would divide by zero: the line keeps its two ends.
  path->m_nLineSteps = 1;
  path->Setup({5, 5}, {5, 25});
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
  // From y = 5 to y = 25 is 20 in the object's own space, where the first point is the origin.
  EXPECT_NEAR(line->GetPosition(1).y, 20.0f, 1e-5f);
  EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(5, 5, -5));
}

TEST(ScrollLinePath, InterpolationHelpers) {
  EXPECT_FLOAT_EQ(cScrollLinePath::CosineInterpolate(2.0f, 4.0f, 0.0f), 2.0f);
  // Half way the cosine weight is 0.5, so 2 + (4 - 2) * 0.5 = 3.
  EXPECT_FLOAT_EQ(cScrollLinePath::CosineInterpolate(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(cScrollLinePath::CosineInterpolate(2.0f, 4.0f, 1.0f), 4.0f);
  // Through y1 at 0 and y2 at 1.
  EXPECT_FLOAT_EQ(cScrollLinePath::CubicInterpolate(7.0f, 1.0f, 3.0f, -2.0f, 0.0f), 1.0f);
  // The outer values 7 and -2 only bend the curve between the ends; they must not shift the ends
  // themselves.
  EXPECT_FLOAT_EQ(cScrollLinePath::CubicInterpolate(7.0f, 1.0f, 3.0f, -2.0f, 1.0f), 3.0f);
}

}  // namespace
