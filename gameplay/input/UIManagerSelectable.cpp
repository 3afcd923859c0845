/*
 * Holds the one current registry pointer and, when the registry is an engine object, the life
 * token that tells when that pointer has gone stale.
 */
#include "gameplay/input/UIManagerSelectable.h"

#include "engine/core/Object.h"

namespace {
IUIManagerSelectableRegistry* g_registry = nullptr;
std::shared_ptr<eng::LifeToken> g_registryLife;  // null for a registry that is not an engine object
}  // namespace

IUIManagerSelectableRegistry* IUIManagerSelectableRegistry::Current() {
  // The token is shared, so it can still be read after the registry is destroyed.
  if (g_registryLife && !g_registryLife->alive) {
    g_registry = nullptr;
    g_registryLife.reset();
  }
  return g_registry;
}

void IUIManagerSelectableRegistry::SetCurrent(IUIManagerSelectableRegistry* registry) {
  g_registry = registry;
  const auto* object = dynamic_cast<const eng::Object*>(registry);
  g_registryLife = object ? object->Life() : nullptr;
}
