#pragma once
// cIndicator: a marker on the ground ring around the player that points at a target and
// hides itself once the player is there. Shown only in levels whose definition asks for it
// (m_ShowMarker).
//
//   Show(target)         remember the target, show the container
//   Hide()               forget it, hide the container (also at start)
//   SetMarkerOffset(r)   the marker sits r + 1.5 in front of the container's centre

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng { class Transform; }

class cIndicator : public eng::Component {
 public:
  static constexpr float kMarkerMargin = 1.5f;  // [Unit: m]

  // ---- editor-set
  eng::Ref<eng::Transform> m_ContainerTransform;
  eng::Ref<eng::Transform> m_MarkerTransform;

  void Show(eng::Transform* targetTransform);
  void Hide();
  void SetMarkerOffset(float radius);

  bool IsActive() const { return m_Active; }
  eng::Transform* Target() const { return m_TargetTransform.Get(); }
  float CurrentOffset() const { return m_CurrentOffset; }

  void Start() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_ContainerTransform", m_ContainerTransform);
    v("m_MarkerTransform", m_MarkerTransform);
  }

 private:
  static bool LevelShowsMarker();

  bool m_Active = false;
  eng::Ref<eng::Transform> m_TargetTransform;
  float m_CurrentOffset = 0.0f;  // [Unit: m]
};
