#pragma once
// cQuorStoreItem: what the store knows of one item it sells or hands out.
// cQuorStoreCategory: a named, ordered group of items with an optional default.
//
// Prices are decimals with two places, held in hundredths (199 is 1.99) so that
// sums and comparisons stay exact. Items are never written to a save file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PurchaseService.h"

using ProductType = eng::purchasing::ProductType;

class cQuorStoreItem {
 public:
  struct sUpgrade {
    sUpgrade() = default;
    sUpgrade(std::string currency, int32_t amount) : m_Currency(std::move(currency)), m_Amount(amount) {}
    std::string m_Currency;  // pays for this step
    int32_t m_Amount = 0;    // its cost
  };

  std::string m_ItemID;
  std::string m_Title;        // also a localisation term
  std::string m_Description;  // also a localisation term
  int64_t m_Price = 0;        // [Unit: hundredths] real money, or soft currency for virtual items
  std::string m_PriceText;
  std::string m_CurrencyCode;  // ISO 4217, from the purchase service
  ProductType m_Type = ProductType::NonConsumable;
  std::optional<std::string> m_Currency;  // granted (packs, prizes) or spent (virtual items)
  int32_t m_Reward = 0;
  bool m_Consumable = false;
  bool m_Virtual = false;
  bool m_IsPrize = false;
  bool m_RequiresPurchase = false;
  std::optional<std::vector<sUpgrade>> m_Upgrades;
};

class cQuorStoreCategory {
 public:
  cQuorStoreCategory(std::string name, std::vector<std::string> productItemIds, std::optional<std::string> strDefault)
      : m_Name(std::move(name)), m_ProductIds(std::move(productItemIds)), m_Default(std::move(strDefault)) {}
  std::string m_Name;
  std::vector<std::string> m_ProductIds;
  std::optional<std::string> m_Default;
};

// "1.99" for 199 hundredths; the culture of this app writes a decimal point.
std::string PriceToText(int64_t hundredths);
