#pragma once
// cGenericPool<T>: pre-made copies of a template, handed out by their component T.
// A copy is free while its object is switched off itself; the pool grows by one
// copy when all are in use. Main thread only.
//
//   cGenericPool<cCrowdAI> pool(&GetTransform(), template, 20);
//   cCrowdAI* member = pool.GetFree();  // inactive: the caller switches it on
//
// Editor form: "m_Prefab" (template path) and "m_Copies", then Init(parent).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/pools/ObjectPool.h"

template <class T>
class cGenericPool {
 public:
  std::shared_ptr<eng::Template> m_Prefab;  // editor-set
  int m_Copies = 0;                         // editor-set [Limit: >= 0]

  template <class V>
  void Describe(V& v) {
    v("m_Prefab", m_Prefab);
    v("m_Copies", m_Copies);
  }

  cGenericPool() = default;
  cGenericPool(eng::Transform* Parent, std::shared_ptr<eng::Template> Prefab, int Copies)
      : m_Prefab(std::move(Prefab)), m_Copies(Copies), m_Parent(Parent) {
    for (int i = 0; i < Copies; ++i) Add();
  }

  // Builds m_Copies copies under Parent. Called again, the copies of the earlier
  // build are destroyed first, so none is left orphaned in the scene.
  void Init(eng::Transform* Parent) {
    for (const auto& item : m_Items)
      if (T* t = item.Get()) eng::World::Current().Destroy(&t->GetGameObject());
    m_Items.clear();
    m_Parent = Parent;
    for (int i = 0; i < m_Copies; ++i) Add();
  }

  // A new inactive copy; nullptr (error logged) when the template has no T.
  T* Add() {
    if (!m_Prefab) {
      eng::Log::Error("cGenericPool.Add: the pool has no template");
      return nullptr;
    }
    eng::GameObject* copy = eng::World::Current().Instantiate(*m_Prefab, m_Parent.Get());
    T* item = copy->GetComponent<T>();
    if (!item) {
      eng::Log::Error("cGenericPool.Add: template " + m_Prefab->AssetPath() + " has no component of the pooled type");
      eng::World::Current().DestroyImmediate(copy);
      return nullptr;
    }
    copy->SetActive(true);
    m_Items.emplace_back(item);
    copy->SetActive(false);
    return item;
  }

  T* GetFree() {
    for (const auto& item : m_Items)
      if (T* t = item.Get(); t && !t->GetGameObject().ActiveSelf()) return t;
    return Add();
  }

  bool Contains(const eng::GameObject* gameObject) const {
    if (!gameObject) return false;
    for (const auto& item : m_Items)
      if (T* t = item.Get(); t && &t->GetGameObject() == gameObject) return true;
    return false;
  }
  bool Contains(const eng::Template* prefab) const { return prefab && prefab == m_Prefab.get(); }
  const std::shared_ptr<eng::Template>& GetPrefab() const { return m_Prefab; }
  void Restart() {
    for (const auto& item : m_Items)
      if (T* t = item.Get()) t->GetGameObject().SetActive(false);
  }
  static void SetObjectsLayer(eng::GameObject* gameObject, const std::string& Layer) {
    cObjectPool::SetObjectsLayer(gameObject, Layer);
  }
  size_t Count() const { return m_Items.size(); }
  T* At(size_t i) const { return m_Items.at(i).Get(); }

 private:
  std::vector<eng::Ref<T>> m_Items;
  eng::Ref<eng::Transform> m_Parent;
};
