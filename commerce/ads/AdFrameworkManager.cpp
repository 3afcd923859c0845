/*
 * Carries advert requests from the game to the native layer and turns the JSON messages that come
 * back into stored rewards, completions and events. A request parks its completion in a member
 * before it asks the native side. For an advert that was shown, Update runs an interstitial's
 * completion once nothing is active, while RewardGivenCallback or CompleteFallback runs a rewarded
 * video's. Rewards wait in m_Rewards by currency until GetLastReward takes them out. Awake
 * installs the hooks through which the input manager and the app state machine reach this
 * component, and OnDestroy takes them down.
 */
#include "commerce/ads/AdFrameworkManager.h"
#include "commerce/ads/VideoAdsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/Main.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataManager.h"
#include "gameplay/input/InputManager.h"
#include "ui/state/GameManager.h"

ENG_COMPONENT(AdFrameworkManager);

namespace {

using Json = nlohmann::ordered_json;
using Native = Ventrix::AdFramework::AdFrameworkInterface;

std::optional<Json> ParseObject(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  // That and valid JSON of another kind, such as [1] or 5, both end as nullopt. The ordered type
  // keeps the keys in message order, which decides the result in RewardGivenCallback.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// A whole number that fits an int; nullopt for anything else (text, fractions,
// infinities, values out of range).
std::optional<int> ToInt(const Json& v) {
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // A float counts when it has no fraction: 30.0 gives 30, 30.5 gives nullopt. The range is
    // tested before the cast because converting an out-of-range double to int is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// An entry that is not a string becomes nullopt instead of being dropped, so positions still match
// the native list: "A", 3, "B" gives "A", nullopt, "B". An answer that does not parse or has no
// "locations" array gives an empty list.
std::vector<std::optional<std::string>> ParseLocations(const std::string& answer) {
  std::vector<std::optional<std::string>> out;
  const std::optional<Json> j = ParseObject(answer);
  if (!j || !j->contains("locations") || !(*j)["locations"].is_array()) return out;
  for (const Json& e : (*j)["locations"]) {
    if (e.is_string()) out.emplace_back(e.get<std::string>());
    else out.emplace_back(std::nullopt);
  }
  return out;
}

// The text form of a JSON value, as the native layer's "canshow" is compared.
std::string TextForm(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The answer is yes when "canshow" is present and its text form is not "0", so the number 1 and
// the string "1" both pass. The message is cleared first, so a caller cannot read a text left over
// from an earlier test.
bool ParseTestAnswer(const std::string& answer, std::optional<std::string>& message) {
  message.reset();
  const std::optional<Json> j = ParseObject(answer);
  if (!j) return false;
  if (j->contains("msg") && (*j)["msg"].is_string()) message = (*j)["msg"].get<std::string>();
  return j->contains("canshow") && TextForm((*j)["canshow"]) != "0";
}

}  // namespace

// These strings must match the ones OnMessage compares, character for character. A name changed in
// one place alone makes OnMessage return false and the message goes unhandled.
Ventrix::AdFramework::CallbackMethodNames AdFrameworkManager::CallbackNames() {
  Ventrix::AdFramework::CallbackMethodNames names;
  names.RewardQueued = "RewardQueuedCallback";
  names.RewardGiven = "RewardGivenCallback";
  names.AdvertHasAudio = "AdvertHasAudioCallback";
  names.BannerAdShowing = "BannerAdvertOpenedCallback";
  return names;
}

void AdFrameworkManager::Awake() {
  Main::AdFrameworkManager = this;
  Native::Attach(this, CallbackNames());
  using Ventrix::AdFramework::SimulatedAdvertLayer;
  if (auto settings = SimulatedAdvertLayer::ReadSettings(eng::Application::PersistentDataPath() /
                                                         SimulatedAdvertLayer::kFileName)) {
    // Connect is given a raw pointer, so the static owner has to keep the layer alive for as long
    // as it is connected. Without readable settings the owner stays null and the connected layer
    // is left as it was.
    s_SimulatedLayer = std::make_unique<SimulatedAdvertLayer>(*settings);
    Native::Connect(s_SimulatedLayer.get());
    eng::Log::Info("AdFramework - the simulated advertising layer is connected");
  }
  // The hooks below are stored in static state and can be called at any later time. They therefore
  // capture a Ref and test it on each call, answering false when there is no manager, rather than
  // holding a bare this.
  eng::Ref<AdFrameworkManager> self(this);
  cInputManager::SetAdvertActiveQuery([self] {
    const AdFrameworkManager* m = self.Get();
    // The false leaves the reward fallback out: input and the state machine see an advert as
    // active only while the native side says so.
    return m && m->IsActive(false);
  });
  // The app state machine paces interstitials through these.
  cGameManager::sAdverts& adverts = cGameManager::m_Adverts;
  adverts.showInterstitial = [self](const std::string& location) {
    AdFrameworkManager* m = self.Get();
    return m && m->ShowInterstitial(location, nullptr);
  };
  adverts.isActive = [self] {
    const AdFrameworkManager* m = self.Get();
    return m && m->IsActive(false);
  };
  adverts.interstitialBlockTime = [] { return static_cast<float>(Native::GetInterstitialBlockTime()); };
  adverts.interstitialSkipCount = [](const std::string& l) { return Native::GetInterstitialSkipCount(l); };
  adverts.interstitialsRemaining = [](const std::string& l) { return Native::GetInterstitialsRemaining(l); };
  adverts.setPaymentMade = [] { Native::SetPaymentMade(1); };
}

void AdFrameworkManager::OnDestroy() {
  // Disconnected before the reset below, so that the native interface is not left pointing at a
  // destroyed object. If another layer has been connected since, it stays.
  if (s_SimulatedLayer && &Native::Layer() == s_SimulatedLayer.get()) Native::Connect(nullptr);
  s_SimulatedLayer.reset();
  // Only the instance that is still registered clears the shared hooks; one that has been replaced
  // must not cut off its successor.
  if (Main::AdFrameworkManager == this) {
    Main::AdFrameworkManager = nullptr;
    cInputManager::SetAdvertActiveQuery(nullptr);
    cGameManager::sAdverts& adverts = cGameManager::m_Adverts;
    adverts.showInterstitial = nullptr;
    adverts.isActive = nullptr;
    adverts.interstitialBlockTime = nullptr;
    adverts.interstitialSkipCount = nullptr;
    adverts.interstitialsRemaining = nullptr;
    adverts.setPaymentMade = nullptr;
  }
}

bool AdFrameworkManager::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "RewardQueuedCallback") RewardQueuedCallback(argument);
  else if (method == "RewardGivenCallback") RewardGivenCallback(argument);
  else if (method == "AdvertHasAudioCallback") AdvertHasAudioCallback(argument);
  else if (method == "BannerAdvertOpenedCallback") BannerAdvertOpenedCallback(argument);
  else return false;
  return true;
}

// Runs only after the native side has accepted an advert, so a refused request or a fallback does
// not touch the blocker. ShouldEnableRewardedVideoButtons reads the same blocker back.
void AdFrameworkManager::BlockInputForAdvert() {
  if (cInputManager* input = Main::InputManager.Get())
    input->SetInputBlockerActive(cInputManager::InputBlocker::AdFramework, true);
}

// ---------------------------------------------------------------- interstitials

std::vector<std::string> AdFrameworkManager::NamedLocations(bool interstitial) {
  return interstitial ? cGameManager::InterstitialLocations() : cVideoAdsManager::Locations();
}

void AdFrameworkManager::Report(bool interstitial, const std::string& location, bool shown, std::string reason) const {
  if (!shown && reason.empty()) {
    // The native side refused: its own test says why.
    std::optional<std::string> message;
    // Only the message is wanted here. The test's yes or no is dropped, since the request has
    // already failed.
    if (interstitial) TestCanShowInterstitial(location, message);
    else TestCanShowRewardedVideo(location, message);
    reason = message && !message->empty() ? *message : "refused";
  }
  AdvertReported.Raise(sAdvertReport{interstitial, location, shown, std::move(reason)});
}

bool AdFrameworkManager::ShowInterstitial(const std::string& location, std::function<void()> onComplete) {
  const cGameManager* game = Main::GameManager.Get();
  // The ShouldShowAdverts hook, when set, replaces the state machine's answer altogether. With
  // neither a hook nor a game manager the request is allowed.
  const bool allowed = ShouldShowAdverts ? ShouldShowAdverts() : (!game || game->ShouldShowAdverts());
  if (!allowed) {
    eng::Log::Info("AdFramework - Show Interstitial failed - interstitials currently blocked");
    Report(true, location, false, "interstitials currently blocked");
    if (onComplete) onComplete();
    return false;
  }
  // The advert in progress keeps its completion: its caller is still waiting.
  if (m_OnInterstitialComplete) {
    eng::Log::Warning("AdFramework - Show Interstitial refused - an interstitial is still in progress");
    Report(true, location, false, "an interstitial is still in progress");
    if (onComplete) onComplete();
    return false;
  }
  // On success the completion stays parked here until Update sees the advert end. On a refusal it
  // is taken back out below and run before returning.
  m_OnInterstitialComplete = std::move(onComplete);
  if (Native::ShowInterstitial(location)) {
    BlockInputForAdvert();
    Report(true, location, true, {});
    return true;
  }
  Report(true, location, false, {});
  eng::Log::Info(fmt::format("Skip location for {} = {}", location, Native::GetInterstitialSkipCount(location)));
  eng::Log::Info(fmt::format("Interstitial block time = {}", Native::GetInterstitialBlockTime()));
  // Cleared before the call: a completion that asks for the next advert must
  // find the slot free.
  std::function<void()> complete = std::move(m_OnInterstitialComplete);
  m_OnInterstitialComplete = nullptr;
  if (complete) complete();
  return false;
}

void AdFrameworkManager::Update() {
  // Advanced first, so that the check below reads the simulated layer's state for this frame.
  if (s_SimulatedLayer) s_SimulatedLayer->Update(eng::Time::RealtimeSinceStartup());
  // None of the messages handled in OnMessage announces the end of an interstitial, so it is read
  // from the native side no longer being active. A running fallback holds the completion back as
  // well.
  if (m_OnInterstitialComplete && !Native::IsActive() && !m_FallbackActive) {
    std::function<void()> complete = std::move(m_OnInterstitialComplete);
    // A moved-from std::function has an unspecified value, so this explicit null is what marks the
    // slot as free. Update would otherwise be able to run the same completion again.
    m_OnInterstitialComplete = nullptr;
    complete();
  }
}

// ---------------------------------------------------------------- rewarded videos

bool AdFrameworkManager::ShowRewardedVideo(const std::string& location, const std::string& currency,
                                           std::function<void(bool)> onComplete) {
  // The parked completion alone cannot show that a video is running: cVideoAdsManager passes
  // nullptr, which leaves the slot empty. The native and fallback tests cover that case.
  if (Native::IsActive() || m_FallbackActive || m_OnRewardedVideoComplete) {
    Report(false, location, false, "an advert is still in progress");
    if (onComplete) onComplete(false);
    return false;
  }
  (void)Native::GetTimeSinceRewardedVideo();
  m_OnRewardedVideoComplete = std::move(onComplete);
  m_RewardValue = 0;
  if (Native::ShowRewardedVideo(location, currency)) {
    BlockInputForAdvert();
    Report(false, location, true, {});
    return true;
  }
  // An accepted fallback counts as shown. The completion stays parked until CompleteFallback runs
  // it.
  if (AttemptFallback(location, currency)) {
    Report(false, location, true, {});
    return true;
  }
  Report(false, location, false, {});
  std::function<void(bool)> complete = std::move(m_OnRewardedVideoComplete);
  m_OnRewardedVideoComplete = nullptr;
  if (complete) complete(false);
  return false;
}

// Reads the location's fallback settings and switches the fallback on only as the last step, so an
// early return false does not activate it. Example: time 20 and cost -5 give a 20 second fallback
// with no skip (-1). A negative time keeps the default of 30, but a time or cost that is not a
// whole number refuses the fallback altogether.
bool AdFrameworkManager::AttemptFallback(const std::string& location, const std::string& currency) {
  const std::optional<std::string> settings = Native::GetRewardFallbackForLocation(location);
  if (!settings || settings->empty()) return false;
  const std::optional<Json> j = ParseObject(*settings);
  if (!j) return false;
  m_FallbackTime = 30;
  m_FallbackSkipCost = -1;
  m_FallbackSkipCurrency = std::string();
  m_FallbackReward = std::max(0, Native::GetRewardValueForLocation(location));
  if (j->contains("time")) {
    const std::optional<int> t = ToInt((*j)["time"]);
    if (!t) return false;
    if (*t >= 0) m_FallbackTime = *t;
  }
  if (j->contains("cost")) {
    const std::optional<int> c = ToInt((*j)["cost"]);
    if (!c) return false;
    m_FallbackSkipCost = *c >= 0 ? *c : -1;
  }
  if (j->contains("currency")) {
    const Json& c = (*j)["currency"];
    // Three outcomes are kept apart: a missing key leaves the empty string set above, a string is
    // taken as it is, and a value of another type gives nullopt.
    m_FallbackSkipCurrency = c.is_string() ? std::optional<std::string>(c.get<std::string>()) : std::nullopt;
  }
  m_FallbackCurrency = currency;
  m_FallbackActive = true;
  return true;
}

// The reward is stored before the flag drops and the completion runs, so a completion that calls
// GetLastReward finds it. Without a reward the entry is amount 0 with error 0, which
// cVideoAdsManager::Update treats as not completed rather than as an error that would start
// another fallback.
void AdFrameworkManager::CompleteFallback(bool giveReward) {
  m_Rewards[m_FallbackCurrency] = sRewardData{giveReward ? m_FallbackReward : 0, 0};
  m_FallbackActive = false;
  std::function<void(bool)> complete = std::move(m_OnRewardedVideoComplete);
  m_OnRewardedVideoComplete = nullptr;
  if (complete) complete(giveReward);
}

void AdFrameworkManager::GetLastReward(const std::string& currency, int& amount, int& error) {
  const auto it = m_Rewards.find(currency);
  if (it == m_Rewards.end()) {
    amount = 0;
    error = 0;
    return;
  }
  amount = it->second.m_Amount;
  error = it->second.m_Error;
  // Erasing the entry keeps one reward from being collected twice. A stored 0 without an error and
  // no entry at all look the same to the caller.
  m_Rewards.erase(it);
}

bool AdFrameworkManager::ShowOfferWall(const std::string& location) {
  if (!Native::ShowOfferWall(location)) return false;
  BlockInputForAdvert();
  return true;
}

void AdFrameworkManager::SetPaymentMade() { Native::SetPaymentMade(1); }

// ---------------------------------------------------------------- queries

bool AdFrameworkManager::IsActive(bool checkFallback) const {
  if (Native::IsActive()) return true;
  return checkFallback && m_FallbackActive;
}

bool AdFrameworkManager::ShouldEnableRewardedVideoButtons() const {
  // A cached video is enough. Without one the answer is still yes while a rewarded request is in
  // progress, recognised by the input blocker being on and a completion being parked.
  if (Native::HasRewardedVideoCache()) return true;
  const cInputManager* input = Main::InputManager.Get();
  return input && input->IsInputBlockerActive(cInputManager::InputBlocker::AdFramework) &&
         static_cast<bool>(m_OnRewardedVideoComplete);
}

std::vector<std::optional<std::string>> AdFrameworkManager::GetInterstitialLocations() const {
  return ParseLocations(Native::GetInterstitialLocations());
}
std::vector<std::optional<std::string>> AdFrameworkManager::GetRewardedVideoLocations() const {
  return ParseLocations(Native::GetRewardedVideoLocations());
}
std::vector<std::optional<std::string>> AdFrameworkManager::GetBannerLocations() const {
  return ParseLocations(Native::GetBannerLocations());
}
std::vector<std::optional<std::string>> AdFrameworkManager::GetOfferWallLocations() const {
  return ParseLocations(Native::GetOfferWallLocations());
}
bool AdFrameworkManager::TestCanShowInterstitial(const std::string& l, std::optional<std::string>& msg) const {
  return ParseTestAnswer(Native::TestCanShowInterstitial(l), msg);
}
bool AdFrameworkManager::TestCanShowRewardedVideo(const std::string& l, std::optional<std::string>& msg) const {
  return ParseTestAnswer(Native::TestCanShowRewardedVideo(l), msg);
}
bool AdFrameworkManager::TestCanShowBanner(const std::string& l, std::optional<std::string>& msg) const {
  return ParseTestAnswer(Native::TestCanShowBanner(l), msg);
}
bool AdFrameworkManager::TestCanShowOfferWall(const std::string& l, std::optional<std::string>& msg) const {
  return ParseTestAnswer(Native::TestCanShowOfferWall(l), msg);
}

// ---------------------------------------------------------------- native call-backs

void AdFrameworkManager::RewardQueuedCallback(std::string_view message) { m_QueuedString = std::string(message); }

// Every key other than "extra" and "error" is taken as a currency with its amount: gems 25 with
// error 0 gives "gems", 25, 0. If there are several such keys, the last one in the message wins. A
// bad error code or amount returns before anything is stored or raised.
void AdFrameworkManager::RewardGivenCallback(std::string_view message) {
  eng::Log::Info("AdFramework - reward given callback - message: " + std::string(message));
  const std::optional<Json> j = ParseObject(message);
  if (!j) {
    eng::Log::Warning("AdFramework - failed to parse reward message.");
    return;
  }
  std::string currency;
  double amount = 0.0;
  int error = 0;
  for (const auto& [key, value] : j->items()) {
    if (key == "extra") continue;
    if (key == "error") {
      const std::optional<int> e = ToInt(value);
      if (!e) {
        eng::Log::Error("AdFramework - reward message has an error code that is not a whole number: " + value.dump());
        return;
      }
      error = *e;
      continue;
    }
    // Only finite numbers that fit an int are amounts: anything else would pay
    // an undefined or wrapped-around reward.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::trunc(value.get<double>()) > std::numeric_limits<int>::max() ||
        std::trunc(value.get<double>()) < std::numeric_limits<int>::min()) {
      eng::Log::Error("AdFramework - reward message has an amount that is not a number in range: " + value.dump());
      return;
    }
    currency = key;
    amount = value.get<double>();
  }
  // Truncation goes toward zero, so 2.9 pays 2 and -0.5 becomes 0 without reaching the warning
  // below. The loop's range check makes this cast well defined.
  m_RewardValue = static_cast<int>(std::trunc(amount));
  if (m_RewardValue < 0) {
    eng::Log::Warning(fmt::format("AdFramework - negative reward {} for {} counts as 0", m_RewardValue, currency));
    m_RewardValue = 0;
  }
  eng::Log::Info(fmt::format("AdFramework - reward - currency = {} amount = {} - error = {}", currency, amount, error));
  // The reward is stored before the event and the completion run, so either of them can already
  // collect it with GetLastReward.
  SetupReward(currency, m_RewardValue, error);
  RewardReceived.Raise(currency, m_RewardValue);
  std::function<void(bool)> complete = std::move(m_OnRewardedVideoComplete);
  m_OnRewardedVideoComplete = nullptr;
  // The completion hears true for a non-zero amount; the error code is left for GetLastReward to
  // report.
  if (complete) complete(m_RewardValue != 0);
  m_QueuedString.reset();
  m_AdHasAudio = false;
}

