/*
 * Converts between a scroll view's normalised position and places in its content, and eases the
 * view from one value to another. A scroll request stores where the view is, where it should end
 * and how long that takes; Update then counts the time down and writes an eased value each frame.
 * A delayed request waits on a timer of its own and then goes through ScrollToElement like a
 * direct one. There is one set of scroll fields, so a newly started scroll replaces the one in
 * progress.
 */
#include "ui/lists/ScrollViewScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENG_COMPONENT(cScrollViewScroller);

// With no viewport set, the scroll view's own rect serves as the window.
eng::RectTransform* cScrollViewScroller::m_ViewportRectTrans() const {
  eng::ScrollRect* s = m_ScrollRect.Get();
  if (!s) return nullptr;
  if (eng::RectTransform* v = s->viewport.Get()) return v;
  return s->GetGameObject().GetComponent<eng::RectTransform>();
}

eng::RectTransform* cScrollViewScroller::m_ContentRectTrans() const {
  eng::ScrollRect* s = m_ScrollRect.Get();
  return s ? s->content.Get() : nullptr;
}

// The finite test has to come first: clamp's comparisons are false for NaN, so it would let one
// through.
float cScrollViewScroller::GetCurrentNormalizedScrollValue() const {
  eng::ScrollRect* s = m_ScrollRect.Get();
  if (!s) return 0.0f;
  const float v = s->NormalizedPosition()[Axis()];
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void cScrollViewScroller::SetNormalizedScrollValue(float value) {
  eng::ScrollRect* s = m_ScrollRect.Get();
  if (!s) return;
  if (!std::isfinite(value)) value = 0.0f;
  // Both axes are written, so the axis that the style does not scroll is put back to 0 on every
  // call.
  s->SetNormalizedPosition(0, m_ScrollStyle == eScrollStyle::Horizontal ? value : 0.0f);
  s->SetNormalizedPosition(1, m_ScrollStyle == eScrollStyle::Vertical ? value : 0.0f);
}

// With limits of 0 and 2 s, going from 0.25 to 0.75 takes 1 s. The distance is capped at 1, so a
// target outside the range takes no longer than a full sweep.
float cScrollViewScroller::CalculateTimeBetweenValues(float from, float to) const {
  const float distance = std::min(std::abs(to - from), 1.0f);
  return m_AutoScrollDurationLimits.x + distance * (m_AutoScrollDurationLimits.y - m_AutoScrollDurationLimits.x);
}

void cScrollViewScroller::ScrollToValue(float toValue) {
  const float from = GetCurrentNormalizedScrollValue();
  const float duration = CalculateTimeBetweenValues(from, toValue);
  // Negated so that a NaN target, which gives a NaN duration, is turned away along with a zero
  // one.
  if (!(duration > 0.0f)) return;
  m_fAutoScrollToValue = toValue;
  m_fAutoScrollFromValue = from;
  m_fAutoScrollDuration = m_fAutoScrollTimer = duration;
  m_bAutoScrolling = true;
}

bool cScrollViewScroller::NearViewport(float buffer, float& low, float& high) const {
  eng::RectTransform* viewport = m_ViewportRectTrans();
  eng::RectTransform* content = m_ContentRectTrans();
  if (!viewport || !content) return false;
  const float V = viewport->GetRect().size[Axis()];
  const float L = content->GetRect().size[Axis()];
  // Content 2000 long in a viewport of 800, at value 0.5, gives f = 600; a buffer of 50 makes the
  // span 550 to 1450.
  const float f = GetCurrentNormalizedScrollValue() * (L - V);
  low = f - buffer;
  high = buffer + V + f;
  return true;
}

void cScrollViewScroller::ScrollToElement(eng::RectTransform* element) {
  eng::RectTransform* content = m_ContentRectTrans();
  eng::RectTransform* viewport = m_ViewportRectTrans();
  if (!element || !content || !viewport) return;
  const int axis = Axis();
  const eng::Rect c = content->GetRect();
  const float half = viewport->GetRect().size[axis] * 0.5f;
  // lo and hi bound where the viewport's centre can lie in content space. For content from 0 to
  // 2000 and a viewport of 800 they are 400 and 1600: an element at 1000 gives 0.5, and one at 200
  // is clamped to 400 and gives 0.
  const float lo = c.min[axis] + half;
  const float hi = c.Max()[axis] - half;
  // Content no larger than the viewport: there is nothing to scroll, and the
  // view rests at its start.
  float target = 0.0f;
  if (hi > lo) {
    const float q = std::clamp(content->InverseTransformPoint(element->Position())[axis], lo, hi);
    target = std::clamp((q - lo) / (hi - lo), 0.0f, 1.0f);
  }
  const float from = GetCurrentNormalizedScrollValue();
  m_fAutoScrollToValue = target;
  m_fAutoScrollFromValue = from;
  m_fAutoScrollDuration = m_fAutoScrollTimer = CalculateTimeBetweenValues(from, target);
  if (m_fAutoScrollDuration > 0.0f) {
    m_bAutoScrolling = true;
  } else {
    // A scroll still running must stop here, or the next Update would pull the view away from the
    // value written below.
    m_bAutoScrolling = false;
    SetNormalizedScrollValue(target);
  }
}

eng::RectTransform* cScrollViewScroller::RectOf(eng::GameObject* go) const {
  if (!go) return nullptr;
  auto* rect = go->GetComponent<eng::RectTransform>();
  if (!rect)
    eng::Log::Error("[Auto Scroll] There was no RectTransform component found on game object '" + go->Name() + "'!");
  return rect;
}

void cScrollViewScroller::ScrollToElement(eng::GameObject* element) {
  if (eng::RectTransform* r = RectOf(element)) ScrollToElement(r);
}

void cScrollViewScroller::ScrollToElementDelayed(eng::RectTransform* element, float delay) {
  if (!element) return;
  m_DelayedScrollElement = element;
  // NaN or infinity would never count down to 0, so either becomes no delay, and the scroll starts
  // at the next Update.
  m_fDelayedScrollTimer = std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f;
}

void cScrollViewScroller::ScrollToElementDelayed(eng::GameObject* element, float delay) {
  if (eng::RectTransform* r = RectOf(element)) ScrollToElementDelayed(r, delay);
}

void cScrollViewScroller::Update() {
  const float dt = eng::Time::UnscaledDeltaTime();
  if (eng::RectTransform* pending = m_DelayedScrollElement.Get()) {
    m_fDelayedScrollTimer -= dt;
    if (m_fDelayedScrollTimer <= 0.0f) {
      // Cleared before the scroll starts, so a request fires once. The new scroll takes its first
      // step further down in this same call.
      m_DelayedScrollElement = nullptr;
      m_fDelayedScrollTimer = 0.0f;
      ScrollToElement(pending);
    }
  }
  if (!m_bAutoScrolling) return;
  const float t = std::max(m_fAutoScrollTimer - dt, 0.0f);
  m_fAutoScrollTimer = t;
  if (t <= 0.0f) m_bAutoScrolling = false;
  // k is the share of time gone: 0.5 s left of 2 s gives 0.75. On the last step t is 0 and k is 1,
  // so the final value is still written although the flag is already off.
  const float k = m_fAutoScrollDuration > 0.0f ? 1.0f - t / m_fAutoScrollDuration : 1.0f;
  const float e = std::clamp(m_AutoScrollCurve.Evaluate(k), 0.0f, 1.0f);
  SetNormalizedScrollValue(m_fAutoScrollFromValue + (m_fAutoScrollToValue - m_fAutoScrollFromValue) * e);
}
