#pragma once
// Scene switches that apply the quality level present when their object is created
// (they do not follow later changes).
//
// cDisableBasedOnQuality: below m_DisableBelow, disables m_ScriptToDisable, or
// deactivates its own object when no component is named.
// cDisableOnQuality, in this order: deactivates on LOW (m_bDisableOnLow) or on
// anything below HIGH (m_bDisableOnMedium); on LOW gives the object's renderer's
// shared material m_ShaderToSwap (every user of the material changes) and stops the
// object's cMaterialTimeProperty; below HIGH turns the renderer's shadows off
// (m_bDisableShadowsOnLowEnd); then disables itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/quality/QualityManager.h"

class cDisableBasedOnQuality : public eng::Component {
 public:
  eng::Ref<eng::Component> m_ScriptToDisable;
  cQualityManager::eQuality m_DisableBelow = cQualityManager::eQuality::LOW;

  void Awake() override;

  template <class V> void Describe(V& v) {
    v("m_ScriptToDisable", m_ScriptToDisable);
    v("m_DisableBelow", m_DisableBelow);
  }
};

class cDisableOnQuality : public eng::Component {
 public:
  bool m_bDisableOnLow = false;
  bool m_bDisableOnMedium = false;
  std::string m_ShaderToSwap;  // a shader name ("Unlit"); empty for none
  bool m_bDisableShadowsOnLowEnd = false;

  void Awake() override;

  template <class V> void Describe(V& v) {
    v("m_bDisableOnLow", m_bDisableOnLow);
    v("m_bDisableOnMedium", m_bDisableOnMedium);
    v("m_ShaderToSwap", m_ShaderToSwap);
    v("m_bDisableShadowsOnLowEnd", m_bDisableShadowsOnLowEnd);
  }
};
