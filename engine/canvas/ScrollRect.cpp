/*
 * Moves a content rectangle inside a view by drag, leftover speed, edge spring or scrollbar. The
 * drag handlers place the content directly; LateUpdate runs the spring and glide, measures drag
 * speed, then reports changes to scrollbars and listeners. Both work on cached bounds in the
 * view's local space, which UpdateBounds has to refresh before offsets or normalised positions are
 * read from them. Scrollbar changes arrive through SetNormalizedPosition, and the bars are written
 * back without notification, so the two do not drive each other in a loop.
 */
#include "engine/canvas/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

// Advances the value by one step and updates velocity, which the caller keeps between calls. From
// 0 to 10 at rest, with smoothTime 0.1 and dt 0.02, decay is about 0.67, the result about 0.62 and
// the new velocity about 54.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays below 1 for positive x, so a long frame still damps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (out > target)) {  // overshot
    out = target;
    velocity = 0.0f;
  }
  return out;
}

namespace {
// How far a drag past the edge shows: less and less as it is pulled further.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Approaches viewSize as a limit: 100 past the edge of a 100-unit view shows about 35.
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return ComponentCast<RectTransform>(&GetTransform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!view || !c) return;
  const Rect vr = view->GetRect();
  m_viewBounds = {vr.min, vr.Max()};
  // Starts inside out so that the first corner replaces both ends.
  Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const glm::vec3& w : c->WorldCorners()) {
    const glm::vec2 p(view->InverseTransformPoint(w));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot, so it
  // rests where its pivot says instead of drifting to an edge.
  const glm::vec2 excess = m_viewBounds.Size() - b.Size();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0.0f) {
      // Pads on the side away from the pivot. View 0..100 and content 0..40 with pivot 0 give
      // excess 60, centre 50 and bounds 0..100, so no gap is seen; with pivot 1 the bounds become
      // -60..40.
      const float centre = (b.min[a] + b.max[a]) * 0.5f - excess[a] * (c->Pivot()[a] - 0.5f);
      b.min[a] = centre - m_viewBounds.Size()[a] * 0.5f;
      b.max[a] = centre + m_viewBounds.Size()[a] * 0.5f;
    }
  m_contentBounds = b;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float mn = m_contentBounds.min[a] + delta[a], mx = m_contentBounds.max[a] + delta[a];
    const float maxOffset = m_viewBounds.max[a] - mx;
    const float minOffset = m_viewBounds.min[a] - mn;
    // Vertical lists keep their top edge; horizontal ones their left edge.
    if (a == 0) {
      if (minOffset < -0.001f) offset[a] = minOffset;
      else if (maxOffset > 0.001f) offset[a] = maxOffset;
    } else {
      if (maxOffset > 0.001f) offset[a] = maxOffset;
      else if (minOffset < -0.001f) offset[a] = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 cur = c->AnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    // Keeps the cached bounds in step with the move, since LateUpdate compares and reports them
    // straight afterwards.
    UpdateBounds();
  }
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  glm::vec2 n(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float room = m_contentBounds.Size()[a] - m_viewBounds.Size()[a];
    if (room <= 0.0f) n[a] = m_viewBounds.min[a] > m_contentBounds.min[a] ? 1.0f : 0.0f;
    else n[a] = (m_viewBounds.min[a] - m_contentBounds.min[a]) / room;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetNormalizedPosition(0, p.x);
  SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  const float room = m_contentBounds.Size()[axis] - m_viewBounds.Size()[axis];
  // Inverts NormalizedPosition: with view min 0 and room 200, a value of 0.25 wants the content's
  // low edge at -50.
  const float wantedMin = m_viewBounds.min[axis] - value * room;
  const float delta = wantedMin - m_contentBounds.min[axis];
  glm::vec2 p = c->AnchoredPosition();
  p[axis] += delta;
  if (std::abs(delta) > 0.01f) {
    c->SetAnchoredPosition(p);
    m_velocity[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = View();
  if (!view || !content || !IsActiveAndEnabled()) return;
  UpdateBounds();
  // From where the finger went down, so the content stays under the finger (the
  // drag threshold is not lost).
  if (!ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.PressCamera(), m_pointerStart)) return;
  // OnDrag measures from this start pair instead of adding up moves, so edge corrections do not
  // accumulate from event to event.
  m_contentStart = content->AnchoredPosition();
  m_dragging = true;
  m_dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = View();
  if (!m_dragging || e.pointerId != m_dragPointer || !view || !content) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*view, e.position, e.PressCamera(), local)) return;
  UpdateBounds();
  glm::vec2 pos = m_contentStart + (local - m_pointerStart);
  const glm::vec2 offset = CalculateOffset(pos - content->AnchoredPosition());
  pos += offset;
  // Here pos sits at the edge, and Elastic lets part of the pull back out: an offset of -100 in a
  // 100-unit view ends about 35 past it.
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], m_viewBounds.Size()[a]);
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.pointerId == m_dragPointer) {
    m_dragging = false;
    m_dragPointer = -1;
  }
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::UnscaledDeltaTime();
  glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (!m_dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
    glm::vec2 pos = c->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = m_velocity[a];
        // The glide's speed feeds the spring, so a fling can run past the edge before it returns.
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        m_velocity[a] = speed;
      } else if (inertia) {
        // Raising to dt makes the slowdown independent of frame rate: at 0.135, a 1/60 s frame
        // keeps about 0.967.
        m_velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(m_velocity[a]) < 1.0f) m_velocity[a] = 0.0f;
        pos[a] += m_velocity[a] * dt;
      } else {
        m_velocity[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The glide may have carried pos over an edge, so the correction is worked out again for the
      // new place.
      offset = CalculateOffset(pos - c->AnchoredPosition());
      pos += offset;
    }
    SetContentPosition(pos);
  }
  if (m_dragging && inertia && dt > 0.0f) {
    // Has to run before m_prevPosition is overwritten below. A finger held still gives zero here,
    // so the speed fades before release.
    const glm::vec2 v = (c->AnchoredPosition() - m_prevPosition) / dt;
    m_velocity = glm::mix(m_velocity, v, std::min(1.0f, dt * 10.0f));
  }
  if (m_viewBounds != m_prevView || m_contentBounds != m_prevContent || c->AnchoredPosition() != m_prevPosition) {
    UpdateScrollbars();
    onValueChanged.Raise(NormalizedPosition());
    m_prevView = m_viewBounds;
    m_prevContent = m_contentBounds;
    m_prevPosition = c->AnchoredPosition();
  }
}

