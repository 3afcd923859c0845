#pragma once
// cGetUIReferenceRes: on the "UI" object, publishes the canvas scaler's
// reference resolution to code that has no reference to the canvas.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng { class CanvasScaler; }

class cGetUIReferenceRes : public eng::Component {
 public:
  static inline eng::Ref<eng::CanvasScaler> m_CanvasScaler;
  // False (refScale untouched) while no scaler is published.
  static bool GetReferenceResolution(glm::vec2& refScale);
  void Start() override;
};
