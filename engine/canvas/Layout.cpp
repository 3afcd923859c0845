/*
 * Arranges the children of a group in a row or column by writing their sizes and anchored
 * positions. Collect gathers the children that take part, with their preferred sizes; ApplyLayout
 * then shares out the free space and converts each slot into RectTransform values. The same code
 * serves both directions by indexing vectors with a main and a cross axis. Those writes re-place
 * everything below each child, so unchanged positions are not written again.
 */
#include "engine/canvas/Layout.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace eng {

glm::vec2 AnchorFraction(TextAnchor a) {
  // Relies on the enum running in rows of three: MiddleRight is 5, so 5 % 3 = 2 gives x = 1 and 5
  // / 3 = 1 gives y = 0.5.
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Each axis falls back on its own: (-1, 30) on an 80 by 20 rectangle gives (80, 30). With no
// rectangle, a negative axis becomes 0.
glm::vec2 LayoutElement::PreferredSize() const {
  glm::vec2 s = preferredSize;
  if (const auto* rt = ComponentCast<RectTransform>(&GetTransform())) {
    const glm::vec2 cur = rt->GetRect().size;
    for (int a = 0; a < 2; ++a)
      if (s[a] < 0.0f) s[a] = cur[a];
  }
  return glm::max(s, glm::vec2(0.0f));
}

namespace {

struct Child {
  RectTransform* rt;
  glm::vec2 preferred;
};

// An enabled LayoutElement wins over other sources such as a Label on the same object, then the
// first live, enabled ILayoutElement counts, then the current size. LayoutGroup is not an
// ILayoutElement, so a nested group does not report its own preferred size here.
glm::vec2 PreferredOf(RectTransform& rt) {
  const GameObject& go = rt.GetGameObject();
  if (const auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled()) return le->PreferredSize();
  for (const auto& c : go.Components())
    if (const auto* e = ComponentCast<ILayoutElement>(c.get()); e && c->Alive() && c->Enabled()) return e->PreferredSize();
  return rt.GetRect().size;
}

void Collect(const Transform& parent, bool reverse, std::vector<Child>& out) {
  for (Transform* t : parent.Children()) {
    auto* rt = ComponentCast<RectTransform>(t);
    if (!rt || !t->GetGameObject().ActiveInHierarchy()) continue;
    // A disabled LayoutElement does not exclude its child, whatever ignoreLayout says.
    if (const auto* le = t->GetGameObject().GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) continue;
    out.push_back({rt, PreferredOf(*rt)});
  }
  if (reverse) std::reverse(out.begin(), out.end());
}

}  // namespace

// Adds up sizes along the main axis and takes the largest across it. A row of 30 and 50 with
// spacing 10 and side padding 5 + 5 is 100 wide.
glm::vec2 LayoutGroup::PreferredSize() const {
  std::vector<Child> kids;
  Collect(GetTransform(), false, kids);
  const int main = m_axis, cross = 1 - m_axis;
  glm::vec2 s(0.0f);
  for (const Child& c : kids) {
    s[main] += c.preferred[main];
    s[cross] = std::max(s[cross], c.preferred[cross]);
  }
  // The empty test keeps the unsigned size() - 1 from wrapping; an empty group is just its
  // padding.
  if (!kids.empty()) s[main] += spacing * static_cast<float>(kids.size() - 1);
  return s + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void LayoutGroup::ApplyLayout() {
  auto* self = ComponentCast<RectTransform>(&GetTransform());
  if (!self) return;
  std::vector<Child> kids;
  Collect(*self, reverseArrangement, kids);
  // Everything below needs at least one child, for n - 1 and for the division by n.
  if (kids.empty()) return;
  const Rect r = self->GetRect();
  const glm::vec2 inner = r.size - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  const int main = m_axis, cross = 1 - m_axis;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const glm::vec2 align = AnchorFraction(childAlignment);  // y: 0 top

  const size_t n = kids.size();
  std::vector<glm::vec2> sizes(n);
  float total = spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 cur = kids[i].rt->GetRect().size;
    sizes[i][main] = control[main] ? kids[i].preferred[main] : cur[main];
    sizes[i][cross] = control[cross] ? (expand[cross] ? inner[cross] : kids[i].preferred[cross]) : cur[cross];
    total += sizes[i][main];
  }
  const float free = inner[main] - total;
  float slotExtra = 0.0f, start = 0.0f;
  // Free space of 100 for two controlled children of 40 and 60 makes them 90 and 110; uncontrolled
  // ones keep their size in slots 50 wider.
  if (free > 0.0f && expand[main]) {
    if (control[main])
      for (auto& s : sizes) s[main] += free / static_cast<float>(n);
    else
      slotExtra = free / static_cast<float>(n);  // children keep their size inside wider slots
  } else {
    // free is negative when the children overflow, so centred children stick out equally on both
    // sides.
    start = free * align[main];
  }

  float along = start;
  for (size_t i = 0; i < n; ++i) {
    RectTransform* rt = kids[i].rt;
    const glm::vec2 size = sizes[i];
    if (control[0]) rt->SetSizeWithCurrentAnchors(0, size.x);
    if (control[1]) rt->SetSizeWithCurrentAnchors(1, size.y);
    const float inSlot = slotExtra * align[main];
    // Offsets from the group's top-left inner corner, x right and y down.
    glm::vec2 offset{0.0f};
    offset[main] = along + inSlot;
    offset[cross] = (inner[cross] - size[cross]) * align[cross];
    along += size[main] + slotExtra + spacing;
    // Flips y from down to up: with the top at 100, top padding 10, offset 20 and height 30, the
    // lower edge is at 40.
    const glm::vec2 minCorner{r.min.x + padding.x + offset.x, r.Max().y - padding.z - offset.y - size.y};
    const glm::vec2 pivotPos = minCorner + rt->Pivot() * size;
    // The point RectTransform measures anchoredPosition from; subtracting it solves that placement
    // for the wanted pivot position.
    const glm::vec2 anchorRef = r.min + r.size * glm::mix(rt->AnchorMin(), rt->AnchorMax(), rt->Pivot());
    const glm::vec2 anchored = pivotPos - anchorRef;
    if (rt->AnchoredPosition() != anchored) rt->SetAnchoredPosition(anchored);
  }
}

ENG_COMPONENT(LayoutElement);
ENG_COMPONENT(HorizontalLayoutGroup);
ENG_COMPONENT(VerticalLayoutGroup);

}  // namespace eng
