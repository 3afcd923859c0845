/*
 * Builds the interface pieces of the developer pages as object trees, without prefabs. Rect is the
 * base of them all: it makes the object and places it, and the other functions add graphics,
 * labels, buttons or scrolling to what it returns. Backdrop and MakeButton combine Rect and Text,
 * while MakeList wires a scroll view, its bar and a row pooler together. In MakeList the order of
 * the steps matters, because some components read their fields as they are enabled or wake.
 */
#include "devtools/pages/DebugPageKit.h"

#include "ui/controls/ScrollBar.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "ui/buttons/Button.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Shapes.h"
#include "ui/screenfit/FitInSafeRegion.h"
#include "ui/lists/ScrollFixedNodePooler.h"
#include "ui/lists/ScrollViewScroller.h"

namespace devtools::kit {

// Where the anchors span the parent, the size is a difference from the parent's size: anchors {0,
// 0} to {1, 1} with size {-16, 0} give a rectangle 16 units narrower than the parent and just as
// tall.
eng::RectTransform* Rect(eng::Transform& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pos, glm::vec2 size, glm::vec2 pivot) {
  eng::World& world = parent.GetGameObject().GetWorld();
  eng::GameObject* go = world.CreateGameObjectWith<eng::RectTransform>(name, &parent);
  // The object was created with a RectTransform as its transform, which is what makes this static
  // cast valid.
  auto* rt = static_cast<eng::RectTransform*>(&go->GetTransform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// The alignment comes as a plain int holding an eng::TextAnchor value and is cast back here, so
// callers must pass int(eng::TextAnchor::...).
eng::Label* Text(eng::RectTransform& rect, const std::string& text, float fontSize, int alignment) {
  auto* label = rect.GetGameObject().AddComponent<eng::Label>();
  label->SetRichText(false);
  label->SetFontSize(fontSize);
  label->SetAlignment(eng::TextAnchor(alignment));
  // Captions lie over the shape of their button; a label that took touches would keep them from
  // it.
  label->SetRaycastTarget(false);
  label->SetText(text);
  return label;
}

eng::RectTransform* Backdrop(eng::Transform& page, const std::string& title, eButton close) {
  eng::RectTransform* dim = Rect(page, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* shade = dim->GetGameObject().AddComponent<eng::UiImage>();
  shade->SetColour({0, 0, 0, 0.7f});
  shade->SetRaycastTarget(true);  // the game below takes no touch while a page is open
  // Half the panel is 510 x 920, so the Close button, 200 x 90 and centred at {380, 845}, ends 30
  // units inside the right and top edges. Change the panel's size and the button's position must
  // follow.
  eng::RectTransform* panel = Rect(page, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1020, 1840});
  auto* back = panel->GetGameObject().AddComponent<cRoundedRect>();
  panel->GetGameObject().AddComponent<cFitInSafeRegion>();
  back->SetColour(kPanelColour);
  back->m_fRadius = 36.0f;
  eng::Label* head = Text(*Rect(*panel, "Title", {0, 1}, {1, 1}, {0, -20}, {-60, 110}, {0.5f, 1.0f}), title, 64,
                          int(eng::TextAnchor::MiddleCenter));
  head->SetBold(true);
  head->SetColour({1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f});
  // The back key closes the page, as on every page of the game.
  MakeButton(*panel, "CloseButton", "Close", {380, 845}, {200, 90}, close)->SetRespondToBackButton(true);
  return panel;
}

// With the default NO_ID the button is told apart only by its returned pointer, and the caller
// subscribes to its click event.
cButton* MakeButton(eng::Transform& parent, const std::string& name, const std::string& caption, glm::vec2 pos,
                    glm::vec2 size, eButton id, glm::vec4 colour) {
  eng::RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* shape = rt->GetGameObject().AddComponent<cRoundedRect>();
  shape->SetColour(colour);
  shape->m_fRadius = 22.0f;
  auto* button = rt->GetGameObject().AddComponent<cButton>();
  button->m_Button = id;
  button->SetTargetGraphic(shape);
  // The caption stretches with the button and leaves 8 units free at each side.
  eng::Label* label = Text(*Rect(*rt, "Caption", {0, 0}, {1, 1}, {0, 0}, {-16, 0}), caption, 36,
                           int(eng::TextAnchor::MiddleCenter));
  label->SetBold(true);
  return button;
}

// The row template is passed by reference and only its address is kept, so it must stay alive as
// long as the pooler may use it.
sList MakeList(eng::Transform& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, cRepeatingElementBase& row) {
  eng::RectTransform* view = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* bg = view->GetGameObject().AddComponent<eng::UiImage>();
  bg->SetColour(kListColour);
  bg->SetRaycastTarget(true);  // drags anywhere in the view scroll it
  view->GetGameObject().AddComponent<eng::RectMask>();
  // Anchored and pivoted at the view's top edge with zero height, so any height given to it later
  // extends downwards.
  eng::RectTransform* content = Rect(*view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
  // A scroll bar at the right edge, over the rows: long lists (the console's 300
  // lines) are crossed with one drag of its handle.
  eng::RectTransform* track = Rect(*view, "ScrollBar", {1, 0}, {1, 1}, {-16, 0}, {28, -8});
  // The track is 28 wide and centred 16 units in from the right edge, so it covers the strip from
  // 30 to 2 units inside the view and stops 4 units short of its top and bottom.
  auto* trackImage = track->GetGameObject().AddComponent<eng::UiImage>();
  trackImage->SetColour(kScrollTrackColour);
  eng::RectTransform* handle = Rect(*track, "Handle", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* handleImage = handle->GetGameObject().AddComponent<eng::UiImage>();
  handleImage->SetColour(kScrollHandleColour);
  auto* bar = track->GetGameObject().AddComponent<cScrollBar>();
  bar->SetDirection(eng::SliderDirection::BottomToTop);
  bar->SetHandleRect(handle);
  bar->SetTargetGraphic(handleImage);
  auto* scroll = view->GetGameObject().AddComponent<eng::ScrollRect>();
  // The view listens to its bar from its enable on.
  scroll->SetEnabled(false);
  scroll->verticalScrollbar = bar;
  scroll->SetEnabled(true);
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = eng::MovementType::Clamped;
  sList out;
  out.scroller = view->GetGameObject().AddComponent<cScrollViewScroller>();
  out.scroller->m_ScrollRect = scroll;
  out.scroller->m_ScrollRectRectTrans = view;
  out.scroller->m_ScrollStyle = cScrollViewScroller::eScrollStyle::Vertical;
  row.GetGameObject().SetActive(false);
  // Fields first, then the pooler wakes (it reads them in Awake).
  eng::GameObject* poolGo =
      parent.GetGameObject().GetWorld().CreateGameObjectWith<eng::RectTransform>(name + "Pooler", &view->GetTransform());
  // Switching the object off first holds back the pooler's Awake, which would otherwise run with
  // no scroll view and no row template set.
  poolGo->SetActive(false);
  out.pooler = poolGo->AddComponent<cScrollFixedNodePooler>();
  out.pooler->m_ScrollView = out.scroller;
  out.pooler->m_NodePrefab = &row;
  out.pooler->m_iNodeMaxTotal = 0;
  // Tall rows (an exception's) make the pool grow by design; no warning for it.
  out.pooler->m_bLogCreateNew = false;
  poolGo->SetActive(true);
  return out;
}

}  // namespace devtools::kit
