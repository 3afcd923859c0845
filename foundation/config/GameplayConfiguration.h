/*
 * Gives every tuning value an in-code default and hands the fields, by name and reference, to
 * whatever visitor Describe receives. The store lists hold identifier strings, which the three
 * const lookups compare with the identifier passed in. A new field needs both a declaration and a
 * line in Describe, or visitors never see it.
 */
#pragma once
// cGameplayConfiguration: the game's one tuning asset (assets/config/GameplayConfiguration.json),
// published as Main::Config by cRegisterConfigurations. Read-only at run time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"

class cGameplayConfiguration : public eng::Asset {
 public:
  struct sSaleItem {
    std::string m_ID;          // a store item identifier
    int m_nPercentageOff = 0;  // [Unit: %]
    // The visitor gets references, so it can fill an entry as well as read it. The names passed
    // are the keys it sees, so renaming one changes what the data must use.
    template <class V> void Describe(V& v) {
      v("m_ID", m_ID);
      v("m_nPercentageOff", m_nPercentageOff);
    }
  };

  float m_SaveGameInterval = 3.0f;             // [Unit: s]
  float m_FeverModeDuration = 10.0f;           // [Unit: s]
  bool m_AllowAIToCapture = true;
  bool m_AllowAIToStealFromPlayer = false;
  float m_PassiveBehaviourLength = 20.0f;      // [Unit: s]
  float m_AggressiveBehaviourLength = 20.0f;   // [Unit: s]
  float m_FeverAnimalInvulnerableTime = 3.0f;  // [Unit: s]
  float m_IPhoneXFOVAdjustment = 0.0f;
  int m_nInitialCoins = 5;
  // IsItemOnSale does not consult this list; its answer comes from m_SaleItems alone.
  std::vector<std::string> m_CoinPacksOnSale;
  int m_FreeCoinsFirstThreshold = 10;
  int m_FreeCoinsWatchedOneVideoThreshold = 3;
  int m_FreeCoinsContinuingThreshold = 5;
  int m_NumberOfRunsForRateMe = 5;
  int m_RateMeRewardAmount = 10;
  int m_DisableAdsPopupTime = 300;             // [Unit: s]
  int m_nNumberOfRunsBeforeFirstInterstitial = 8;
  float m_fAndroidLowDeviceScore = 17.0f;
  float m_fAndroidHighDeviceScore = 19.5f;
  int m_iFixedTimeNotHours = 17;
  int m_iFixedTimeNotMinutes = 0;
  // Order matters when an id is repeated: with entries ("a", 20) and ("a", 50), IsItemOnSale("a")
  // returns 20.
  std::vector<sSaleItem> m_SaleItems;
  std::vector<std::string> m_BestValueItems;
  std::vector<std::string> m_BestSellerItems;

  // Percentage off of the first sale entry with exactly this id; 0 when none.
  int IsItemOnSale(std::string_view storeID) const;
  // The match is exact and case-sensitive, and an empty list gives false.
  bool IsBestValueItem(std::string_view storeID) const;
  bool IsBestSellerItem(std::string_view storeID) const;

  // A field left out here would stay at its initialiser whatever the visitor does. Each string has
  // to match its own member, since nothing checks the pair at compile time.
  template <class V> void Describe(V& v) {
    v("m_SaveGameInterval", m_SaveGameInterval);
    v("m_FeverModeDuration", m_FeverModeDuration);
    v("m_AllowAIToCapture", m_AllowAIToCapture);
    v("m_AllowAIToStealFromPlayer", m_AllowAIToStealFromPlayer);
    v("m_PassiveBehaviourLength", m_PassiveBehaviourLength);
    v("m_AggressiveBehaviourLength", m_AggressiveBehaviourLength);
    v("m_FeverAnimalInvulnerableTime", m_FeverAnimalInvulnerableTime);
    v("m_IPhoneXFOVAdjustment", m_IPhoneXFOVAdjustment);
    v("m_nInitialCoins", m_nInitialCoins);
    v("m_CoinPacksOnSale", m_CoinPacksOnSale);
    v("m_FreeCoinsFirstThreshold", m_FreeCoinsFirstThreshold);
    v("m_FreeCoinsWatchedOneVideoThreshold", m_FreeCoinsWatchedOneVideoThreshold);
    v("m_FreeCoinsContinuingThreshold", m_FreeCoinsContinuingThreshold);
    v("m_NumberOfRunsForRateMe", m_NumberOfRunsForRateMe);
    v("m_RateMeRewardAmount", m_RateMeRewardAmount);
    v("m_DisableAdsPopupTime", m_DisableAdsPopupTime);
    v("m_nNumberOfRunsBeforeFirstInterstitial", m_nNumberOfRunsBeforeFirstInterstitial);
    v("m_fAndroidLowDeviceScore", m_fAndroidLowDeviceScore);
    v("m_fAndroidHighDeviceScore", m_fAndroidHighDeviceScore);
    v("m_iFixedTimeNotHours", m_iFixedTimeNotHours);
    v("m_iFixedTimeNotMinutes", m_iFixedTimeNotMinutes);
    v("m_SaleItems", m_SaleItems);
    v("m_BestValueItems", m_BestValueItems);
    v("m_BestSellerItems", m_BestSellerItems);
  }
};
