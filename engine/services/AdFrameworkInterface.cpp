/*
 * Keeps one process-wide callback target and one optional native layer, so that static calls reach
 * the connected layer or a default one that stands in for none.
 */
#include "engine/services/AdFrameworkInterface.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Ventrix::AdFramework {

namespace {
NativeAdvertLayer g_noLayer;
NativeAdvertLayer* g_layer = nullptr;
eng::Ref<eng::Component> g_manager;
CallbackMethodNames g_names;
}  // namespace

void AdFrameworkInterface::Attach(eng::Component* manager, const CallbackMethodNames& names) {
  g_manager = manager;
  g_names = names;
}

const CallbackMethodNames& AdFrameworkInterface::AttachedNames() { return g_names; }

void AdFrameworkInterface::Connect(NativeAdvertLayer* layer) { g_layer = layer; }

// Returning a default object rather than null lets the forwarding methods call straight through
// without a check of their own.
NativeAdvertLayer& AdFrameworkInterface::Layer() { return g_layer ? *g_layer : g_noLayer; }

bool AdFrameworkInterface::Callback(std::string_view method, std::string_view argument) {
  eng::Component* manager = g_manager.Get();
  if (!manager) return false;
  return manager->GetGameObject().SendMessage(method, argument);
}

void AdFrameworkInterface::ResetStatics() {
  g_layer = nullptr;
  g_manager.Reset();
  g_names = {};
}

}  // namespace Ventrix::AdFramework
