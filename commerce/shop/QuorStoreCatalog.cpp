/*
 * Builds the shop's fixed lookup tables and hands the product list to a store object. Each table
 * is a function-local static, made on the first call and returned by reference, so callers share
 * one copy. Categories draws on CurrencyPacks and IsCurrency scans Currencies, so a change to
 * either source table reaches both. RegisterProducts keeps no state: it passes the products one by
 * one to the store it is given.
 */
#include "commerce/shop/QuorStoreCatalog.h"

#include <fmt/format.h>

#include "commerce/shop/QuorStore.h"

std::string PriceToText(int64_t hundredths) {
  const char* sign = hundredths < 0 ? "-" : "";
  // Negating after the cast to unsigned keeps the lowest int64_t from overflowing. The sign is
  // held apart because -5 / 100 would be 0 and lose it: -5 gives "-", v = 5 and the text "-0.05".
  uint64_t v = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  return fmt::format("{}{}.{:02}", sign, v / 100, v % 100);
}

const std::vector<std::pair<std::string, int32_t>>& cQuorStoreCatalog::Currencies() {
  static const std::vector<std::pair<std::string, int32_t>> t = {{CURRENCY_COINS, 0}};
  return t;
}

const std::map<std::string, std::string>& cQuorStoreCatalog::CurrencyNames() {
  static const std::map<std::string, std::string> t = {{CURRENCY_COINS, "Coins"}};
  return t;
}

const std::vector<std::string>& cQuorStoreCatalog::CurrencyPacks() {
  static const std::vector<std::string> t = {COINS_PACK_SMALL_ID, COINS_PACK_MEDIUM_ID, COINS_PACK_LARGE_ID,
                                             COINS_PACK_HUGE_ID, COINS_PACK_HUMONGOUS_ID};
  return t;
}

const std::map<std::string, cQuorStoreCategory>& cQuorStoreCatalog::Categories() {
  static const std::map<std::string, cQuorStoreCategory> t = [] {
    const cQuorStoreCategory all[] = {cQuorStoreCategory(COINS_PACKS_CATEGORY, CurrencyPacks(), std::nullopt)};
    std::map<std::string, cQuorStoreCategory> m;
    // cQuorStoreCategory has no default constructor, which operator[] on the map would need.
    for (const auto& c : all) m.insert_or_assign(c.m_Name, c);  // a later one of a name replaces
    return m;
  }();
  return t;
}

// GiveItemForFree picks its branch by this answer: a prize in a listed currency goes to the
// balance, another one is booked as a purchase.
bool cQuorStoreCatalog::IsCurrency(const std::string& id) {
  for (const auto& [c, _] : Currencies())
    if (c == id) return true;
  return false;
}

void cQuorStoreCatalog::RegisterProducts(cQuorStore& store) {
  using PT = ProductType;
  store.AddPurchase("Remove Adverts", "Remove Adverts", 199, REMOVE_ADVERTS_01_ID, PT::NonConsumable,
                    REMOVE_ADVERTS_01_IAP, REMOVE_ADVERTS_01_IAP, true);
  store.AddPurchase("Coin Doubler", "Coin Doubler", 199, COIN_DOUBLER_01_ID, PT::NonConsumable, "", "", true);
  struct Pack { const char* id; const char* title; int64_t price; int32_t reward; };
  // A pack added here must also go into CurrencyPacks, or its category will not list it. Prices
  // are in hundredths, so the medium pack sells 95 coins for 4.99.
  static constexpr Pack packs[] = {
      {COINS_PACK_SMALL_ID, "Handful of Coins", 99, 20},       {COINS_PACK_MEDIUM_ID, "Bucket of Coins", 499, 95},
      {COINS_PACK_LARGE_ID, "Stash of Coins", 999, 195},       {COINS_PACK_HUGE_ID, "Chest of Coins", 1999, 475},
      {COINS_PACK_HUMONGOUS_ID, "Truckload of Coins", 4899, 1000},
  };
  for (const Pack& p : packs)
    store.AddCurrencyPurchase(CURRENCY_COINS, p.reward, p.title, p.title, p.price, p.id, PT::Consumable, "", "");
}

void cQuorStoreCatalog::AddPurchaseWithPlatformSuffix(cQuorStore& store, const std::string& strTitle,
                                                      const std::string& strDescription, int64_t price,
                                                      const std::string& strID, ProductType type,
                                                      const std::string& strAppleSuffix, const std::string& strGoogleSuffix) {
  // The item keeps the bare strID as its own id; just the two platform ids get a suffix. "gem"
  // with "_a" and "_g" gives "gem_a" and "gem_g".
  store.AddPurchase(strTitle, strDescription, price, strID, type, strID + strAppleSuffix, strID + strGoogleSuffix, true);
}

void cQuorStoreCatalog::AddCurrencyPurchaseWithPlatformSuffix(cQuorStore& store, const std::string& strCurrency,
                                                              int32_t nReward, const std::string& strTitle,
                                                              const std::string& strDescription, int64_t price,
                                                              const std::string& strID, ProductType type,
                                                              const std::string& strAppleSuffix,
                                                              const std::string& strGoogleSuffix) {
  store.AddCurrencyPurchase(strCurrency, nReward, strTitle, strDescription, price, strID, type, strID + strAppleSuffix,
                            strID + strGoogleSuffix);
}
