#pragma once
// InterfaceRef<I>: a kept pointer to an interface that reads null once the
// engine object implementing it is destroyed (an implementation that is no
// engine object is trusted to deregister itself).

#include <memory>

#include "engine/core/Object.h"

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(I* p) : m_ptr(p) {
    if (const auto* o = dynamic_cast<const eng::Object*>(p)) m_life = o->Life();
  }
  I* Get() const { return (m_ptr && (!m_life || m_life->alive)) ? m_ptr : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Compares the pointer kept, dead or alive (for removal).
  I* Raw() const { return m_ptr; }

 private:
  I* m_ptr = nullptr;
  std::shared_ptr<eng::LifeToken> m_life;
};
