#pragma once
// ciPhoneXScaler: shrinks its content on screens taller than 16:9 or with a top
// border (a notch or a top banner): to (0.83, 0.83) unless m_iPhoneScale gives
// another scale. Applied when enabled; otherwise the scale is left alone.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class ciPhoneXScaler : public eng::Component {
 public:
  glm::vec2 m_iPhoneScale{0.0f};  // (0, 0): the default 0.83

  // Whether a screen of this size (with this top border) gets the scale.
  static bool Applies(glm::ivec2 screen, float uiBorderTop);

  void OnEnable() override;

  template <class V> void Describe(V& v) { v("m_iPhoneScale", m_iPhoneScale); }
};
