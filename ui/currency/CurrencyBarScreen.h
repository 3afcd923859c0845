#pragma once
// cCurrencyBarScreen: the registry of the cash bars, Main::CurrencyBar. Refresh sets
// every bar to one value (run cash added, a currency fly-up landing, the results
// coins arriving).
//
// cCurrencyBar: one cash bar: a label that pops to 1.25 and shrinks back over
// 0.25 s, and a coin that spins at 1800 degrees/s on every change and slows to a
// steady 180. A bar registers the first time it is enabled (bars live on several
// pages, made in any order) and shows the current balance whenever it is enabled.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

namespace eng {
class Label;
class RectTransform;
}  // namespace eng
class cCurrencyBar;

class cCurrencyBarScreen : public eng::Component, public IAwake {
 public:
  std::vector<eng::Ref<cCurrencyBar>> m_CurrencyBars;

  void OnAwake() override;
  void OnDestroy() override;
  void RegisterBar(cCurrencyBar* bar);
  void Refresh(long long currency);
};

class cCurrencyBar : public eng::Component {
 public:
  static constexpr float kPopScale = 1.25f;
  static constexpr float kSpinSpeed = 1800.0f;   // [Unit: degrees/s] just after a change
  static constexpr float kRestSpeed = 180.0f;    // [Unit: degrees/s]
  // A flat coin's narrowest width in its turn, as a share of its face.
  static constexpr float kRimWidth = 0.2f;

  // ---- editor-set
  eng::Ref<eng::Label> m_CurrencyText;
  eng::Ref<eng::GameObject> m_CurrencyMesh;  // the coin that spins

  // ---- run time
  eng::Ref<eng::RectTransform> m_CurrencyTextTransform;
  glm::vec3 m_TextScale{1.0f};
  float m_fMeshSpinSpeed = 0.0f;
  float m_fMeshAngle = 0.0f;  // [Unit: degrees] of a flat coin's turn
  bool m_Registered = false;

  void Refresh(long long currency);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_CurrencyText", m_CurrencyText);
    v("m_CurrencyMesh", m_CurrencyMesh);
  }

 private:
  void ApplyScale();
};
