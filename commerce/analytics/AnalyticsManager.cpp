/*
 * Turns game happenings into named analytics events and hands them to the base class, which
 * applies the consent rules. Awake fills callback slots owned by other systems, and Start
 * subscribes to sign-in, promotion and store events. OnDestroy undoes both before the base clears
 * the instance pointer. Purchases are looked up in the store first, and the item found there
 * decides which events are sent.
 */
#include "commerce/analytics/AnalyticsManager.h"

#include "commerce/platform/RemoteDataAndCrossPromo.h"
#include "commerce/shop/QuorStore.h"
#include "commerce/platform/ReviewAndSocial.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "foundation/runtime/VentrixManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/state/GameManager.h"

ENG_COMPONENT(cAnalyticsManager);

// Gives null when there is no instance yet or when the instance is of another type, so callers
// must check it.
cAnalyticsManager* Main::AnalyticsManager() {
  return dynamic_cast<cAnalyticsManager*>(Ventrix::Analytics::AbstractAnalyticsManager::Instance());
}

namespace {
// Fills the run's progression slot; whoever listened before (the app's summary)
// keeps hearing the reports.
struct ProgressionForwarder {
  // The slot can outlive the component, so the reference is checked at each call. The previous
  // listener is called even when the manager is gone.
  eng::Ref<cAnalyticsManager> self;
  std::function<void(eProgressionStatus, const std::string&)> previous;
  // The status is converted by number, so both enums must keep the same values for the same
  // states.
  void operator()(eProgressionStatus status, const std::string& name) const {
    if (cAnalyticsManager* m = self.Get())
      m->NewProgressionEvent(static_cast<cAnalyticsManager::ProgressionStatus>(static_cast<int>(status)), name);
    if (previous) previous(status, name);
  }
};
}  // namespace

void cAnalyticsManager::Awake() {
  AbstractAnalyticsManager::Awake();
  auto& slot = cRunServices::Get().analytics.progression;
  // The right-hand side copies the old slot before the assignment replaces it, which makes a
  // chain: this manager first, then whoever was there before.
  slot = ProgressionForwarder{this, slot};
  // The callbacks below capture this checked reference instead of a raw pointer, because their
  // slots belong to other systems.
  eng::Ref<cAnalyticsManager> self(this);
  // The advert-removal offer's choices.
  cButtonActions::Register(eButton::ADS_NO_THANKS, [self](cButton*) {
    if (cAnalyticsManager* m = self.Get()) m->LogAdvertRemovalScreen(eAdvertRemoval::Enable);
  });
  cGameManager::m_Adverts.logAdvertRemovalIAP = [self] {
    if (cAnalyticsManager* m = self.Get()) m->LogAdvertRemovalScreen(eAdvertRemoval::IAP);
  };
  cLoadingScreen::s_LogAppLoadTime = [self](bool firstTime) {
    if (cAnalyticsManager* m = self.Get()) m->LogAppLoadTime(firstTime);
  };
}

// These handlers capture a raw this, so each token has to be given back in OnDestroy, or a later
// event would call into a destroyed object.
void cAnalyticsManager::Start() {
  AbstractAnalyticsManager::Start();
  m_AuthToken = Ventrix::GameServices::AbstractGameServicesManager::FirstEverAuthenticatedSuccess.Subscribe(
      [this] { LogInfirstTimeNativeService(); });
  m_VideoShownToken = Ventrix::CrossPromo::cCrossPromoVideoPlayer::VideoShown.Subscribe(
      [this](const std::string& video, const std::string& location) { LogCrossPromoVideoShown(video, location); });
  m_PurchaseToken = cQuorStore::OnStorePurchaseCompleted.Subscribe(
      [this](const std::string& id, const std::string& storeId, int64_t amount, bool restored, bool isVirtual) {
        // The event's last flag says "virtual" (paid in game currency).
        onMarketPurchase(id, storeId, static_cast<int>(amount), restored, !isVirtual);
      });
  m_FailedToken = cQuorStore::OnStorePurchaseFailed.Subscribe(
      [this](const std::string& id, eng::purchasing::PurchaseFailureReason) { onFailedMarketPurchase(id, ""); });
  m_Subscribed = true;
}

