/*
 * Checks which events get through the analytics manager and what they are called. Game code calls
 * the manager or raises an event it listens to; the manager builds a name and forwards, holds back
 * or drops it depending on consent, and Events() gives what was forwarded. Play time is measured
 * with the static Clock hook and kept in the PLAY_TIME pref across pauses. Several tests compare
 * complete lists, so one event too many fails them as surely as a missing one.
 */
#include "commerce/analytics/AnalyticsManager.h"

#include "commerce/platform/RemoteDataAndCrossPromo.h"
#include "commerce/shop/QuorStore.h"
#include "tests/commerce/CommerceTestRig.h"

using Ventrix::Analytics::AbstractAnalyticsManager;

namespace {
// Makes no manager itself, because the way it is made matters: Add leaves the consent question
// unasked, while AddAnalytics gives one that was asked and bypassed.
class AnalyticsTest : public commercetest::Rig {};
}  // namespace

TEST(AnalyticsNamesTest, PlayTimeBucketsScoreRangesAndSanitising) {
  // The lower bound belongs to its bucket: 14 is still "< 15 seconds" and 15 is not. Three days
  // are 3 * 86400 = 259200 s, so one second less stays in "2-3 days". The last value does not fit
  // in 32 bits.
  struct Bucket {
    long long t;
    const char* name;
  } buckets[] = {{0, "< 15 seconds"},   {14, "< 15 seconds"}, {15, "15-30 seconds"}, {3599, "45-60 mins"},
                 {259199, "2-3 days"}, {259200, "3+ days"},   {1LL << 40, "3+ days"}};
  for (const Bucket& b : buckets) EXPECT_EQ(AbstractAnalyticsManager::GetTimeRangeName(b.t), b.name) << b.t;
  EXPECT_EQ(cAnalyticsManager::GetScoreRange(99), "0 - 99");
  EXPECT_EQ(cAnalyticsManager::GetScoreRange(49999), "35000 - 49999");
  EXPECT_EQ(cAnalyticsManager::GetScoreRange(50000), "50000+");
  // Letters are lowered, and the second argument takes the place of what is not kept: with "" the
  // underscore disappears, with "_" the space becomes an underscore.
  EXPECT_EQ(AbstractAnalyticsManager::SanitiseName("currency_coins", ""), "currencycoins");
  EXPECT_EQ(AbstractAnalyticsManager::SanitiseName("Non Consumable", "_"), "non_consumable");
  EXPECT_EQ(AbstractAnalyticsManager::GetOnlineStatusString(eng::NetworkReachability::CarrierData), "3G");
  EXPECT_EQ(AbstractAnalyticsManager::GetOnlineStatusString(eng::NetworkReachability::LocalAreaNetwork), "Wifi");
  EXPECT_EQ(AbstractAnalyticsManager::GetOnlineStatusString(eng::NetworkReachability::NotReachable), "Offline");
}

TEST_F(AnalyticsTest, EventsBeforeConsentWaitForItAndEventsAfterARefusalAreDropped) {
  // The consent question is not asked yet: the events wait for its answer.
  cAnalyticsManager* a = Add<cAnalyticsManager>("Analytics");
  Frame();
  EXPECT_EQ(Main::AnalyticsManager(), a);
  a->NewDesignEvent("Video:Requested:AdsPopup");
  EXPECT_TRUE(Events().empty());
  // Sends what was waiting before anything newer, so the events keep the order in which they
  // happened.
  a->OnConsentGiven(true);
  a->NewDesignEvent("Video:Requested:FreeGems");
  a->OnConsentGiven(false);  // withdrawn: forwarding stops again
  // The question has been answered by now, so this event is dropped and does not wait for a later
  // yes.
  a->LogVideoWatched("AdsPopup");
  // The session that began while consent was pending is reported when it comes.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Session:Start", "Video:Requested:AdsPopup", "Video:Requested:FreeGems"}));
}

TEST_F(AnalyticsTest, EventsWaitingForARefusedConsentAreNeverSent) {
  cAnalyticsManager* a = Add<cAnalyticsManager>("Analytics");
  Frame();
  // Goes ten past the limit on waiting events, so the refusal is also tried on a full queue.
  for (size_t i = 0; i < cAnalyticsManager::kMaxWaitingEvents + 10; ++i) a->NewDesignEvent("Early");
  // Empties the queue, so the consent given next cannot bring the early events back.
  a->OnConsentGiven(false);
  a->OnConsentGiven(true);
  // The session is still running when consent comes, so its start is reported then, although
  // everything that waited was thrown away.
  EXPECT_EQ(Events(), std::vector<std::string>{"Session:Start"});
}

