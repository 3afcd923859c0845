#pragma once
// Layout groups: place their direct children in a row or a column.
//
// The canvas runs every enabled group top-down in Refresh(), before drawing and
// before ray casts, so a group's children are in place whenever anyone looks.
// Children are positioned from the group's top-left corner; their anchors and
// pivot are left alone (a child's anchors should be a point: (0, 1) is the usual).
// Inactive children and children whose LayoutElement has ignoreLayout are skipped.
//
// Child sizes: with childControlWidth (Height) the group sets the size: the
// child's preferred size (an ILayoutElement such as a Label, or a LayoutElement),
// grown to share the free space when childForceExpand is also set; without it the
// child keeps its size, and childForceExpand only spreads the positions.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class RectTransform;

// Anything that can tell its preferred size. [Unit: canvas units]
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual glm::vec2 PreferredSize() const = 0;
};

// Explicit preferred size for a child of a layout group. A negative value on an
// axis means "not given" (the child's current size is used).
class LayoutElement : public Component, public ILayoutElement {
 public:
  glm::vec2 preferredSize{-1.0f};
  bool ignoreLayout = false;
  glm::vec2 PreferredSize() const override;
  template <class V> void Describe(V& v) {
    v("preferredSize", preferredSize);
    v("ignoreLayout", ignoreLayout);
  }
};

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
// x: 0 left, 0.5 centre, 1 right; y: 0 top, 0.5 middle, 1 bottom.
glm::vec2 AnchorFraction(TextAnchor a);

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  // left, right, top, bottom [Unit: canvas units]
  float spacing = 0.0f;     // [Unit: canvas units]
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  // Places the children now.
  void ApplyLayout();
  // The size the children need along both axes, padding included.
  glm::vec2 PreferredSize() const;

  template <class V> void Describe(V& v) {
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("reverseArrangement", reverseArrangement);
  }

 protected:
  explicit LayoutGroup(int axis) : m_axis(axis) {}

 private:
  int m_axis;  // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};
class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace eng

ENG_ENUM_NAMES(eng::TextAnchor, {{eng::TextAnchor::UpperLeft, "UpperLeft"}, {eng::TextAnchor::UpperCenter, "UpperCenter"},
                                 {eng::TextAnchor::UpperRight, "UpperRight"}, {eng::TextAnchor::MiddleLeft, "MiddleLeft"},
                                 {eng::TextAnchor::MiddleCenter, "MiddleCenter"}, {eng::TextAnchor::MiddleRight, "MiddleRight"},
                                 {eng::TextAnchor::LowerLeft, "LowerLeft"}, {eng::TextAnchor::LowerCenter, "LowerCenter"},
                                 {eng::TextAnchor::LowerRight, "LowerRight"}});
