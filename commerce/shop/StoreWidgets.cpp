/*
 * Drives the store's product cards and its restore button, passing clicks to the store manager and
 * showing the outcome. A card listens to its button from Awake to OnDestroy, but to purchase
 * events only while enabled. Those events and the purchase's success and failure callbacks end in
 * UpdateTextFields followed by RefreshItem, the hook for subclasses. Price, ownership and badges
 * are looked up afresh on each update, so the card holds no copy that could go stale.
 */
#include "commerce/shop/StoreWidgets.h"

#include <fmt/format.h>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreManager.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "gameplay/input/InputManager.h"
#include "ui/screens/settings/RestoringPurchaseScreen.h"

ENG_COMPONENT(cStoreItemIAP);
ENG_COMPONENT(cRestorePurchases);
ENG_COMPONENT(cCancelPurchases);

namespace {
cQuorStoreManager* Facade() { return Main::QuorStoreManager.Get(); }
void ResetInput() {
  if (cInputManager* in = Main::InputManager.Get()) in->ResetInput();
}
}  // namespace

// ---------------------------------------------------------------- product card

void cStoreItemIAP::Awake() {
  if (auto* button = GetGameObject().GetComponent<eng::Button>()) {
    // The handler holds a Ref and checks it, so a click arriving after the card is gone does
    // nothing.
    eng::Ref<cStoreItemIAP> self(this);
    m_ClickToken = button->onClick.Subscribe([self] {
      if (cStoreItemIAP* w = self.Get()) w->PurchaseItem();
    });
  } else {
    eng::Log::Error(fmt::format("Missing cButton component on {}", GetGameObject().Name()));
  }
  AwakeInitialise();
}

void cStoreItemIAP::OnDestroy() {
  if (auto* button = GetGameObject().GetComponent<eng::Button>(); button && m_ClickToken) button->onClick.Unsubscribe(m_ClickToken);
  m_ClickToken = 0;
}

void cStoreItemIAP::OnEnable() {
  // This handler captures the bare pointer, so OnDisable has to unsubscribe it before the card can
  // go away. Without the service the token stays 0 and OnDisable skips the call.
  if (Main::InAppPurchasing)
    m_MonitorToken = Main::InAppPurchasing->Subscribe(
        [this](cInAppPurchaseMonitor::EventType t, const std::string& id) { OnInAppPurchaseEvent(t, id); });
  // Until the service answers, the card shows what the catalogue knows.
  UpdateTextFields();
}

void cStoreItemIAP::OnDisable() {
  if (Main::InAppPurchasing && m_MonitorToken) Main::InAppPurchasing->Unsubscribe(m_MonitorToken);
  m_MonitorToken = 0;
}

// The item id is ignored: an event about one product redraws every enabled card.
void cStoreItemIAP::OnInAppPurchaseEvent(cInAppPurchaseMonitor::EventType eventType, const std::string&) {
  if (eventType == cInAppPurchaseMonitor::EventType::ALREADY_IN_PROGRESS) return;
  UpdateTextFields();
  RefreshItem();
}

void cStoreItemIAP::UpdateTextFields() {
  cQuorStoreManager* f = Facade();
  // Without the manager the card keeps its last texts and button state.
  if (!f) return;
  if (auto* l = m_ItemName.Get()) l->SetText(f->GetItemName(m_StoreItemID, m_TranslateName));
  if (auto* l = m_ItemDescription.Get()) l->SetText(f->GetItemDescription(m_StoreItemID, m_TranslateDescription));
  // An item bought once and kept is shown as owned, and not offered again.
  const bool owned = OwnedForGood();
  if (auto* l = m_ItemPrice.Get()) l->SetText(owned ? std::string("OWNED") : f->GetItemCost(m_StoreItemID));
  if (auto* button = GetGameObject().GetComponent<eng::Button>()) button->SetInteractable(!owned);
  const cGameplayConfiguration* config = Main::Config.get();
  if (auto* icon = m_SaleIcon.Get()) {
    // No configuration counts as 0 percent off, which hides the badge.
    const int off = config ? config->IsItemOnSale(m_StoreItemID) : 0;
    icon->SetActive(off > 0);
    if (auto* text = m_SaleText.Get()) {
      auto format = Ventrix::Base::Runtime::LocalisationBridge::Get().Translate("UI/CoinStoreScreen/PercentageOff");
      std::string f0 = format ? *format : "{0}% OFF";
      const std::string pct = std::to_string(off);
      // Replaces each placeholder and resumes after the inserted digits. With 25 off, "{0}% OFF"
      // becomes "25% OFF" and the search goes on from position 2.
      for (size_t at = f0.find("{0}"); at != std::string::npos; at = f0.find("{0}", at + pct.size())) f0.replace(at, 3, pct);
      text->SetText(f0);
    } else if (!m_ReportedMissingSaleText) {
      // A badge without its text shows a bare ribbon: the card's data is wrong.
      m_ReportedMissingSaleText = true;
      // Logged once per card, since this method runs again on every enable and purchase event; the
      // check applies even while the badge is hidden.
      eng::Log::Error(fmt::format("{} has a sale icon without its sale text", GetGameObject().Name()));
    }
  }
  if (auto* icon = m_BestValueIcon.Get()) icon->SetActive(config && config->IsBestValueItem(m_StoreItemID));
  if (auto* icon = m_BestSellerIcon.Get()) icon->SetActive(config && config->IsBestSellerItem(m_StoreItemID));
}

