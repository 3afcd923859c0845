/*
 * Registers the scene components with the engine and implements their call-backs.
 */
#include "foundation/values/SceneComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

ENG_COMPONENT(cOnEnable);
ENG_COMPONENT(cDontDestroyOnLoad);
ENG_COMPONENT(cRangedFloats);

void cOnEnable::OnEnable() {
  for (const auto& go : m_EnableObjects)
    if (eng::GameObject* g = go.Get()) g->SetActive(true);
  // Runs second, so an object in both lists ends up inactive. References that resolve to null are
  // skipped.
  for (const auto& go : m_DisableObjects)
    if (eng::GameObject* g = go.Get()) g->SetActive(false);
}

void cDontDestroyOnLoad::Awake() { GetGameObject().GetWorld().DontDestroyOnLoad(&GetGameObject()); }
