/*
 * Hands out copies of one template by their own active flag, which is the only record of use. The
 * caller takes a copy with GetFree, switches it on, and gives it back by switching it off. The
 * pool holds references that turn null when a copy is destroyed elsewhere, so the loops check each
 * one. The static helpers work on any object, pooled or not.
 */
#include "foundation/pools/ObjectPool.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

cObjectPool::cObjectPool(eng::Transform* parent, std::shared_ptr<eng::Template> Prefab, int Copies)
    : m_Parent(parent), m_Prefab(std::move(Prefab)) {
  for (int i = 0; i < Copies; ++i) Add();
}

eng::GameObject* cObjectPool::Add() {
  if (!m_Prefab) {
    eng::Log::Error("cObjectPool.Add: the pool has no template");
    return nullptr;
  }
  eng::GameObject* copy = eng::World::Current().Instantiate(*m_Prefab, m_Parent.Get());
  copy->SetActive(true);
  copy->SetActive(false);
  m_Pool.emplace_back(copy);
  return copy;
}

eng::GameObject* cObjectPool::GetFree() {
  // Free means switched off itself: a copy that is only hidden by an inactive
  // parent is still somebody's, and handing it out again would share it.
  for (const auto& r : m_Pool)
    if (eng::GameObject* go = r.Get(); go && !go->ActiveSelf()) return go;
  // Either way the copy comes back switched off; until the caller switches it on, the next call
  // may return the same one.
  return Add();
}

void cObjectPool::Remove(eng::GameObject* gameObject) {
  // Only forgets the copy, without destroying it. Later entries move down, so an index kept from
  // GetNextUsed may then point elsewhere.
  std::erase_if(m_Pool, [&](const eng::Ref<eng::GameObject>& r) { return r.Get() == gameObject; });
}

eng::GameObject* cObjectPool::GetNextUsed(int& nStartIndex) const {
  // The search includes the start index, so a caller walking the pool passes the found index plus
  // one. With copies 1 and 2 in use, starting at 1 finds 1 again and starting at 2 finds 2.
  for (size_t i = nStartIndex < 0 ? 0 : static_cast<size_t>(nStartIndex); i < m_Pool.size(); ++i)
    if (eng::GameObject* go = m_Pool[i].Get(); go && go->ActiveSelf()) {
      nStartIndex = static_cast<int>(i);
      return go;
    }
  return nullptr;
}

bool cObjectPool::AreAnyActive() const {
  for (const auto& r : m_Pool)
    if (eng::GameObject* go = r.Get(); go && go->ActiveSelf()) return true;
  return false;
}

void cObjectPool::Restart() {
  for (const auto& r : m_Pool)
    if (eng::GameObject* go = r.Get()) go->SetActive(false);
}

bool cObjectPool::Contains(const eng::GameObject* gameObject) const {
  // Without this check, null would match the entry of a destroyed copy.
  if (!gameObject) return false;
  for (const auto& r : m_Pool)
    if (r.Get() == gameObject) return true;
  return false;
}

void cObjectPool::SetObjectsLayer(eng::GameObject* gameObject, const std::string& Layer) {
  if (!gameObject) return;
  const int layer = eng::Layers::NameToLayer(Layer);
  gameObject->SetLayer(layer);
  for (eng::Transform* child : gameObject->GetTransform().Children())
    SetObjectsLayer(&child->GetGameObject(), Layer);
}

eng::Transform* cObjectPool::FindTransformChild(eng::Transform* parent, const std::string& name) {
  if (!parent) return nullptr;
  // The lookup at this level comes first, so a direct child wins over a deeper namesake under an
  // earlier sibling.
  if (eng::Transform* t = parent->Find(name)) return t;
  for (eng::Transform* child : parent->Children())
    if (eng::Transform* t = FindTransformChild(child, name)) return t;
  return nullptr;
}

void cObjectPool::RandomiseRotation(eng::GameObject* gameObject, eAxis axis, float fIncrement) {
  if (!gameObject) return;
  // Written as a negated test so that NaN is refused too.
  if (!(fIncrement > 0.0f) || !std::isfinite(fIncrement)) {
    eng::Log::Error(fmt::format("cObjectPool.RandomiseRotation: increment {} refused; it must be above 0", fIncrement));
    return;
  }
  const float angle = eng::Random::Range(0.0f, 360.0f);
  // With an increment of 90, an angle of 200 becomes 180. An increment of 360 or more always ends
  // at 0.
  float snapped = std::floor(angle / fIncrement) * fIncrement;
  if (snapped >= 360.0f) snapped = 0.0f;  // the top end of the inclusive range is the bottom one
  glm::vec3 e = gameObject->GetTransform().LocalEulerAngles();
  e[static_cast<int>(axis)] = snapped;
  gameObject->GetTransform().SetLocalEulerAngles(e);
}

void cObjectPool::RandomiseRotation(const std::vector<eng::GameObject*>* gameObjects, eAxis axis, float fIncrement) {
  if (!gameObjects) return;
  for (eng::GameObject* go : *gameObjects) RandomiseRotation(go, axis, fIncrement);
}
