#pragma once
// RandomList: editor-filled lists of objects with relative weights, and weighted draws.
//
//   RandomList::cRandomSerializedObjectList<std::string> hats;
//   hats.m_Objects = {{"cap", 3.0f}, {"crown", 1.0f}};
//   std::string hat = hats.GetRandomObject();  // "cap" three times as often
//
// Draws use the engine's random source. A zero weight is never drawn; entries whose
// object is in `excluding` (compared with ==) take no part.

#include "engine/core/Random.h"

#include <algorithm>
#include <span>
#include <vector>

namespace RandomList {

template <class T>
struct cRandomObject {
  T Object{};
  float Probability = 0.0f;  // relative weight
};

template <class T>
class cRandomObjectList {
 public:
  virtual ~cRandomObjectList() = default;

  int ObjectCount() const { return static_cast<int>(m_Objects.size()); }

  float GetTotalProbability(std::span<const T> excluding = {}) const {
    float total = 0.0f;
    for (const auto& e : m_Objects)
      if (!IsExcluded(e.Object, excluding)) total += e.Probability;
    return total;
  }

  // Sets value to the drawn object; leaves it alone when nothing can be drawn (an
  // empty list, or no included entry with weight).
  void GetRandomObject(T& value) const { GetRandomObject(value, {}); }
  void GetRandomObject(T& value, std::span<const T> excluding) const {
    if (m_Objects.empty()) return;
    float r = eng::Random::Range(0.0f, GetTotalProbability(excluding));
    const cRandomObject<T>* lastPositive = nullptr;
    for (const auto& e : m_Objects) {
      if (IsExcluded(e.Object, excluding)) continue;
      if (e.Probability > 0.0f) lastPositive = &e;
      if (r < e.Probability) {
        value = e.Object;
        return;
      }
      r -= e.Probability;
    }
    // The float range includes its top, so r can equal the total and pass every
    // entry; that draw belongs to the last entry with weight.
    if (lastPositive) value = lastPositive->Object;
  }

  // The objects, highest weight first; equal weights keep their list order.
  std::vector<T> GetListInProbabilityOrder() const {
    std::vector<cRandomObject<T>> sorted = m_Objects;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.Probability > b.Probability; });
    std::vector<T> out;
    out.reserve(sorted.size());
    for (const auto& e : sorted) out.push_back(e.Object);
    return out;
  }

  std::vector<cRandomObject<T>> m_Objects;

 private:
  static bool IsExcluded(const T& object, std::span<const T> excluding) {
    return std::find(excluding.begin(), excluding.end(), object) != excluding.end();
  }
};

template <class T>
class cRandomSerializedObjectList : public cRandomObjectList<T> {
 public:
  using cRandomObjectList<T>::GetRandomObject;
  // The drawn object, or T{} when nothing can be drawn.
  T GetRandomObject() const { return GetRandomObject(std::span<const T>{}); }
  T GetRandomObject(std::span<const T> excluding) const {
    T value{};
    this->GetRandomObject(value, excluding);
    return value;
  }
};

// For enumerations and other value types.
template <class T>
class cRandomEnumList : public cRandomObjectList<T> {};

}  // namespace RandomList