TEST_F(AnalyticsTest, OnceConsentWasAskedEventsWithoutItAreDropped) {
  cAnalyticsManager* a = AddAnalytics();  // asked and bypassed
  a->OnConsentGiven(false);
  a->NewDesignEvent("Dropped");
  a->OnConsentGiven(true);
  a->NewDesignEvent("Sent");
  const auto events = Events();
  EXPECT_FALSE(Has(events, "Dropped"));
  EXPECT_TRUE(Has(events, "Sent"));
}

TEST_F(AnalyticsTest, TheRunsProgressionReportsBecomeEventsAndStillReachEarlierListeners) {
  std::vector<std::string> earlier;
  // Set before the manager is made: the manager takes over this slot and has to pass each report
  // on to the listener it found there.
  cRunServices::Get().analytics.progression = [&](eProgressionStatus, const std::string& n) { earlier.push_back(n); };
  AddAnalytics();
  cRunServices::Get().analytics.progression(eProgressionStatus::Start, "Level_01");
  cRunServices::Get().analytics.progression(eProgressionStatus::Complete, "Level_01");
  cRunServices::Get().analytics.progression(eProgressionStatus::Fail, "Level_02_ExtraTime");
  const auto events = Events();
  EXPECT_TRUE(Has(events, "Start:Level_01"));
  EXPECT_TRUE(Has(events, "Complete:Level_01"));
  EXPECT_TRUE(Has(events, "Fail:Level_02_ExtraTime"));
  EXPECT_EQ(earlier.size(), 3u);
  // Gone with its manager: the earlier listener gets the slot back.
  world.reset();
  world = std::make_unique<eng::World>();
  cRunServices::Get().analytics.progression(eProgressionStatus::Start, "Level_03");
  // Three reports came through the manager and one directly, each heard once.
  EXPECT_EQ(earlier.size(), 4u);
}

TEST_F(AnalyticsTest, SessionsCountShortPausesOnceAndNeverGoNegative) {
  double now = 1000.0;
  // Set before the manager exists, so the session starts at 1000 and the test alone moves the
  // time.
  AbstractAnalyticsManager::Clock = [&] { return now; };
  cAnalyticsManager* a = AddAnalytics();
  EXPECT_TRUE(a->SessionInProgress());
  now += 100;
  EXPECT_EQ(a->SessionPlayTime(), 100);
  a->OnApplicationPause(true);
  a->OnApplicationPause(true);  // twice: counted once
  // The first pause stores the 100 s. The second finds no session to end; otherwise the time would
  // be added again.
  EXPECT_EQ(eng::Prefs::GetString("PLAY_TIME"), "100");
  now += 40;  // a short trip away counts as play
  a->OnApplicationPause(false);
  now += 10;
  // The 100 s are already stored, so counting goes on from the pause: 40 s away plus 10 s back
  // make 50.
  EXPECT_EQ(a->SessionPlayTime(), 50);
  a->OnApplicationPause(true);
  // The stored 100 and the new 50.
  EXPECT_EQ(a->TotalPlayTime(), 150);
  now += 120;  // a long one does not
  a->OnApplicationPause(false);
  // After 120 s away the count starts again from the return, so the time away is not added.
  EXPECT_EQ(a->SessionPlayTime(), 0);
  now -= 500;  // a clock that runs backwards must not take play time away
  // The clock is now 500 s before the session's start, and the difference is held at 0.
  EXPECT_EQ(a->SessionPlayTime(), 0);
  a->OnApplicationPause(true);
  EXPECT_EQ(a->TotalPlayTime(), 150);
  const auto events = Events();
  // One start from the manager's creation and one from each of the two returns, the short one
  // included. The ends come from the three pauses that had a session to end.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Session:Start"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Session:End"), 3);
}

TEST_F(AnalyticsTest, AStoredPlayTimeThatIsNotDigitsCountsAsZero) {
  // A sign, a leading space, trailing letters, nothing at all, and a number too large for a long
  // long. A lenient parser such as strtoll would read " 12" and "12a" as 12, so the whole text has
  // to be checked.
  for (const char* bad : {"-5", " 12", "12a", "", "99999999999999999999999"}) {
    eng::Prefs::SetString("PLAY_TIME", bad);
    EXPECT_EQ(AbstractAnalyticsManager::RestoreLong("PLAY_TIME", 0), 0) << bad;
  }
  eng::Prefs::SetString("PLAY_TIME", "259200");
  EXPECT_EQ(AbstractAnalyticsManager::RestoreLong("PLAY_TIME", 0), 259200);
}

