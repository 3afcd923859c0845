#pragma once
// cQuorStoreCatalog: the store's fixed tables and the products it registers.
//
// The tables are built on first use and never change, so the save component can
// read them for its defaults before any store object exists.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "commerce/shop/QuorStoreItem.h"

class cQuorStore;

class cQuorStoreCatalog {
 public:
  static constexpr const char* REMOVE_ADVERTS_01_ID = "remove_adverts_01";
  static constexpr const char* REMOVE_ADVERTS_01_IAP = "zodazidav_noads";
  static constexpr const char* COIN_DOUBLER_01_ID = "zodazidav_coindoubler";
  static constexpr const char* CURRENCY_COINS = "currency_coins";
  static constexpr const char* COINS_PACKS_CATEGORY = "Currency Packs";
  static constexpr const char* COINS_PACK_SMALL_ID = "zodazidav_coinpacksmall";
  static constexpr const char* COINS_PACK_MEDIUM_ID = "zodazidav_coinpackmedium";
  static constexpr const char* COINS_PACK_LARGE_ID = "zodazidav_coinpacklarge";
  static constexpr const char* COINS_PACK_HUGE_ID = "zodazidav_coinpackhuge";
  static constexpr const char* COINS_PACK_HUMONGOUS_ID = "zodazidav_coinpackhumongous";

  // Currency id -> a new player's balance, in the tables' order.
  static const std::vector<std::pair<std::string, int32_t>>& Currencies();
  static const std::map<std::string, std::string>& CurrencyNames();
  static const std::vector<std::string>& CurrencyPacks();
  // Keyed by name; enumerated in name order.
  static const std::map<std::string, cQuorStoreCategory>& Categories();
  static bool IsCurrency(const std::string& id);

  // The seven products, in table order, through the store's registration calls.
  static void RegisterProducts(cQuorStore& store);
  static void AddPurchaseWithPlatformSuffix(cQuorStore& store, const std::string& strTitle, const std::string& strDescription,
                                            int64_t price, const std::string& strID, ProductType type,
                                            const std::string& strAppleSuffix, const std::string& strGoogleSuffix);
  static void AddCurrencyPurchaseWithPlatformSuffix(cQuorStore& store, const std::string& strCurrency, int32_t nReward,
                                                    const std::string& strTitle, const std::string& strDescription,
                                                    int64_t price, const std::string& strID, ProductType type,
                                                    const std::string& strAppleSuffix, const std::string& strGoogleSuffix);
  // A new, empty list on every call: no promotional purchase is held back by id.
  static std::vector<std::string> GetBlockedPromotionalPurchaseList() { return {}; }
};
