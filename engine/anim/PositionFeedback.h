#pragma once
// PositionFeedback: moves an object from one position to another over the
// feedback's duration, along an ease.
//
//   Relative: positions are offsets from where the object rested when the feedback
//             was initialised, in its parent's space (a scatter around a start).
//   Absolute: positions are world positions; with fromCurrent the move starts where
//             the object is when it plays (a flight to a target set just before).
//
// JSON: {"type": "PositionFeedback", "label": "FlyToBar", "timing": {"duration": 0.5,
//        "timeScale": "Unscaled"}, "space": "Absolute", "fromCurrent": true,
//        "initialPosition": [0, 0, 0], "destinationPosition": [0, 0, 0], "ease": "InQuad"}

#include <glm/glm.hpp>

#include "engine/anim/Feedback.h"
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"

namespace eng {

enum class PositionFeedbackSpace { Relative = 0, Absolute = 1 };

}  // namespace eng

ENG_ENUM_NAMES(eng::PositionFeedbackSpace, {{eng::PositionFeedbackSpace::Relative, "Relative"},
                                            {eng::PositionFeedbackSpace::Absolute, "Absolute"}});

namespace eng {

class PositionFeedback : public Feedback {
 public:
  PositionFeedbackSpace space = PositionFeedbackSpace::Relative;
  bool fromCurrent = false;
  glm::vec3 initialPosition{0.0f};
  glm::vec3 destinationPosition{0.0f};
  Ease ease = Ease::OutQuad;
  Ref<GameObject> target;  // the object moved; this object when unset

  template <class V> void Describe(V& v) {
    Feedback::Describe(v);
    v("space", space);
    v("fromCurrent", fromCurrent);
    v("initialPosition", initialPosition);
    v("destinationPosition", destinationPosition);
    v("ease", ease);
    v("target", target);
  }

 protected:
  void Initialisation() override;
  void Play(const glm::vec3& position, float intensity) override;
  void Stop() override;

 private:
  Routine Move(glm::vec3 from, glm::vec3 to);
  Transform* Moved() const;

  glm::vec3 m_rest{0.0f};
  RoutineHandle m_move;
};

}  // namespace eng