void cAnalyticsManager::OnDestroy() {
  // False when the component is destroyed before Start ran; the tokens then belong to no
  // subscription.
  if (m_Subscribed) {
    Ventrix::GameServices::AbstractGameServicesManager::FirstEverAuthenticatedSuccess.Unsubscribe(m_AuthToken);
    Ventrix::CrossPromo::cCrossPromoVideoPlayer::VideoShown.Unsubscribe(m_VideoShownToken);
    cQuorStore::OnStorePurchaseCompleted.Unsubscribe(m_PurchaseToken);
    cQuorStore::OnStorePurchaseFailed.Unsubscribe(m_FailedToken);
    m_Subscribed = false;
  }
  // Has to come before the base OnDestroy, which clears the instance. If a newer manager has taken
  // over, these slots hold its callbacks and are left alone.
  if (Instance() == this) {
    cButtonActions::Unregister(eButton::ADS_NO_THANKS);
    cGameManager::m_Adverts.logAdvertRemovalIAP = nullptr;
    cLoadingScreen::s_LogAppLoadTime = nullptr;
  }
  auto& slot = cRunServices::Get().analytics.progression;
  // Takes this link out only if it is still the outermost one; a listener that wrapped it later
  // stays, and the forwarder then just passes reports on. Assigning a std::function copies its
  // source before the old target is destroyed, so reading from inside the slot works.
  if (const auto* mine = slot.target<ProgressionForwarder>(); mine && mine->self == this) slot = mine->previous;
  AbstractAnalyticsManager::OnDestroy();
}

void cAnalyticsManager::LogVideoWatched(const std::string& location) { NewDesignEvent("Video:Watched:" + location); }
void cAnalyticsManager::LogVideoNotComplete(const std::string& location) {
  NewDesignEvent("Video:NotComplete:" + location);
}
void cAnalyticsManager::LogVideoFailed(const std::string& location) { NewDesignEvent("Video:Failed:" + location); }

// The connection state is part of the name. Location "Shop" on a local network with fallback
// "Promo" gives "Video:Unavailable:Shop:Wifi - Promo"; with no fallback the name ends at "Wifi".
void cAnalyticsManager::LogVideoUnavailable(const std::string& location, const std::string& fallback, int) {
  std::string name = "Video:Unavailable:" + location + ":" +
                     GetOnlineStatusString(Ventrix::Base::Runtime::VentrixManager::PolledReachability());
  if (!fallback.empty()) name += " - " + fallback;
  NewDesignEvent(name);
}

// A value without a registered name comes back as its number, so the event is still sent and can
// be told apart.
std::string cAnalyticsManager::AdvertRemovalName(eAdvertRemoval choice) {
  for (const auto& [value, name] : eng::EnumNames<eAdvertRemoval>::Get())
    if (value == choice) return name;
  return std::to_string(static_cast<int>(choice));
}

void cAnalyticsManager::LogAdvertRemovalScreen(eAdvertRemoval choice) {
  NewDesignEvent("AdsPopup:Choice:" + AdvertRemovalName(choice));
}

// Reports once per manager, however often the loading screen calls. The flag is set even if the
// event is then dropped for lack of consent.
void cAnalyticsManager::LogAppLoadTime(bool firstLaunch) {
  if (m_LoadTimeLogged) return;
  m_LoadTimeLogged = true;
  NewDesignEvent(firstLaunch ? "AppTime:Loading:FirstTime" : "AppTime:Loading:Time",
                 static_cast<float>(eng::Time::RealtimeSinceStartup()));
}

void cAnalyticsManager::LogCrossPromoVideoShown(const std::string& video, const std::string& location) {
  // The value is the time since the app started, not how long the video ran.
  NewDesignEvent("CrossPromoVideo:VideoShown:" + video + ":Location:" + location,
                 static_cast<float>(eng::Time::RealtimeSinceStartup()));
}

