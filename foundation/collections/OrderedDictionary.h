#pragma once
// cOrderedDictionary: a hash dictionary that enumerates its pairs in insertion order.
//
// Weighted draws, percentage tables, serialised key/value lists and the mesh edge
// table all depend on a stable, predictable enumeration order, which the standard
// unordered containers do not give. Removing a pair keeps the order of the rest.
//
// Lookups are O(1); Remove is O(n) because the later pairs move up one place.
// Keys must not be changed through iteration (iteration is read-only for that reason;
// change values through operator[], Find or TryGetValue).

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

template <class TKey, class TValue, class THash = std::hash<TKey>, class TEqual = std::equal_to<TKey>>
class cOrderedDictionary {
 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<TKey, TValue>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  cOrderedDictionary() = default;
  cOrderedDictionary(std::initializer_list<value_type> pairs) {
    for (const auto& p : pairs) Add(p.first, p.second);
  }
  virtual ~cOrderedDictionary() = default;
  cOrderedDictionary(const cOrderedDictionary&) = default;
  cOrderedDictionary& operator=(const cOrderedDictionary&) = default;
  cOrderedDictionary(cOrderedDictionary&&) noexcept = default;
  cOrderedDictionary& operator=(cOrderedDictionary&&) noexcept = default;

  // Throws std::invalid_argument when the key is already present (nothing changes).
  void Add(const TKey& key, TValue value) {
    if (m_index.find(key) != m_index.end())
      throw std::invalid_argument("An item with the same key has already been added.");
    m_index.emplace(key, m_pairs.size());
    m_pairs.emplace_back(key, std::move(value));
  }
  // Stores the value under the key, replacing an earlier value in its place.
  void Set(const TKey& key, TValue value) {
    if (TValue* existing = Find(key)) {
      *existing = std::move(value);
      return;
    }
    Add(key, std::move(value));
  }
  // Inserts a default value for a missing key.
  TValue& operator[](const TKey& key) {
    if (TValue* existing = Find(key)) return *existing;
    Add(key, TValue{});
    return m_pairs.back().second;
  }
  // Throws std::out_of_range for a missing key.
  const TValue& At(const TKey& key) const {
    const TValue* v = Find(key);
    if (!v) throw std::out_of_range("The given key was not present in the dictionary.");
    return *v;
  }

  TValue* Find(const TKey& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_pairs[it->second].second;
  }
  const TValue* Find(const TKey& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_pairs[it->second].second;
  }
  bool TryGetValue(const TKey& key, TValue& out) const {
    const TValue* v = Find(key);
    if (!v) return false;
    out = *v;
    return true;
  }
  bool ContainsKey(const TKey& key) const { return m_index.find(key) != m_index.end(); }

  bool Remove(const TKey& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    const std::size_t at = it->second;
    m_index.erase(it);
    m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < m_pairs.size(); ++i) m_index[m_pairs[i].first] = i;
    return true;
  }
  void Clear() {
    m_pairs.clear();
    m_index.clear();
  }

  int Count() const { return static_cast<int>(m_pairs.size()); }
  std::size_t size() const { return m_pairs.size(); }
  bool empty() const { return m_pairs.empty(); }

  // Keys in insertion order (a copy, safe to keep while the dictionary changes).
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(m_pairs.size());
    for (const auto& p : m_pairs) keys.push_back(p.first);
    return keys;
  }

  const_iterator begin() const { return m_pairs.begin(); }
  const_iterator end() const { return m_pairs.end(); }

 private:
  std::vector<value_type> m_pairs;
  std::unordered_map<TKey, std::size_t, THash, TEqual> m_index;
};
