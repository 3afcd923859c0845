#pragma once
// cObjectPool: pre-made copies of a template, switched on and off instead of being
// created and destroyed. A copy is free while it is switched off itself; the pool
// grows by one copy when every copy is in use and never shrinks. Copies that
// someone else destroyed are skipped. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class cObjectPool {
 public:
  enum class eAxis { X = 0, Y = 1, Z = 2 };

  cObjectPool() = default;
  // [Limit: Copies >= 0]
  cObjectPool(eng::Transform* parent, std::shared_ptr<eng::Template> Prefab, int Copies);

  // A new copy under the parent, switched on and off again (so it has woken).
  eng::GameObject* Add();
  // The first copy that is switched off; a new one when none is.
  eng::GameObject* GetFree();
  void Remove(eng::GameObject* gameObject);
  // From nStartIndex on, the first copy in use; nStartIndex becomes its index.
  // nullptr (index unchanged) when there is none.
  eng::GameObject* GetNextUsed(int& nStartIndex) const;
  bool AreAnyActive() const;
  const std::shared_ptr<eng::Template>& GetPrefab() const { return m_Prefab; }
  void Restart();
  bool Contains(const eng::GameObject* gameObject) const;
  bool Contains(const eng::Template* prefab) const { return prefab && prefab == m_Prefab.get(); }
  // nullptr when the template's root has no T; else one entry per copy.
  template <class T>
  std::unique_ptr<std::vector<T*>> GetComponents() const;
  size_t Count() const { return m_Pool.size(); }
  eng::GameObject* At(size_t i) const { return m_Pool.at(i).Get(); }

  // Sets the layer (by name) on the object and all its descendants.
  static void SetObjectsLayer(eng::GameObject* gameObject, const std::string& Layer);
  // Direct lookup by name or path, else depth-first through the children in order.
  static eng::Transform* FindTransformChild(eng::Transform* parent, const std::string& name);
  // The axis becomes a random angle in [0, 360) rounded down to a multiple of
  // fIncrement. [Limit: fIncrement > 0] others are refused with an error.
  static void RandomiseRotation(eng::GameObject* gameObject, eAxis axis, float fIncrement);
  static void RandomiseRotation(const std::vector<eng::GameObject*>* gameObjects, eAxis axis, float fIncrement);

 private:
  eng::Ref<eng::Transform> m_Parent;
  std::shared_ptr<eng::Template> m_Prefab;
  std::vector<eng::Ref<eng::GameObject>> m_Pool;
};

template <class T>
std::unique_ptr<std::vector<T*>> cObjectPool::GetComponents() const {
  if (!m_Prefab) return nullptr;
  // The template has no live object; its first copy answers for it.
  eng::GameObject* sample = nullptr;
  for (const auto& r : m_Pool)
    if ((sample = r.Get())) break;
  if (!sample || !sample->GetComponent<T>()) return nullptr;
  auto out = std::make_unique<std::vector<T*>>();
  for (const auto& r : m_Pool)
    if (eng::GameObject* go = r.Get()) out->push_back(go->GetComponent<T>());
  return out;
}