void cAnalyticsManager::LogCrossPromoVideoPressed(const std::string& video, const std::string& location) {
  NewDesignEvent("CrossPromoVideo:VideoPressed:" + video + ":Location:" + location,
                 static_cast<float>(eng::Time::RealtimeSinceStartup()));
}

// A restored or virtual purchase still reports the currency it grants, but stops before the
// business events, which count new real-money purchases only. For a new real purchase of a
// "Consumable" item with currency "Gems", reward 500 and store id "pack1", this sends a source of
// 500 "gems", a business event with cart type "consumable", and "Business:consumable:pack1".
void cAnalyticsManager::onMarketPurchase(const std::string& strID, const std::string& strStoreID, int, bool bRestored,
                                         bool bRealIAP) {
  if (strID.empty()) return;
  // FindStoreItem, when set, replaces the store lookup entirely. An id that is not found sends
  // nothing.
  const std::optional<sStoreItemInfo> item = FindStoreItem ? FindStoreItem(strID) : StoreItemInfo(strID);
  if (!item) return;
  if (!item->m_Currency.empty())
    NewResourceEvent(FlowType::Source, SanitiseName(item->m_Currency, ""), static_cast<float>(item->m_Reward), "IAP",
                     strStoreID);
  if (bRestored || !bRealIAP) return;
  const std::string cartType = SanitiseName(item->m_ProductType, "_");
  NewBusinessEvent("IAP", 1, strStoreID, "IAP", cartType);
  NewDesignEvent("Business:" + cartType + ":" + strStoreID);
}

void cAnalyticsManager::onFailedMarketPurchase(const std::string& strID, const std::string&) {
  if (!strID.empty()) (void)(FindStoreItem ? FindStoreItem(strID) : StoreItemInfo(strID));
}

// Gives nullopt both when there is no store and when the id is unknown. An item without a currency
// gets an empty one, which makes onMarketPurchase skip the resource event. Product types other
// than Consumable are all named "NonConsumable".
std::optional<cAnalyticsManager::sStoreItemInfo> cAnalyticsManager::StoreItemInfo(const std::string& id) {
  const cQuorStore* store = Main::QuorStore.Get();
  const cQuorStoreItem* item = store ? store->GetStoreItem(id) : nullptr;
  if (!item) return std::nullopt;
  return sStoreItemInfo{item->m_Currency.value_or(""), item->m_Reward,
                        item->m_Type == eng::purchasing::ProductType::Consumable ? "Consumable" : "NonConsumable"};
}

void cAnalyticsManager::LogInfirstTimeNativeService() {
  (void)Ventrix::GameServices::GameServices::Agent::SocialName();
}

// Arguments are read as name and value in turn: "Run" with a, 1, b, 2 logs "Run = a : 1 + b : 2".
// Goes to the log only, not to the SDK.
void cAnalyticsManager::LogEvent(const std::string& name, const std::vector<std::string>& args) {
  if (!m_DebugLogging) return;
  std::string line = name + " = ";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += (i % 2 == 1) ? " : " : " + ";
    line += args[i];
  }
  eng::Log::Info(line);
}

// Each test relies on the ones before it, so the limits must stay in rising order. 99 gives "0 -
// 99", 100 gives "100 - 499" and 50000 gives "50000+"; negative scores also land in "0 - 99".
std::string cAnalyticsManager::GetScoreRange(int score) {
  if (score < 100) return "0 - 99";
  if (score < 500) return "100 - 499";
  if (score < 1000) return "500 - 999";
  if (score < 3000) return "1000 - 2999";
  if (score < 6000) return "3000 - 5999";
  if (score < 10000) return "6000 - 9999";
  if (score < 20000) return "10000 - 19999";
  if (score < 35000) return "20000 - 34999";
  if (score <= 49999) return "35000 - 49999";
  return "50000+";
}