void ScrollRect::UpdateScrollbars() {
  const Ref<Scrollbar>* bars[2] = {&horizontalScrollbar, &verticalScrollbar};
  const glm::vec2 n = NormalizedPosition();
  for (int a = 0; a < 2; ++a) {
    Scrollbar* s = bars[a]->Get();
    if (!s) continue;
    const float cs = m_contentBounds.Size()[a];
    // A view of 100 over content of 400 gives a handle a quarter of the track long.
    s->SetSize(cs > 0.0f ? std::clamp(m_viewBounds.Size()[a] / cs, 0.0f, 1.0f) : 1.0f);
    s->SetValueWithoutNotify(n[a]);
  }
}

void ScrollRect::OnEnable() {
  // The callbacks capture this, so OnDisable has to remove them; a token of 0 stands for no
  // subscription.
  if (Scrollbar* h = horizontalScrollbar.Get()) m_hToken = h->onValueChanged.Subscribe([this](float v) { SetNormalizedPosition(0, v); });
  if (Scrollbar* v = verticalScrollbar.Get()) m_vToken = v->onValueChanged.Subscribe([this](float x) { SetNormalizedPosition(1, x); });
  UpdateBounds();
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar.Get(); h && m_hToken) h->onValueChanged.Unsubscribe(m_hToken);
  if (Scrollbar* v = verticalScrollbar.Get(); v && m_vToken) v->onValueChanged.Unsubscribe(m_vToken);
  m_hToken = m_vToken = 0;
  m_dragging = false;
  m_velocity = glm::vec2(0.0f);
}

ENG_COMPONENT(ScrollRect);

}  // namespace eng
