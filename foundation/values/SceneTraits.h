/*
 * Specializes the layer and position traits, so generic templates can handle engine transforms and
 * game objects through one static interface.
 */
#pragma once
// How the utility templates reach the engine's scene objects.

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "foundation/text/GlobalData.h"
#include "foundation/values/StaticExtensions.h"

template <>
struct cLayerTreeTraits<eng::Transform> {
  static void SetLayer(eng::Transform& t, int layer) { t.GetGameObject().SetLayer(layer); }
  static int ChildCount(const eng::Transform& t) { return static_cast<int>(t.ChildCount()); }
  // The index must lie in 0 to ChildCount - 1: the result is dereferenced unchecked, and a
  // negative index would turn into a huge size_t.
  static eng::Transform& Child(eng::Transform& t, int index) { return *t.GetChild(static_cast<size_t>(index)); }
};

template <>
struct cWorldPosition<eng::Transform*> {
  // The pointer must not be null, here and in the game object variant.
  static glm::vec3 Of(eng::Transform* const& t) { return t->Position(); }
};
template <>
struct cWorldPosition<eng::GameObject*> {
  static glm::vec3 Of(eng::GameObject* const& go) { return go->GetTransform().Position(); }
};

