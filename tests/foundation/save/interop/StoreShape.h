#pragma once
// A record shaped like the store's save record: two dictionary classes derived
// from the runtime's dictionary, one that never held an entry, and a list of text.

#include <map>
#include <string>

#include "foundation/save/format/SaveFormat.h"

struct cQuorStoreStrInt : std::map<std::string, int32_t> {
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cQuorStoreStrInt";
};
struct cQuorStoreStrStr : std::map<std::string, save::NString> {
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cQuorStoreStrStr";
};

struct cSaveDataQuorStoreShape {
  static constexpr std::string_view kNrbfName = "cSaveDataComponent_QuorStore+cSaveDataQuorStore";
  cQuorStoreStrInt m_QuorStoreInventory;
  cQuorStoreStrInt m_QuorStoreUpgrades;
  cQuorStoreStrInt m_QuorStoreCurrencies;
  cQuorStoreStrStr m_QuorStoreCategories;
  save::ListOf<save::NString> m_QuorStorePendingPurchases;

  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_QuorStoreInventory", s.m_QuorStoreInventory);
    v("m_QuorStoreUpgrades", s.m_QuorStoreUpgrades);
    v("m_QuorStoreCurrencies", s.m_QuorStoreCurrencies);
    v("m_QuorStoreCategories", s.m_QuorStoreCategories);
    v("m_QuorStorePendingPurchases", s.m_QuorStorePendingPurchases);
  }
};
