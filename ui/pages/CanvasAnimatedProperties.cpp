// The canvas values that clips, tweens and tools may animate: page fades and
// slides ("CanvasGroup.alpha", "RectTransform.anchoredPosition"), tints and fills.
//
// Registered here rather than in the canvas room, which does not stand on the
// animation room.

#include "engine/anim/AnimatedProperty.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"

namespace {

using eng::AnimatedProperties;

[[maybe_unused]] const bool kGraphicAlpha = AnimatedProperties::Add<eng::Graphic, float>(
    "Graphic.alpha", [](const eng::Graphic& g) { return g.Colour().a; },
    [](eng::Graphic& g, float a) {
      glm::vec4 c = g.Colour();
      c.a = a;
      g.SetColour(c);
    });

[[maybe_unused]] const bool kGraphicColour = AnimatedProperties::Add<eng::Graphic, glm::vec4>(
    "Graphic.colour", [](const eng::Graphic& g) { return g.Colour(); },
    [](eng::Graphic& g, glm::vec4 c) { g.SetColour(c); });

[[maybe_unused]] const bool kImageFill = AnimatedProperties::Add<eng::UiImage, float>(
    "Image.fillAmount", [](const eng::UiImage& i) { return i.FillAmount(); },
    [](eng::UiImage& i, float f) { i.SetFillAmount(f); });

[[maybe_unused]] const bool kAnchoredPosition = AnimatedProperties::Add<eng::RectTransform, glm::vec2>(
    "RectTransform.anchoredPosition", [](const eng::RectTransform& r) { return r.AnchoredPosition(); },
    [](eng::RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); });

[[maybe_unused]] const bool kSizeDelta = AnimatedProperties::Add<eng::RectTransform, glm::vec2>(
    "RectTransform.sizeDelta", [](const eng::RectTransform& r) { return r.SizeDelta(); },
    [](eng::RectTransform& r, glm::vec2 s) { r.SetSizeDelta(s); });

[[maybe_unused]] const bool kGroupAlpha = AnimatedProperties::Add<eng::CanvasGroup, float>(
    "CanvasGroup.alpha", [](const eng::CanvasGroup& g) { return g.alpha; },
    [](eng::CanvasGroup& g, float a) { g.alpha = a; });

}  // namespace
