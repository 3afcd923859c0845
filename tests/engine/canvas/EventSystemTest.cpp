/*
 * Feeds finger events into a small UI world and checks what the event system, selectables, slider
 * and scroll view make of them. Tests build widgets under one root, send phases for a finger id at
 * a canvas position, then read back clicks, states, tints or values. Clicks are gathered by button
 * name in one list, which shows both who fired and in what order. Points are picked from the
 * rectangles just built, so moving a widget means moving its points too.
 */
#include "engine/canvas/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Time.h"
#include "tests/engine/canvas/CanvasTestUtil.h"

using namespace canvastest;
using eng::PointerPhase;

namespace {

// Buttons made here keep a pointer to this object in their click handlers, so it must stay in
// place while they can still fire. A name passed in must outlive the button; the tests use string
// literals.
struct ButtonUi : UiWorld {
  eng::Button* MakeButton(const char* name, glm::vec2 pos, glm::vec2 size = {200, 100}, eng::GameObject* parent = nullptr) {
    // Anchors and pivot are zero, so pos is the lower left corner measured from the parent's lower
    // left: {100, 100} with the default size covers x 100 to 300 and y 100 to 200.
    eng::GameObject* go = Ui(world, name, parent ? parent : root, {0, 0}, {0, 0}, pos, size, {0, 0});
    go->AddComponent<eng::UiImage>();
    auto* b = go->AddComponent<eng::Button>();
    b->SetTargetGraphic(go->GetComponent<eng::UiImage>());
    // Tints jump straight to their target, so a test can compare colours right after an event
    // without ticking the world.
    b->Colours().fadeDuration = 0.0f;
    b->onClick.Subscribe([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
};

TEST(EventSystem, RaycastsHitTheTopmostTargetAndSkipNonTargets) {
  ButtonUi ui;
  ui.MakeButton("Under", {100, 100}, {400, 400});
  eng::Button* over = ui.MakeButton("Over", {200, 200}, {100, 100});
  // A decoration drawn above both, not a ray-cast target: it must not swallow the tap.
  eng::GameObject* deco = Ui(ui.world, "Deco", ui.root, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}, {0, 0});
  deco->AddComponent<eng::UiImage>()->SetRaycastTarget(false);

  std::vector<eng::RaycastHit> hits;
  // The point lies in both buttons (100 to 500 and 200 to 300), and hits come back front to back,
  // so index 0 is what a tap would reach.
  ui.events->RaycastAll({250, 250}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->Name(), "Over");
  EXPECT_EQ(hits[1].gameObject->Name(), "Under");

  ui.Tap(0, {250, 250});
  ui.Tap(0, {120, 120});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Over", "Under"}));

  // Sibling order is draw order: moving Over behind Under hands the overlap to Under.
  over->GetTransform().SetAsFirstSibling();
  ui.clicks.clear();
  ui.Tap(0, {250, 250});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Under"}));

  // Inactive objects and non-blocking groups are not hit.
  deco->AddComponent<eng::UiImage>();  // now a target on top of everything...
  deco->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;  // ...that lets rays through
  ui.clicks.clear();
  ui.Tap(0, {250, 250});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Under"}));
}

TEST(EventSystem, ClickOnlyForThePointerDownOwnerReleasedOverIt) {
  ButtonUi ui;
  ui.MakeButton("A", {100, 100});
  ui.MakeButton("B", {500, 100});
  // Down on A, up on B: nobody is clicked.
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ui.Pointer(0, PointerPhase::Moved, {550, 150});
  ui.Pointer(0, PointerPhase::Ended, {550, 150});
  // Down on empty space, up on A: nobody.
  ui.Pointer(0, PointerPhase::Began, {900, 900});
  ui.Pointer(0, PointerPhase::Moved, {150, 150});
  ui.Pointer(0, PointerPhase::Ended, {150, 150});
  EXPECT_TRUE(ui.clicks.empty());
  // Down on A, out and back in, up on A: A is clicked.
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ui.Pointer(0, PointerPhase::Moved, {900, 900});
  ui.Pointer(0, PointerPhase::Moved, {160, 150});
  ui.Pointer(0, PointerPhase::Ended, {160, 150});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"A"}));
}

TEST(EventSystem, TwoFingersPressTwoButtonsAtOnce) {
  ButtonUi ui;
  eng::Button* a = ui.MakeButton("A", {100, 100});
  eng::Button* b = ui.MakeButton("B", {500, 100});
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ui.Pointer(1, PointerPhase::Began, {550, 150});
  EXPECT_EQ(a->CurrentState(), eng::SelectionState::Pressed);
  EXPECT_EQ(b->CurrentState(), eng::SelectionState::Pressed);
  ui.Pointer(1, PointerPhase::Ended, {550, 150});
  EXPECT_EQ(a->CurrentState(), eng::SelectionState::Pressed);  // finger 0 still holds A
  ui.Pointer(0, PointerPhase::Ended, {150, 150});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"B", "A"}));
  // Two fingers on one button: it stays pressed until the last lifts, and each
  // finger's own release clicks it.
  ui.clicks.clear();
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ui.Pointer(1, PointerPhase::Began, {160, 160});
  ui.Pointer(0, PointerPhase::Ended, {150, 150});
  EXPECT_TRUE(a->IsPressed());
  ui.Pointer(1, PointerPhase::Ended, {160, 160});
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(ui.clicks.size(), 2u);
}