// A consumable never counts as owned here, however many the save holds. A missing store, item or
// save also gives false, so the card then keeps its price and an active button.
bool cStoreItemIAP::OwnedForGood() const {
  const cQuorStore* store = Main::QuorStore.Get();
  const cQuorStoreItem* item = store ? store->GetStoreItem(m_StoreItemID) : nullptr;
  const cSaveDataComponent_QuorStore* save = Main::SaveDataComponentQuorStore.Get();
  return item && !item->m_Consumable && save && save->HavePurchase(m_StoreItemID);
}

void cStoreItemIAP::PurchaseItem() {
  cQuorStoreManager* f = Facade();
  // An unavailable item ends here silently: no callback runs and the card is not redrawn.
  if (!f || !f->IsPurchasingAvailableForItem(m_StoreItemID)) return;
  ResetInput();
  eng::Ref<cStoreItemIAP> self(this);
  f->StartPurchaseItem(
      m_StoreItemID, true,
      [self] {
        if (auto* w = self.Get()) w->OnPurchaseStart();
      },
      [self](const std::string& id) {
        if (auto* w = self.Get()) w->OnPurchaseSuccess(id);
      },
      [self] {
        if (auto* w = self.Get()) w->OnPurchaseFailed();
      });
}

void cStoreItemIAP::OnPurchaseSuccess(const std::string&) {
  // The hook runs before the redraw, so whatever a subclass changes in it is already in place when
  // the texts are read.
  After_PurchaseSuccess();
  UpdateTextFields();
  RefreshItem();
}

void cStoreItemIAP::OnPurchaseFailed() {
  After_PurchaseFailed();
  UpdateTextFields();
  RefreshItem();
}

void cStoreItemIAP::Refresh() {
  UpdateTextFields();
  RefreshItem();
}

void cStoreItemIAP::SetStoreID(const std::string& storeID) {
  // Setting the same id again does not redraw; Refresh does so unconditionally.
  if (storeID == m_StoreItemID) return;
  m_StoreItemID = storeID;
  UpdateTextFields();
  RefreshItem();
}

// ---------------------------------------------------------------- restore

void cRestorePurchases::Awake() {
  // The end event is static and reaches every living instance, so it also unlocks the button. It
  // can outlast this component, and the handler holds a bare pointer, hence the unsubscribe in
  // OnDestroy.
  m_EndToken = cQuorStoreManager::OnEndMarketRestore.Subscribe([this] { FinishedRestoring(); });
  if (auto* button = GetGameObject().GetComponent<eng::Button>()) {
    eng::Ref<cRestorePurchases> self(this);
    m_ClickToken = button->onClick.Subscribe([self] {
      if (auto* r = self.Get()) r->StartResorePurchases();
    });
  }
}

void cRestorePurchases::OnDestroy() {
  if (m_EndToken) cQuorStoreManager::OnEndMarketRestore.Unsubscribe(m_EndToken);
  m_EndToken = 0;
  if (auto* button = GetGameObject().GetComponent<eng::Button>(); button && m_ClickToken) button->onClick.Unsubscribe(m_ClickToken);
  m_ClickToken = 0;
}

void cRestorePurchases::StartResorePurchases() {
  cQuorStoreManager* f = Facade();
  if (!f || m_IsRestoring) return;
  ResetInput();
  // Locked before the restore begins, so an end event raised inside RestorePurchases still clears
  // the flag; set afterwards, it would stay true and block later restores.
  m_IsRestoring = true;
  // The same page as the settings page's restore button: the player sees the
  // restore run and how it ended.
  if (cRestoringPurchaseScreen* screen = Main::RestoringPurchaseScreen.Get()) screen->ShowRestore();
  f->RestorePurchases();
}

void cCancelPurchases::StartCancelPurchases() { (void)Facade(); }
