#pragma once
// cShuffleBag<T>: hands out its elements in random order, each once per round, then
// starts the next round over the whole bag (the audio manager's clip variations).
//
//   cShuffleBag<int> bag;  bag.Add(1); bag.Add(2); bag.Add(3);
//   bag.GetNext(); bag.GetNext(); bag.GetNext();  // 1, 2 and 3 in some order
//   bag.HasFinished();                            // true: a round is complete
//
// The bag owns its generator. By default it is seeded from the local date and time
// to the second, so bags made in the same second draw the same sequence; pass a seed
// for a reproducible order.

#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

template <class T>
class cShuffleBag {
 public:
  cShuffleBag() : m_Random(ClockSeed()) {}
  explicit cShuffleBag(uint32_t seed) : m_Random(seed) {}

  void Add(const T& value) {
    m_Elements.push_back(value);
    m_Cursor = static_cast<int>(m_Elements.size()) - 1;
  }
  // [Limit: count <= 0 adds nothing]
  void Add(const T& value, int count) {
    for (int i = 0; i < count; ++i) m_Elements.push_back(value);
    m_Cursor = static_cast<int>(m_Elements.size()) - 1;
  }

  // The next element of the round; T{} for an empty bag.
  T GetNext() {
    if (m_Elements.empty()) return T{};
    if (m_Cursor <= 0) {
      // The element left at index 0 closes the round; every element is drawable again.
      m_bFinished = true;
      m_Cursor = static_cast<int>(m_Elements.size()) - 1;
      return m_Elements[0];
    }
    std::uniform_int_distribution<int> pick(0, m_Cursor);
    const int i = pick(m_Random);
    T result = m_Elements[i];
    std::swap(m_Elements[i], m_Elements[m_Cursor]);
    --m_Cursor;
    return result;
  }

  void Clear() {
    m_Elements.clear();
    m_Cursor = 0;
    m_bFinished = false;
  }
  // The next draw returns the element at index 0 and starts a new round.
  void Reset() { m_Cursor = 0; }
  bool HasFinished() const { return m_bFinished; }
  int GetNumberOfElements() const { return static_cast<int>(m_Elements.size()); }

 private:
  static uint32_t ClockSeed() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return static_cast<uint32_t>(std::hash<std::string>{}(text));
  }

  std::vector<T> m_Elements;
  int m_Cursor = 0;
  std::mt19937 m_Random;
  bool m_bFinished = false;
};
