#pragma once
// cFitInSafeRegion: keeps a tall panel wholly inside the part of its parent
// that the UI borders (a display cut-out, a banner) leave free. Every frame it
// centres the panel in that part and, where the panel does not fit, scales it
// down uniformly (never up), so a panel laid out for a plain 9:16 screen stays
// usable on a phone with a notch or a shorter window.
//
// m_vExtent widens what must fit beyond the panel's own rectangle (canvas units
// below, above): a button that hangs under the panel, for one.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class cFitInSafeRegion : public eng::Component {
 public:
  glm::vec2 m_vExtent{0.0f};  // [Unit: canvas units] x below, y above the rectangle
  float m_fMargin = 16.0f;    // [Unit: canvas units] kept free at each edge

  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("m_vExtent", m_vExtent);
    v("m_fMargin", m_fMargin);
  }

 private:
  bool m_baseTaken = false;
  glm::vec2 m_basePosition{0.0f};
};