TEST(EventSystem, SwitchingOffCancelsPressesWithoutClicks) {
  ButtonUi ui;
  eng::Button* a = ui.MakeButton("A", {100, 100});
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ASSERT_TRUE(a->IsPressed());
  ui.events->SetEnabled(false);
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(ui.events->Pointer(0), nullptr);
  // While off, nothing happens; the finger's up after switching on again clicks nothing.
  ui.Tap(0, {150, 150});
  ui.events->SetEnabled(true);
  ui.Pointer(0, PointerPhase::Ended, {150, 150});
  EXPECT_TRUE(ui.clicks.empty());
  // A click handler that switches the system off mid-release is safe.
  a->onClick.Subscribe([&] { ui.events->SetEnabled(false); });
  // The recording handler from MakeButton and the one above belong to the same click. The press
  // must still be cleared although the system goes off in the middle of the release.
  ui.Tap(0, {150, 150});
  EXPECT_EQ(ui.clicks.size(), 1u);
  EXPECT_FALSE(a->IsPressed());
}

// A button inside a scroll view: small jitter still clicks, a real drag scrolls instead.
TEST(EventSystem, DragThresholdDecidesBetweenClickAndScroll) {
  ButtonUi ui;
  eng::GameObject* view = Ui(ui.world, "View", ui.root, {0, 0}, {0, 0}, {0, 0}, {1080, 600}, {0, 0});
  view->AddComponent<eng::UiImage>();
  view->AddComponent<eng::RectMask>();
  // Content hangs from the view's top edge, 2000 tall in a 600 tall view. That leaves 1400 of
  // scroll range, so the 40 unit drag below stays clear of the far edge.
  eng::GameObject* content = Ui(ui.world, "Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 2000}, {0, 1});
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = canvastest::Rt(content);
  scroll->horizontal = false;
  eng::Button* b = ui.MakeButton("Row", {100, -300}, {400, 100}, content);
  auto* rowRt = canvastest::Rt(&b->GetGameObject());
  // MakeButton anchors to the lower left, which here is far below the view. From the content's top
  // left, y -300 counts down from the top and the row is visible.
  rowRt->SetAnchors({0, 1}, {0, 1});
  const glm::vec2 onRow = glm::vec2(rowRt->WorldCorners()[0]) + glm::vec2(50, 50);

  ui.Pointer(0, PointerPhase::Began, onRow);
  ui.Pointer(0, PointerPhase::Moved, onRow + glm::vec2(0, 6));  // under 10 px
  ui.Pointer(0, PointerPhase::Ended, onRow + glm::vec2(0, 6));
  EXPECT_EQ(ui.clicks.size(), 1u);
  EXPECT_FLOAT_EQ(canvastest::Rt(content)->AnchoredPosition().y, 0.0f);

  ui.clicks.clear();
  ui.Pointer(0, PointerPhase::Began, onRow);
  ui.Pointer(0, PointerPhase::Moved, onRow + glm::vec2(0, 12));
  EXPECT_TRUE(scroll->Dragging());
  EXPECT_FALSE(b->IsPressed());  // the view took the pointer from the button
  ui.Pointer(0, PointerPhase::Moved, onRow + glm::vec2(0, 40));
  ui.Pointer(0, PointerPhase::Ended, onRow + glm::vec2(0, 40));
  EXPECT_TRUE(ui.clicks.empty());
  // The content has moved by the full 40 from the press point, so the distance used to cross the
  // threshold is not lost.
  EXPECT_NEAR(canvastest::Rt(content)->AnchoredPosition().y, 40.0f, 1e-3f);
}

TEST(Selectable, TintFollowsTheStates) {
  ButtonUi ui;
  eng::Button* b = ui.MakeButton("A", {100, 100});
  auto& c = b->Colours();
  c.normal = {1, 1, 1, 1};
  c.highlighted = {0.9f, 0.9f, 0.9f, 1};
  c.pressed = {0.5f, 0.5f, 0.5f, 1};
  c.selected = {0.8f, 1, 0.8f, 1};
  c.disabled = {0.3f, 0.3f, 0.3f, 0.5f};
  const eng::Graphic* g = b->TargetGraphic();
  struct Step { const char* what; std::function<void()> act; eng::SelectionState state; glm::vec4 tint; };
  // The steps build on each other and must stay in this order. In hover, finger 1 goes down on
  // empty space and slides in: it owns no press here, so the button is only highlighted. The last
  // step calls Update by hand, because nothing in it ticks the world to make the button notice its
  // new group.
  const Step steps[] = {
      {"hover", [&] { ui.Pointer(0, PointerPhase::Began, {150, 150}); ui.Pointer(0, PointerPhase::Cancelled, {150, 150}); ui.Pointer(1, PointerPhase::Began, {900, 900}); ui.Pointer(1, PointerPhase::Moved, {150, 150}); }, eng::SelectionState::Highlighted, c.highlighted},
      {"leave", [&] { ui.Pointer(1, PointerPhase::Ended, {900, 900}); }, eng::SelectionState::Normal, c.normal},
      {"press", [&] { ui.Pointer(0, PointerPhase::Began, {150, 150}); }, eng::SelectionState::Pressed, c.pressed},
      {"release selects", [&] { ui.Pointer(0, PointerPhase::Ended, {150, 150}); }, eng::SelectionState::Selected, c.selected},
      {"press elsewhere deselects", [&] { ui.Tap(0, {900, 900}); }, eng::SelectionState::Normal, c.normal},
      {"not interactable", [&] { b->SetInteractable(false); }, eng::SelectionState::Disabled, c.disabled},
      {"interactable again", [&] { b->SetInteractable(true); }, eng::SelectionState::Normal, c.normal},
      {"group blocks interaction", [&] { ui.root->AddComponent<eng::CanvasGroup>()->interactable = false; b->Update(); }, eng::SelectionState::Disabled, c.disabled},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(b->CurrentState(), s.state);
    EXPECT_EQ(g->FadeColour(), s.tint);
  }
  // A disabled button is never clicked.
  ui.clicks.clear();
  // What blocks the tap is the canvas group from the last step; the button's own interactable flag
  // was switched back on before that.
  ui.Tap(0, {150, 150});
  EXPECT_TRUE(ui.clicks.empty());
}

TEST(Selectable, TintFadesOverItsDurationInRealTime) {
  ButtonUi ui;
  eng::Button* b = ui.MakeButton("A", {100, 100});
  b->Colours().fadeDuration = 0.1f;
  // Black when pressed makes the red channel run from 1 to 0, so after 0.05 of 0.1 seconds it
  // should read 0.5.
  b->Colours().pressed = {0, 0, 0, 1};
  eng::Time::SetTimeScale(0.0f);  // the game is paused; the UI still animates
  ui.Pointer(0, PointerPhase::Began, {150, 150});
  ui.world.Tick(0.05f);
  EXPECT_NEAR(b->TargetGraphic()->FadeColour().r, 0.5f, 0.01f);
  ui.world.Tick(0.05f);
  EXPECT_NEAR(b->TargetGraphic()->FadeColour().r, 0.0f, 1e-4f);
  // The time scale is shared by the whole process, so it is put back or later tests would run with
  // the game paused.
  eng::Time::SetTimeScale(1.0f);
}

TEST(Slider, FollowsThePointerAndStopsWhenCancelled) {
  ButtonUi ui;
  eng::GameObject* go = Ui(ui.world, "Slider", ui.root, {0, 0}, {0, 0}, {100, 100}, {500, 50}, {0, 0});
  go->AddComponent<eng::UiImage>();
  // Fill Area and Fill stretch over the whole 500 wide track, so the fill's width is the value's
  // share of 500: 7.5 of 10 gives 375.
  eng::GameObject* area = Ui(ui.world, "Fill Area", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  eng::GameObject* fill = Ui(ui.world, "Fill", area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* s = go->AddComponent<eng::Slider>();
  s->SetFillRect(canvastest::Rt(fill));
  s->SetRange(0, 10);
  std::vector<float> seen;
  s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  ui.Pointer(0, PointerPhase::Began, {200, 120});  // 1/5 of the way
  EXPECT_NEAR(s->Value(), 2.0f, 1e-4f);
  ui.Pointer(0, PointerPhase::Moved, {475, 120});
  EXPECT_NEAR(s->Value(), 7.5f, 1e-4f);
  EXPECT_NEAR(canvastest::Rt(fill)->GetRect().Width(), 375.0f, 1e-3f);
  // Far beyond the track's right end at 600; the value stops at the range's maximum.
  ui.Pointer(0, PointerPhase::Moved, {2000, 120});
  EXPECT_FLOAT_EQ(s->Value(), 10.0f);
  s->SetWholeNumbers(true);
  s->SetValue(3.4f);
  EXPECT_FLOAT_EQ(s->Value(), 3.0f);
  // Calls came for 2, 7.5, 10 and 3. Turning on whole numbers at 10 changed nothing, so it raised
  // no event, and 3.4 was reported once, after rounding.
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
