#pragma once
// SharedWorldSystem<T>: one system of type T per world, created by its first user
// and dropped with its last, so components can acquire the service they stand on
// (physics, navigation) without the app setting it up.
//
//   class NavSystem : public WorldSystem, public SharedWorldSystem<NavSystem> { ... };
//   NavSystem& nav = NavSystem::Acquire(world);   // in a component's Awake
//   NavSystem::Release(world);                     // in its OnDestroy
//
// T needs a constructor taking World& (it may be private with this class a friend).

#include <map>
#include <memory>

#include "engine/core/World.h"

namespace eng {

template <class T>
class SharedWorldSystem {
 public:
  static T& Acquire(World& world) {
    auto& r = Registry();
    auto it = r.find(&world);
    if (it == r.end()) {
      it = r.emplace(&world, Slot{std::unique_ptr<T>(new T(world)), 0}).first;
      world.AddSystem(it->second.system.get());
    }
    ++it->second.users;
    return *it->second.system;
  }
  static void Release(World& world) {
    auto& r = Registry();
    auto it = r.find(&world);
    if (it == r.end() || --it->second.users > 0) return;
    world.RemoveSystem(it->second.system.get());
    r.erase(it);
  }
  static T* Find(const World* world) {
    if (!world) return nullptr;
    auto& r = Registry();
    auto it = r.find(world);
    return it == r.end() ? nullptr : it->second.system.get();
  }
  static T* Current() { return Find(World::CurrentOrNull()); }

 private:
  struct Slot {
    std::unique_ptr<T> system;
    int users = 0;
  };
  static std::map<const World*, Slot>& Registry() {
    static std::map<const World*, Slot> r;
    return r;
  }
};

}  // namespace eng
