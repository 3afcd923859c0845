#pragma once
// cSerializableDictionary<TKey,TValue>: an insertion-ordered dictionary that asset
// serialisation stores as two parallel lists, keys and values.
//
// Before storing, the serialiser calls OnBeforeSerialize (the lists are rebuilt from
// the pairs in order); after loading it calls OnAfterDeserialize (the pairs are
// rebuilt from the lists). Binary save files store the pairs themselves, not the lists.

#include "foundation/collections/OrderedDictionary.h"

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <vector>

template <class TKey, class TValue, class THash = std::hash<TKey>>
class cSerializableDictionary : public cOrderedDictionary<TKey, TValue, THash> {
 public:
  using Base = cOrderedDictionary<TKey, TValue, THash>;
  using Base::Base;

  virtual void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : static_cast<const Base&>(*this)) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // Throws std::runtime_error (and stays empty) when the lists differ in length;
  // a repeated key throws std::invalid_argument from Add.
  virtual void OnAfterDeserialize() {
    this->Clear();
    if (keys.size() != values.size())
      throw std::runtime_error(fmt::format(
          "there are {0} keys and {1} values after deserialization. Make sure that both key and value types are "
          "serializable.",
          keys.size(), values.size()));
    for (size_t i = 0; i < keys.size(); ++i) this->Add(keys[i], values[i]);
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;
};
