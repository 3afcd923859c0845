#pragma once
// ScrollRect: a scroll view. Dragging moves `content` inside `viewport` (which
// should carry a RectMask to clip it); on release the content keeps its speed and
// slows down (inertia), and content pulled past an edge springs back (Elastic),
// stops at the edge (Clamped) or stays (Unrestricted). Motion runs in unscaled time.
//
// Normalised position: (0, 0) shows the content's bottom-left, (1, 1) its top-right.

#include <glm/glm.hpp>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;        // spring-back time [Unit: s]
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second [Limit: 0..1]
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<glm::vec2> onValueChanged;  // normalised position

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  void SetNormalizedPosition(int axis, float value);
  // [Unit: canvas units per second]
  glm::vec2 Velocity() const { return m_velocity; }
  void SetVelocity(glm::vec2 v) { m_velocity = v; }
  void StopMovement() { m_velocity = glm::vec2(0.0f); }
  bool Dragging() const { return m_dragging; }

  void OnInitializePotentialDrag(PointerEventData& e) override { m_velocity = glm::vec2(0.0f); (void)e; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("horizontalScrollbar", horizontalScrollbar);
    v("verticalScrollbar", verticalScrollbar);
  }

 private:
  struct Bounds { glm::vec2 min{0.0f}, max{0.0f}; glm::vec2 Size() const { return max - min; } bool operator==(const Bounds&) const = default; };
  RectTransform* View() const;
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);
  void UpdateScrollbars();

  Bounds m_viewBounds, m_contentBounds, m_prevView, m_prevContent;
  glm::vec2 m_velocity{0.0f};
  glm::vec2 m_prevPosition{0.0f};
  glm::vec2 m_pointerStart{0.0f};
  glm::vec2 m_contentStart{0.0f};
  bool m_dragging = false;
  int m_dragPointer = -1;
  EventToken m_hToken = 0, m_vToken = 0;
};

// Spring smoothing towards a target (critically damped), as used for the spring-back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace eng

ENG_ENUM_NAMES(eng::MovementType, {{eng::MovementType::Unrestricted, "Unrestricted"},
                                   {eng::MovementType::Elastic, "Elastic"},
                                   {eng::MovementType::Clamped, "Clamped"}});
