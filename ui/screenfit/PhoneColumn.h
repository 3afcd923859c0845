#pragma once
// The interface keeps a phone's shape in any window. Pages are laid out for a
// portrait phone (1080 x 1920 canvas units); a window wider than 9:16 (a tablet,
// a landscape desktop window) would stretch them out of shape or crop them.
// Instead the pages sit in a centred column of at most m_fMaxAspect (width /
// height) and the world fills the whole window around it. Narrower windows
// (9:19.5 phones) use their full width, as before.
//
// cPhoneColumnScaler (on the "UI" canvas, in place of the plain scaler) scales
// the canvas for the column's width, so one canvas unit is as many pixels in
// the column as on a phone. FitPageToColumn (run by the UI manager every frame)
// narrows a page's content to the column; a direct child of the content that
// stretches over the whole content (a dim, a backdrop, the joystick's touch
// area) still covers the whole window.

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/core/Reflection.h"

namespace eng { class RectTransform; }

class cPhoneColumnScaler : public eng::CanvasScaler {
 public:
  static constexpr float kPhoneAspect = 9.0f / 16.0f;
  // [Limit: > 0] widest width / height of the column
  float m_fMaxAspect = kPhoneAspect;

  // The column's width for a screen (or canvas) of this size, in its units.
  static float ColumnWidth(glm::vec2 size, float maxAspect);
  float ComputeScaleFactor(glm::vec2 screenSize) const override;

  template <class V> void Describe(V& v) {
    eng::CanvasScaler::Describe(v);
    v("m_fMaxAspect", m_fMaxAspect);
  }
};

// Remembers which children of a page's content cover the whole window, as
// their template laid them out (read the first time each is seen, since pages
// built in code add children when they first wake).
class cPhoneColumnFitter {
 public:
  // Lays `content` (a page's content, a child of the canvas root `holder`) out in
  // the column; maxAspect <= 0 gives the whole width.
  void Fit(const eng::RectTransform& holder, eng::RectTransform& content, float maxAspect);

 private:
  std::unordered_map<uint64_t, bool> m_fillsWindow;  // by instance id
};
