#pragma once
// SlotTable<T>: 64-bit ids for world objects that die, the "user value" a physics
// body or a navigation agent carries back to its component.
//
// An id is (generation << 32) | slot; a removed entry's slot is reused with a new
// generation, so an old id never finds the new owner. Ids are never 0.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class SlotTable {
 public:
  uint64_t Add(T* object) {
    uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<uint32_t>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.ref = object;
    s.used = true;
    return (uint64_t(s.generation) << 32) | index;
  }
  void Remove(uint64_t id) {
    Slot* s = Find(id);
    if (!s) return;
    s->used = false;
    s->ref.Reset();
    m_free.push_back(static_cast<uint32_t>(id & 0xffffffffu));
  }
  // The live object of this id, or null for a stale id or a destroyed object.
  T* Get(uint64_t id) const {
    const Slot* s = Find(id);
    return s ? s->ref.Get() : nullptr;
  }
  // Calls fn(T&) for every live entry, in slot order. Entries added meanwhile may
  // or may not be visited; the table may grow during the walk.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].used)
        if (T* t = m_slots[i].ref.Get()) fn(*t);
  }

 private:
  struct Slot {
    Ref<T> ref;
    uint32_t generation = 0;
    bool used = false;
  };
  Slot* Find(uint64_t id) { return const_cast<Slot*>(static_cast<const SlotTable*>(this)->Find(id)); }
  const Slot* Find(uint64_t id) const {
    const uint32_t index = static_cast<uint32_t>(id & 0xffffffffu);
    if (index >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[index];
    return s.used && s.generation == static_cast<uint32_t>(id >> 32) ? &s : nullptr;
  }
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free;
};

}  // namespace eng
