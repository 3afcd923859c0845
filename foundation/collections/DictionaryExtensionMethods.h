#pragma once
// DictionaryExtensionMethods: typed access to string -> any dictionaries (purchase
// receipts, bridge payloads), and a predicate removal for any dictionary.
//
//   cObjectDictionary extra;  DictionaryExtensionMethods::Set(extra, "deferred", true);
//   bool deferred;  if (DictionaryExtensionMethods::TryGet(extra, "deferred", deferred)) ...
//
// Types are matched exactly: an int 1 is not a bool.

#include "foundation/collections/OrderedDictionary.h"

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using cObjectDictionary = cOrderedDictionary<std::string, std::any>;

namespace detail {
// Works for cOrderedDictionary and the standard maps alike.
template <class TMap, class TKey>
auto* FindValue(TMap& dict, const TKey& key) {
  if constexpr (requires { dict.Find(key); }) {
    return dict.Find(key);
  } else {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
  }
}
}  // namespace detail

struct DictionaryExtensionMethods {
  template <class TMap>
  static void Set(TMap& dictionary, const std::string& key, std::any value) {
    if constexpr (requires { dictionary.Set(key, std::move(value)); }) {
      dictionary.Set(key, std::move(value));
    } else {
      dictionary.insert_or_assign(key, std::move(value));
    }
  }

  // Throws std::out_of_range for a missing key and std::bad_any_cast for a value of
  // another type.
  template <class T, class TMap>
  static T Get(const TMap& dictionary, const std::string& key) {
    const std::any* v = detail::FindValue(dictionary, key);
    if (!v) throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
    return std::any_cast<T>(*v);
  }

  // True and the value when the key holds a T; otherwise false and T{}.
  template <class T, class TMap>
  static bool TryGet(const TMap& dictionary, const std::string& key, T& value) {
    const std::any* v = detail::FindValue(dictionary, key);
    if (v) {
      if (const T* typed = std::any_cast<T>(v)) {
        value = *typed;
        return true;
      }
    }
    value = T{};
    return false;
  }

  // Removes every pair the predicate accepts, judged against the keys as they were on
  // entry, in that order; the predicate sees each pair's current value and may change
  // the dictionary itself.
  template <class TMap, class TMatch>
  static void RemoveAll(TMap& dict, TMatch&& match) {
    using TKey = std::remove_cvref_t<decltype(dict.begin()->first)>;
    std::vector<TKey> snapshot;
    for (const auto& p : dict) snapshot.push_back(p.first);
    for (const TKey& key : snapshot) {
      auto* v = detail::FindValue(dict, key);
      if (!v || !match(key, *v)) continue;
      if constexpr (requires { dict.Remove(key); }) {
        dict.Remove(key);
      } else {
        dict.erase(key);
      }
    }
  }
};
