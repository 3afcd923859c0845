#pragma once
// cSetCanvasCamera: binds a world-space canvas to the main camera (ray casts
// and screen conversions go through it) and, with m_RotateToCam, keeps the
// canvas facing the way the camera looks.

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng { class CameraComponent; }

class cSetCanvasCamera : public eng::Component {
 public:
  bool m_RotateToCam = false;

  void Start() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) { v("m_RotateToCam", m_RotateToCam); }

 private:
  static eng::CameraComponent* MainCamera();
  void BindCamera();
};
