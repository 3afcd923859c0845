#pragma once
// Object: the base of everything the world owns (game objects, components, assets),
// and Ref<T>, the weak reference that turns null when its object is destroyed.
//
// Raw pointers to world objects are fine inside one call; anything kept across
// frames is a Ref, so a destroyed character in a pool or a crowd never dangles.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once the object has been destroyed (the memory may live a little longer).
  bool Alive() const { return m_life->alive; }
  uint64_t InstanceId() const { return m_id; }
  const std::shared_ptr<LifeToken>& Life() const { return m_life; }
  // "Name (Type)" for components and game objects, as log lines print them.
  virtual std::string ToString() const;

 protected:
  void MarkDead() { m_life->alive = false; }

 private:
  std::shared_ptr<LifeToken> m_life;
  uint64_t m_id;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : m_ptr(p), m_life(p ? p->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (m_ptr && m_life->alive) ? m_ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { m_ptr = nullptr; m_life.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* m_ptr = nullptr;
  std::shared_ptr<LifeToken> m_life;
};

// True when p is null or destroyed, like the engine's "== null" test on objects.
template <class T>
bool IsNull(const T* p) {
  return p == nullptr || !p->Alive();
}

}  // namespace eng
