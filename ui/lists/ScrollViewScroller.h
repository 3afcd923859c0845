#pragma once
// cScrollViewScroller: reads and writes a scroll view's normalised position on one
// axis and animates scrolls to a value or to an element (eased, unscaled time, so
// it runs while the game is paused).

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng { class GameObject; }

class cScrollViewScroller : public eng::Component {
 public:
  enum class eScrollStyle : uint8_t { Horizontal = 0, Vertical = 1 };

  eng::Ref<eng::ScrollRect> m_ScrollRect;
  eng::Ref<eng::RectTransform> m_ScrollRectRectTrans;
  eScrollStyle m_ScrollStyle = eScrollStyle::Vertical;
  glm::vec2 m_AutoScrollDurationLimits{0.0f, 2.0f};  // [Unit: s] for a distance of 0 and of the whole range
  eng::AnimationCurve m_AutoScrollCurve = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

  bool m_bAutoScrolling = false;
  float m_fAutoScrollToValue = 0.0f, m_fAutoScrollFromValue = 0.0f;
  float m_fAutoScrollDuration = 0.0f, m_fAutoScrollTimer = 0.0f;
  eng::Ref<eng::RectTransform> m_DelayedScrollElement;
  float m_fDelayedScrollTimer = 0.0f;

  bool m_bHorizontalScrollStyle() const { return m_ScrollStyle != eScrollStyle::Vertical; }
  bool m_bVerticalScrollStyle() const { return m_ScrollStyle == eScrollStyle::Vertical; }
  eng::RectTransform* m_ViewportRectTrans() const;
  eng::RectTransform* m_ContentRectTrans() const;
  // 0 (x) or 1 (y): the axis the style scrolls.
  int Axis() const { return m_bVerticalScrollStyle() ? 1 : 0; }

  // Clamped to [0, 1]; 0 with no scroll view.
  float GetCurrentNormalizedScrollValue() const;
  void SetNormalizedScrollValue(float value);
  void ScrollToValue(float toValue);
  void ScrollToElement(eng::RectTransform* element);
  void ScrollToElement(eng::GameObject* element);
  void ScrollToElementDelayed(eng::RectTransform* element, float delay);
  void ScrollToElementDelayed(eng::GameObject* element, float delay);
  float CalculateTimeBetweenValues(float from, float to) const;
  // The span of content positions along the axis, measured from the content's
  // start, that lie within `buffer` of the viewport: [f - buffer, f + viewport +
  // buffer] with f = value x (content - viewport). False without a viewport or
  // content. [Unit: canvas units]
  bool NearViewport(float buffer, float& low, float& high) const;

  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_ScrollRect", m_ScrollRect);
    v("m_ScrollRectRectTrans", m_ScrollRectRectTrans);
    v("m_ScrollStyle", m_ScrollStyle);
    v("m_AutoScrollDurationLimits", m_AutoScrollDurationLimits);
  }

 private:
  eng::RectTransform* RectOf(eng::GameObject* go) const;
};

ENG_ENUM_NAMES(cScrollViewScroller::eScrollStyle, {{cScrollViewScroller::eScrollStyle::Horizontal, "Horizontal"},
                                                   {cScrollViewScroller::eScrollStyle::Vertical, "Vertical"}});
