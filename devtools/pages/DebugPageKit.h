#pragma once
// The pieces the developer pages are built from in code: a dimmed backdrop with a
// panel, labels, flat buttons with a caption, and a pooled list in a masked
// scroll view. Units are those of the UI canvas (1080 x 1920 reference).
//
//   eng::RectTransform* panel = kit::Backdrop(content, "CONSOLE", eButton::SHOW_DEBUG_CONSOLE);
//   cButton* clear = kit::MakeButton(*panel, "ClearButton", "Clear", {-300, 700}, {240, 90});
//   clear->OnClick().Subscribe([this] { ClearAll(); });

#include <string>

#include <glm/glm.hpp>

#include "ui/buttons/ButtonId.h"

namespace eng {
class Label;
class RectTransform;
class Transform;
}  // namespace eng
class cButton;
class cRepeatingElementBase;
class cScrollFixedNodePooler;
class cScrollViewScroller;

namespace devtools::kit {

inline constexpr glm::vec4 kPanelColour{0.08f, 0.11f, 0.2f, 1.0f};
inline constexpr glm::vec4 kButtonColour{0.22f, 0.42f, 0.78f, 1.0f};
inline constexpr glm::vec4 kListColour{0.04f, 0.06f, 0.12f, 1.0f};
inline constexpr glm::vec4 kScrollTrackColour{0.16f, 0.19f, 0.27f, 1.0f};
inline constexpr glm::vec4 kScrollHandleColour{0.55f, 0.75f, 1.0f, 1.0f};

// A rectangle under parent; pos and size are anchored position and size delta.
eng::RectTransform* Rect(eng::Transform& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));
// Fills the parent (the page object): a dim that takes every touch, the panel
// (1020 x 1840 at the centre), its title at the top and, at the top right, the
// "Close" button that sends `close`. Returns the panel.
eng::RectTransform* Backdrop(eng::Transform& page, const std::string& title, eButton close);
// A label filling `rect`, without rich text (log lines may hold '<').
eng::Label* Text(eng::RectTransform& rect, const std::string& text, float fontSize, int alignment);
// A button centred at pos (from the parent's centre) with its caption.
cButton* MakeButton(eng::Transform& parent, const std::string& name, const std::string& caption, glm::vec2 pos,
                    glm::vec2 size, eButton id = eButton::NO_ID, glm::vec4 colour = kButtonColour);

struct sList {
  cScrollViewScroller* scroller = nullptr;
  cScrollFixedNodePooler* pooler = nullptr;
};
// A vertical pooled list in a masked view centred at pos, with a scroll bar
// (cScrollBar, "ScrollBar") at its right edge; `row` is the row template
// (switched off; the pooler clones it). It starts with no rows.
sList MakeList(eng::Transform& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, cRepeatingElementBase& row);

}  // namespace devtools::kit
