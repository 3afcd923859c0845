#pragma once
// cPrivacyScreen (Main::PrivacyScreen): the privacy page is laid out for a
// 640 x 1136 canvas; before its first frame it scales itself uniformly to the
// canvas's reference resolution (the smaller of the two ratios, so it fits).
//
// Quorvin::UI::cGetVersionForCredits: writes "<build version> - <change number>"
// into the credits page whenever it is enabled; hidden unless m_ShowOnStoreBuild.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

namespace eng { class Label; }

class cPrivacyScreen : public eng::Component, public IAwake {
 public:
  glm::vec2 m_CanvasScale{0.0f};
  glm::vec3 m_InitialResScale{640.0f, 1136.0f, 1.0f};
  glm::vec3 m_NewScale{1.0f};

  void OnAwake() override;
  void Start() override;
  // The uniform scale of a page laid out for `initial` on a canvas of `reference`.
  static float FitScale(glm::vec2 reference, glm::vec2 initial);

  template <class V> void Describe(V& v) { v("m_InitialResScale", m_InitialResScale); }
};

namespace Quorvin::UI {

class cGetVersionForCredits : public eng::Component {
 public:
  eng::Ref<eng::Label> m_CreditsText;  // the object's own label when not set
  bool m_ShowOnStoreBuild = false;

  void OnEnable() override;

  template <class V> void Describe(V& v) {
    v("m_CreditsText", m_CreditsText);
    v("m_ShowOnStoreBuild", m_ShowOnStoreBuild);
  }
};

}  // namespace Quorvin::UI
