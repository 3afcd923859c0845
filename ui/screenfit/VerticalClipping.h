#pragma once
// VerticalClipping: the band between a top and a bottom UI bar, to which one
// camera's opaque pass is clipped (the scissor test), so nothing is drawn under
// opaque bars. Transparent draws are never clipped.
//
// One per camera, made on first use and kept while the camera lives. The
// scissor helpers register the bars' inner edges late in every frame; every
// change is written to the camera's scissor at once, so each rendered frame is
// clipped to that frame's layout, and a camera without bars draws unclipped.
//
//   scissor = (0, bottom * s, screen width * s + 0.5, (top - bottom) * s)
//   top: the top bar's height, else the screen height; bottom: the bottom bar's, else 0
//   e.g. a top bar registered at 2201 on a 1080 x 2400 screen: (0, 0, 1080.5, 2201)

#include <glm/glm.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"

namespace eng { class CameraComponent; }

class VerticalClipping {
 public:
  // The clipping of `camera` (made when absent); null for a null camera.
  static VerticalClipping* For(eng::CameraComponent* camera);
  // Forgets every camera's clipping (tests, a new world).
  static void ResetAll();

  // tx: the bar; fClipHeight [Unit: px from the bottom of the screen].
  void Register(eng::RectTransform* tx, float fClipHeight, bool bClipTop);
  void Unregister(eng::RectTransform* tx);
  // The band [Unit: px of the target] at render scale s.
  void GetScissorRect(float renderScale, eng::Rect& r) const;
  // Writes the band (or no scissor) into the camera's opaque pass.
  void Apply();

  // A bar is registered (and still exists).
  bool Any() const { return m_TopTransform || m_BottomTransform; }
  // [Limit: > 0] the camera's render scale (1: native resolution).
  float m_RenderScale = 1.0f;

  eng::Ref<eng::RectTransform> m_TopTransform, m_BottomTransform;
  float m_TopHeight = 0.0f, m_BottomHeight = 0.0f;  // [Unit: px from the bottom]
  bool m_Any = false;

 private:
  eng::Ref<eng::CameraComponent> m_Camera;
};
