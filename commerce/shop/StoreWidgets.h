#pragma once
// The store on screen:
//   cStoreItemIAP      a real-money product card: name, description, price and
//                      badges; a click on its button starts the purchase. A
//                      non-consumable the player owns shows "OWNED" instead of
//                      its price and its button is off.
//   cRestorePurchases  the restore button's behaviour (locked while a restore runs)
//   cCancelPurchases   a placeholder without effect
//
// A product card's object is named after its item id, so a tap on
// "zodazidav_coinpacksmall" reaches that card.

#include <string>

#include "commerce/shop/QuorStoreMonitors.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class cStoreItemIAP : public eng::Component {
 public:
  virtual void PurchaseItem();
  virtual void After_PurchaseSuccess() {}
  virtual void After_PurchaseFailed() {}
  virtual void AwakeInitialise() {}
  virtual void RefreshItem() {}

  void ButtonPressed() { PurchaseItem(); }
  void Refresh();
  void SetStoreID(const std::string& storeID);
  void OnPurchaseStart() {}
  void OnPurchaseSuccess(const std::string& itemID);
  void OnPurchaseFailed();
  void OnInAppPurchaseEvent(cInAppPurchaseMonitor::EventType eventType, const std::string& itemId);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_StoreItemID", m_StoreItemID);
    v("m_ItemName", m_ItemName);
    v("m_ItemDescription", m_ItemDescription);
    v("m_ItemPrice", m_ItemPrice);
    v("m_SaleIcon", m_SaleIcon);
    v("m_SaleText", m_SaleText);
    v("m_BestValueIcon", m_BestValueIcon);
    v("m_BestSellerIcon", m_BestSellerIcon);
    v("m_TranslateName", m_TranslateName);
    v("m_TranslateDescription", m_TranslateDescription);
  }

  std::string m_StoreItemID;
  eng::Ref<eng::Label> m_ItemName;
  eng::Ref<eng::Label> m_ItemDescription;
  eng::Ref<eng::Label> m_ItemPrice;
  eng::Ref<eng::GameObject> m_SaleIcon;
  eng::Ref<eng::Label> m_SaleText;  // required with m_SaleIcon
  eng::Ref<eng::GameObject> m_BestValueIcon;
  eng::Ref<eng::GameObject> m_BestSellerIcon;
  bool m_TranslateName = true;
  bool m_TranslateDescription = true;

 private:
  void UpdateTextFields();
  bool OwnedForGood() const;
  eng::EventToken m_ClickToken = 0;
  eng::EventToken m_MonitorToken = 0;
  bool m_ReportedMissingSaleText = false;
};

class cRestorePurchases : public eng::Component {
 public:
  void StartResorePurchases();
  void FinishedRestoring() { m_IsRestoring = false; }
  void Awake() override;
  void OnDestroy() override;
  template <class V> void Describe(V&) {}
  bool m_IsRestoring = false;

 private:
  eng::EventToken m_EndToken = 0;
  eng::EventToken m_ClickToken = 0;
};

class cCancelPurchases : public eng::Component {
 public:
  void StartCancelPurchases();
  template <class V> void Describe(V&) {}
};
