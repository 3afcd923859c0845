/*
 * Checks layout groups, scrolling and the canvas draw data, then loads a UI template and taps its
 * button. Layout tests refresh the canvas before reading rectangles, so that they see the children
 * where the group put them. Scroll tests mix pointer events with ticks, as springing and coasting
 * need time to pass. Draw tests look at batches, indices and vertices on the CPU side and rely on
 * siblings being drawn in order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "tests/engine/canvas/CanvasTestUtil.h"
#include "tests/support/TestSupport.h"

using namespace canvastest;
using eng::PointerPhase;

namespace {

TEST(LayoutGroup, PlacesChildrenInARow) {
  struct Case {
    const char* what;
    eng::TextAnchor align;
    bool controlWidth, expandWidth;
    std::vector<float> lefts, widths;  // relative to the group's left edge
  };
  // Group 500 wide, padding 10 left/right, spacing 20, children 100/50/100 wide.
  const Case cases[] = {
      {"upper left", eng::TextAnchor::UpperLeft, false, false, {10, 130, 200}, {100, 50, 100}},
      {"centred", eng::TextAnchor::UpperCenter, false, false, {105, 225, 295}, {100, 50, 100}},
      {"right", eng::TextAnchor::UpperRight, false, false, {200, 320, 390}, {100, 50, 100}},
      {"controlled, expanded", eng::TextAnchor::UpperLeft, true, true, {10, 176.667f, 343.333f}, {146.667f, 146.667f, 146.667f}},
  };
  // Free width is 500 - 20 = 480, and the children with two gaps take 290. Centred: 10 + (480 -
  // 290) / 2 = 105. Right: 490 - 290 = 200. Controlled: (480 - 40) / 3 = 146.667 each, so the
  // second starts at 10 + 146.667 + 20 = 176.667.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld ui;
    eng::GameObject* row = Ui(ui.world, "Row", ui.root, {0, 0}, {0, 0}, {0, 0}, {500, 200}, {0, 0});
    auto* g = row->AddComponent<eng::HorizontalLayoutGroup>();
    g->padding = {10, 10, 5, 5};
    g->spacing = 20;
    g->childAlignment = c.align;
    g->childControlWidth = c.controlWidth;
    g->childForceExpandWidth = c.expandWidth;
    std::vector<eng::GameObject*> kids;
    for (float w : {100.0f, 50.0f, 100.0f}) kids.push_back(Ui(ui.world, "Kid", row, {0, 1}, {0, 1}, {0, 0}, {w, 40}));
    // An inactive child must take neither width nor spacing; its 999 would push the others far off
    // the expected numbers.
    eng::GameObject* hidden = Ui(ui.world, "Hidden", row, {0, 1}, {0, 1}, {0, 0}, {999, 40});
    hidden->SetActive(false);
    // A preferred width of 0 leaves the whole 440 as spare room, which expansion shares out
    // evenly.
    if (c.controlWidth)
      for (auto* k : kids) k->AddComponent<eng::LayoutElement>()->preferredSize = {0, -1};
    ui.canvas->Refresh();
    for (size_t i = 0; i < kids.size(); ++i) {
      const auto w = Rt(kids[i])->WorldCorners();
      EXPECT_NEAR(w[0].x, c.lefts[i], 1e-2f) << i;
      EXPECT_NEAR(w[2].x - w[0].x, c.widths[i], 1e-2f) << i;
      EXPECT_NEAR(w[1].y, 200 - 5, 1e-3f) << i;  // top padding
    }
  }
}

TEST(LayoutGroup, VerticalColumnWithLabelsUsesTheirPreferredHeight) {
  UiWorld ui;
  eng::GameObject* col = Ui(ui.world, "Col", ui.root, {0, 0}, {0, 0}, {0, 0}, {300, 1000}, {0, 0});
  auto* g = col->AddComponent<eng::VerticalLayoutGroup>();
  g->childControlHeight = true;
  g->spacing = 10;
  // Expected top edge of the next row, starting at the column's top.
  float y = 1000;
  for (int i = 0; i < 3; ++i) {
    // The group has to replace the height of 10 with the label's preferred one.
    eng::GameObject* k = Ui(ui.world, "Line", col, {0, 1}, {0, 1}, {0, 0}, {300, 10});
    k->AddComponent<eng::Label>()->SetText("Row");
    ui.canvas->Refresh();
    const float h = k->GetComponent<eng::Label>()->PreferredSize().y;
    EXPECT_NEAR(Rt(k)->WorldCorners()[1].y, y, 1e-3f);
    EXPECT_NEAR(Rt(k)->GetRect().Height(), h, 1e-3f);
    y -= h + 10;
  }
  // After three rows y is 1000 - 3h - 30, so this is 3h + 20: the gap after the last row is taken
  // off again.
  EXPECT_NEAR(g->PreferredSize().y, 1000 - y - 10, 1e-3f);
}

struct ScrollFixture : ::testing::Test {
  UiWorld ui;
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  void SetUp() override {
    eng::GameObject* view = Ui(ui.world, "View", ui.root, {0, 0}, {0, 0}, {0, 0}, {1000, 500}, {0, 0});
    view->AddComponent<eng::UiImage>();
    view->AddComponent<eng::RectMask>();
    // Content is 2000 tall in a 500 tall view, so its y runs from 0 at the top to 1500 at the
    // bottom; a finger moving up raises it.
    content = Rt(Ui(ui.world, "Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 2000}, {0, 1}));
    scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
  }
  // One jump from press to release. A test that needs a fling speed sends the moves itself, with
  // ticks between.
  void Drag(glm::vec2 from, glm::vec2 to) {
    ui.Pointer(0, PointerPhase::Began, from);
    ui.Pointer(0, PointerPhase::Moved, to);
    ui.Pointer(0, PointerPhase::Ended, to);
  }
  // Fixed steps of a sixtieth of a second keep the spring and the slowdown repeatable.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f) ui.world.Tick(1 / 60.0f);
  }
};

TEST_F(ScrollFixture, ClampedStopsAtTheEdges) {
  scroll->movementType = eng::MovementType::Clamped;
  scroll->inertia = false;
  Drag({500, 100}, {500, 400});
  EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
  // 1 is the top and 0 the bottom: 300 of 1500 scrolled gives 0.8.
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1 - 300 / 1500.0f, 1e-4f);
  Drag({500, 100}, {500, 1700});  // far past the bottom of the content
  EXPECT_NEAR(content->AnchoredPosition().y, 1500, 1e-3f);
  Drag({500, 450}, {500, -1500});  // past the top
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollFixture, ElasticPullsBackAndInertiaCoasts) {
  // The movement type is left at its default, which is the elastic one tested here.
  scroll->inertia = false;
  // Pulled 300 past the top: the content follows less than the finger...
  Drag({500, 400}, {500, 100});
  const float pulled = content->AnchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -300.0f);
  // ...and springs back to the edge after release.
  Run(1.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);

  // With inertia a fling keeps moving after release, slows down, and stays in range.
  scroll->inertia = true;
  ui.Pointer(0, PointerPhase::Began, {500, 100});
  for (int i = 1; i <= 5; ++i) {
    // 40 units a frame at 60 frames a second is 2400 units a second; the tick after each move
    // gives the scroll view time to measure that speed.
    ui.Pointer(0, PointerPhase::Moved, {500, 100.0f + 40 * i});
    ui.world.Tick(1 / 60.0f);
  }
  ui.Pointer(0, PointerPhase::Ended, {500, 300});
  const float atRelease = content->AnchoredPosition().y;
  ASSERT_GT(scroll->Velocity().y, 0.0f);
  Run(0.2f);
  EXPECT_GT(content->AnchoredPosition().y, atRelease);
  Run(10.0f);
  // Exact zero: the speed has to come to a full stop and not just fade towards it.
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
  EXPECT_GE(content->AnchoredPosition().y, -0.5f);
  EXPECT_LE(content->AnchoredPosition().y, 1500.5f);
}

TEST(CanvasDraw, BatchesInSiblingOrderWithScissorAndCulling) {
  UiWorld ui;
  Ui(ui.world, "Back", ui.root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<eng::UiImage>();
  eng::GameObject* view = Ui(ui.world, "View", ui.root, {0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
  view->AddComponent<eng::RectMask>();
  for (float y : {0.0f, 200.0f, 1000.0f})  // the last row is far outside the mask
    Ui(ui.world, "Row", view, {0, 0}, {0, 0}, {0, y}, {400, 100}, {0, 0})->AddComponent<eng::UiImage>();
  auto* text = Ui(ui.world, "Text", ui.root, {0, 0}, {0, 0}, {0, 0}, {400, 100}, {0, 0})->AddComponent<eng::Label>();
  text->SetText("<color=#FF0000>Hi</color> there");
  auto* hidden = Ui(ui.world, "Faded", ui.root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<eng::UiImage>();
  // Fully transparent at once, so it must add no batch: the count below is Back, the rows and the
  // text.
  hidden->CrossFadeAlpha(0.0f, 0.0f, true);

  eng::CanvasDrawData dd;
  ui.canvas->BuildDrawData(dd);
  ASSERT_EQ(dd.batches.size(), 3u);
  EXPECT_FALSE(dd.batches[0].scissor);
  EXPECT_EQ(dd.batches[0].indexCount, 6u);
  ASSERT_TRUE(dd.batches[1].scissor);
  EXPECT_EQ(*dd.batches[1].scissor, (eng::ScissorRect{100, 100, 400, 300}));
  EXPECT_EQ(dd.batches[1].indexCount, 12u);  // two visible rows, the culled one dropped
  EXPECT_EQ(dd.batches[2].texture, eng::kGlyphAtlasTexture);
  EXPECT_EQ(dd.batches[2].indexCount, 7u * 6u);  // "Hithere"
  // The first two glyph quads are red, the rest white.
  const uint32_t firstGlyph = dd.indices[dd.batches[2].firstIndex];
  EXPECT_EQ(dd.vertices[firstGlyph].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(dd.vertices.back().colour, glm::vec4(1));
  EXPECT_FALSE(eng::CanvasTextures::AtlasPixels().empty());
  for (uint32_t i : dd.indices) ASSERT_LT(i, dd.vertices.size());
}

// The canvas keeps its draw data: frames where nothing drawn changed leave it (and
// its version) as it was, and every kind of change shows in the next data.
TEST(CanvasDraw, KeepsItsDataUntilSomethingDrawnChanges) {
  UiWorld ui;
  eng::GameObject* panel = Ui(ui.world, "Panel", ui.root, {0, 0}, {0, 0}, {100, 100}, {200, 100}, {0, 0});
  auto* image = panel->AddComponent<eng::UiImage>();
  auto* group = panel->AddComponent<eng::CanvasGroup>();
  eng::GameObject* textObject = Ui(ui.world, "Text", ui.root, {0, 0}, {0, 0}, {0, 500}, {400, 100}, {0, 0});
  auto* text = textObject->AddComponent<eng::Label>();
  text->SetText("Hi");
  // The return type is plain auto, so this gives a copy; before stays a snapshot when the canvas
  // rebuilds its data.
  auto draw = [&] { return ui.canvas->DrawData(); };
  // Vertex 0 belongs to Panel, the first sibling with something to draw; at() throws if the data
  // is empty.
  auto firstColour = [&] { return ui.canvas->DrawData().vertices.at(0).colour; };
  auto firstX = [&] { return ui.canvas->DrawData().vertices.at(0).position.x; };

  eng::CanvasDrawData before = draw();
  const uint64_t version = ui.canvas->DrawDataVersion();
  ui.world.Tick(0.016f);
  EXPECT_EQ(draw().vertices.size(), before.vertices.size());
  EXPECT_EQ(ui.canvas->DrawDataVersion(), version);  // nothing changed
  ASSERT_EQ(before.vertices.size(), 4u + 2u * 4u);

  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;
  };
  // The changes pile up, so order counts: group alpha expects the green set before it, and faded
  // out finds no vertices only because the text was hidden first.
  const Change changes[] = {
      {"colour", [&] { image->SetColour({0, 1, 0, 1}); }, [&] { return firstColour() == glm::vec4(0, 1, 0, 1); }},
      {"group alpha", [&] { group->alpha = 0.5f; }, [&] { return firstColour() == glm::vec4(0, 1, 0, 0.5f); }},
      {"place", [&] { Rt(panel)->SetAnchoredPosition({300, 100}); }, [&] { return firstX() == 300.0f; }},
      {"text", [&] { text->SetText("Hi!"); }, [&] { return draw().vertices.size() == 4u + 3u * 4u; }},
      {"hidden", [&] { textObject->SetActive(false); }, [&] { return draw().vertices.size() == 4u; }},
      {"faded out", [&] { image->CrossFadeAlpha(0.0f, 0.0f, true); }, [&] { return draw().vertices.empty(); }},
  };
  uint64_t last = ui.canvas->DrawDataVersion();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    // Bring the data up to date before reading its version.
    draw();
    const uint64_t now = ui.canvas->DrawDataVersion();
    EXPECT_GT(now, last);
    EXPECT_TRUE(c.seen());
    last = ui.canvas->DrawDataVersion();
    draw();
    EXPECT_EQ(ui.canvas->DrawDataVersion(), last);  // and kept again
  }
}

TEST(CanvasTemplate, SamplePageLoadsAndItsButtonClicks) {
  // The template path below is relative to this root, so it has to be set first.
  eng::Assets::SetRoot(test::AssetsDir());
  UiWorld ui;
  eng::GameObject* page = ui.world.Instantiate("templates/ui/SamplePage.json", &ui.root->GetTransform());
  ASSERT_NE(page, nullptr);
  auto* play = page->GetTransform().Find("Content/PlayButton");
  ASSERT_NE(play, nullptr);
  auto* button = play->GetGameObject().GetComponent<eng::Button>();
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  const auto corners = Rt(&play->GetGameObject())->WorldCorners();
  // Opposite corners averaged, so the tap follows the button wherever the template puts it.
  const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  ui.Tap(0, centre);
  EXPECT_EQ(clicks, 1);
  auto* title = page->GetTransform().Find("Content/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->GetGameObject().GetComponent<eng::Label>()->ComputeLayout().glyphs.empty());
  eng::CanvasDrawData dd;
  ui.canvas->BuildDrawData(dd);
  // A lower bound only, so the template can gain elements.
  EXPECT_GE(dd.batches.size(), 2u);
}

}  // namespace
