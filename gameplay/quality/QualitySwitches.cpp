/*
 * Both components act once, in Awake, on the level that CurrentQuality reads at that moment. It
 * asks the registered manager first and otherwise casts the shared accessor's level to the same
 * enum, so an object that wakes before the manager still gets an answer. The code here does not
 * restore what it switches off.
 */
#include "gameplay/quality/QualitySwitches.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "foundation/Main.h"
#include "foundation/pools/QualityLevel.h"
#include "gameplay/colour/MaterialTimeProperty.h"

ENG_COMPONENT(cDisableBasedOnQuality);
ENG_COMPONENT(cDisableOnQuality);

namespace {
// The manager's level, or the shared accessor's while no manager exists yet.
cQualityManager::eQuality CurrentQuality() {
  if (const cQualityManager* m = Main::QualityManager.Get()) return m->m_CurrentQuality;
  return static_cast<cQualityManager::eQuality>(QualityLevel::Current());
}
}  // namespace

void cDisableBasedOnQuality::Awake() {
  // The numeric order of the enum decides, and a level equal to m_DisableBelow changes nothing.
  if (static_cast<int>(CurrentQuality()) >= static_cast<int>(m_DisableBelow)) return;
  if (eng::Component* c = m_ScriptToDisable.Get()) c->SetEnabled(false);
  else GetGameObject().SetActive(false);
}

void cDisableOnQuality::Awake() {
  using Q = cQualityManager::eQuality;
  const Q q = CurrentQuality();
  if (q == Q::LOW && m_bDisableOnLow) GetGameObject().SetActive(false);
  if (q != Q::HIGH && m_bDisableOnMedium) GetGameObject().SetActive(false);
  // Deactivating the object above does not return from Awake, so the renderer steps still run for
  // it.
  eng::MeshRenderer* renderer = GetGameObject().GetComponent<eng::MeshRenderer>();
  if (q == Q::LOW && renderer && !m_ShaderToSwap.empty()) {
    if (auto shader = eng::Shader::Find(m_ShaderToSwap)) {
      if (renderer->material) renderer->material->SetShader(shader);
    } else {
      eng::Log::Error(ToString() + ": no shader \"" + m_ShaderToSwap + "\" to swap in");
    }
    // Reached whether or not the shader was found; a failed lookup leaves the material's shader as
    // it was.
    if (auto* time = GetGameObject().GetComponent<cMaterialTimeProperty>()) time->SetEnabled(false);
  }
  if (q != Q::HIGH && m_bDisableShadowsOnLowEnd && renderer) {
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
  SetEnabled(false);
}