TEST_F(AnalyticsTest, PurchasesSendResourceBusinessAndDesignEventsOnlyForRealMoney) {
  // An item gives its currency, its amount and its kind. An empty currency, as for "noads", means
  // that no resource event is sent.
  cAnalyticsManager::FindStoreItem = [](const std::string& id) -> std::optional<cAnalyticsManager::sStoreItemInfo> {
    if (id == "coins_pack") return cAnalyticsManager::sStoreItemInfo{"currency_coins", 500, "Consumable"};
    if (id == "noads") return cAnalyticsManager::sStoreItemInfo{"", 0, "NonConsumable"};
    return std::nullopt;
  };
  cAnalyticsManager* a = AddAnalytics();
  // Events sent while the manager was set up, such as the session's start, are left out of the
  // comparison.
  const size_t base = Events().size();
  a->onMarketPurchase("coins_pack", "zodazidav_coins", 1, false, true);
  a->onMarketPurchase("noads", "zodazidav_noads", 1, true, true);    // restored: nothing to report
  a->onMarketPurchase("coins_pack", "zodazidav_coins", 1, false, false);  // virtual: resource only
  // An id the lookup does not know and an empty id both send nothing, even for real money.
  a->onMarketPurchase("unknown", "x", 1, false, true);
  a->onMarketPurchase("", "x", 1, false, true);
  // Through the store's event, whose last flag is the virtual one.
  cQuorStore::OnStorePurchaseCompleted.Raise("noads", "zodazidav_noads", 1, false, false);
  cQuorStore::OnStorePurchaseCompleted.Raise("coins_pack", "zodazidav_coins", 1, false, true);
  const auto all = Events();
  const std::vector<std::string> events(all.begin() + static_cast<long>(base), all.end());
  // Three events for the first purchase and one for the virtual one, then two for "noads" and one
  // for the last virtual purchase.
  EXPECT_EQ(events, (std::vector<std::string>{"Source:currencycoins:IAP:zodazidav_coins",
                                              "IAP:zodazidav_coins:IAP", "Business:consumable:zodazidav_coins",
                                              "Source:currencycoins:IAP:zodazidav_coins",
                                              "IAP:zodazidav_noads:IAP", "Business:nonconsumable:zodazidav_noads",
                                              "Source:currencycoins:IAP:zodazidav_coins"}));
}

TEST_F(AnalyticsTest, GameHappeningsHaveTheirEventNames) {
  cAnalyticsManager* a = AddAnalytics();
  a->LogVideoNotComplete("FreeGems");
  a->LogVideoUnavailable("AdsPopup");
  // A reason is added after the online status, giving "Offline - Timer"; without one the status
  // stands alone.
  a->LogVideoUnavailable("AdsPopup", "Timer");
  a->LogAdvertRemovalScreen(cAnalyticsManager::eAdvertRemoval::IAP);
  a->LogAppLoadTime(true);
  a->LogAppLoadTime(false);  // once per run
  // Raised on the player's own event, which the manager must have subscribed to by itself.
  Ventrix::CrossPromo::cCrossPromoVideoPlayer::VideoShown.Raise("Game", "Title");
  const auto events = Events();
  for (const char* e : {"Video:NotComplete:FreeGems", "Video:Unavailable:AdsPopup:Offline",
                        "Video:Unavailable:AdsPopup:Offline - Timer", "AdsPopup:Choice:IAP",
                        "AppTime:Loading:FirstTime", "CrossPromoVideo:VideoShown:Game:Location:Title"})
    EXPECT_TRUE(Has(events, e)) << e;
  EXPECT_FALSE(Has(events, "AppTime:Loading:Time"));
  // The event is static, so its listeners are removed before other tests can raise it.
  Ventrix::CrossPromo::cCrossPromoVideoPlayer::VideoShown.Clear();
}

TEST_F(AnalyticsTest, ASecondManagerReplacesTheFirstWithAnError) {
  eng::LogCapture log;
  Add<cAnalyticsManager>("A");
  cAnalyticsManager* b = Add<cAnalyticsManager>("B");
  EXPECT_TRUE(commercetest::Logged(log, "AnalyticsManager already initialised"));
  // The newest manager wins, so code that goes through Main reaches the second one in spite of the
  // error.
  EXPECT_EQ(Main::AnalyticsManager(), b);
}