void AdFrameworkManager::SetupReward(const std::string& currency, int amount, int error) {
  // Assigned, not added: the entry holds the latest reward of its currency.
  m_Rewards[currency] = sRewardData{amount, error};
  if (currency != "offerwall_gems") return;
  cSaveDataComponent_Player* component = Main::SaveDataComponentPlayer.Get();
  cSaveDataPlayer* record = component ? component->GetSaveData() : nullptr;
  // Offer wall gems go on into the player's save record, which may not exist yet. In that case the
  // entry made above is what still holds them.
  if (!record) {
    eng::Log::Info("Offer wall gem reward received before save data is ready.  Will be collected later.");
    return;
  }
  record->AddOfferWallGems(amount);
  if (cSaveDataManager* saves = Main::SaveDataManager.Get()) saves->SaveGame(component);
}

void AdFrameworkManager::AdvertHasAudioCallback(std::string_view message) {
  // Only the exact text "1" means audio. RewardGivenCallback clears the flag again without raising
  // this event.
  m_AdHasAudio = message == "1";
  AdvertsHaveAudio.Raise(m_AdHasAudio);
}

// State starts from "no banner" and the event is raised in every case, so a message that cannot be
// read is announced as false, false, 0. Example: showing 1, top 0, height 90 raises true, false,
// 90.
void AdFrameworkManager::BannerAdvertOpenedCallback(std::string_view message) {
  m_BannerAdShowing = false;
  bool top = false;
  int height = 0;
  if (const std::optional<Json> j = ParseObject(message); j && j->contains("banners") && (*j)["banners"].is_object()) {
    const Json& b = (*j)["banners"];
    // A flag is set only by a non-zero whole number; a missing key, a JSON true or the string "1"
    // reads as false.
    auto flag = [&b](const char* key) {
      if (!b.contains(key)) return false;
      const std::optional<int> v = ToInt(b[key]);
      return v && *v != 0;
    };
    m_BannerAdShowing = flag("showing");
    top = flag("top");
    if (b.contains("height"))
      if (const std::optional<int> h = ToInt(b["height"]); h && *h > 0) height = *h;
  }
  BannerAdvertOpened.Raise(m_BannerAdShowing, top, height);
}
