/*
 * Pins down what the platform services answer when no service stands behind them: empty names,
 * zero counts, null lookups and events that stay silent. Callers can then use them without first
 * asking whether a service exists.
 */
#include <gtest/gtest.h>

#include "commerce/platform/Notifications.h"
#include "commerce/platform/RemoteDataAndCrossPromo.h"
#include "commerce/platform/ReviewAndSocial.h"
#include "engine/core/World.h"

TEST(PlatformServicesTest, InertServicesAnswerThatNothingIsThere) {
  using namespace Ventrix;
  eng::World world;
  auto* social = world.CreateGameObject("Social")->AddComponent<SocialPlay::SocialPlay>();
  EXPECT_EQ(SocialPlay::SocialPlay::Manager.Get(), social);
  // Addresses are compared: an index out of range gives the very object that Me() returns, not a
  // copy, so the reference stays usable.
  EXPECT_EQ(&social->GetPlayerAtIndex(-5), &SocialPlay::SocialPlay::Me());
  EXPECT_EQ(social->GetNumberOfSocialPlayers(), 0);
  EXPECT_EQ(social->GetLeaderboardMode("weekly"), nullptr);

  // One empty part out of three is enough to make the text incomplete.
  EXPECT_TRUE(LocalNotifications::NotificationText({"Title", "", "Body"}).AnyNullOrEmpty());
  EXPECT_FALSE(LocalNotifications::NotificationText({"T", "S", "B"}).AnyNullOrEmpty());
  EXPECT_TRUE(LocalNotifications::Notification::Nothing()->IsNothing());
  // A default notification is not the "nothing" one; only Nothing() gives that.
  EXPECT_FALSE(LocalNotifications::Notification().IsNothing());
  EXPECT_FALSE(LocalNotifications::Notification::AlertsEnabled());

  EXPECT_EQ(GameServices::GameServices::Agent::SocialName(), "Antisocial");
  EXPECT_FALSE(GameServices::GameServices::Agent::IsLoggedIn());
  RemoteData::cRemoteDataManager data;
  EXPECT_EQ(data.GetRemoteDataSetWithName("x"), nullptr);

  auto* promo = world.CreateGameObject("Promo")->AddComponent<CrossPromo::cCrossPromoVideoPlayer>();
  EXPECT_EQ(CrossPromo::cCrossPromoVideoPlayer::Instance.Get(), promo);
  EXPECT_FALSE(promo->CanShowAds([] { return false; }));
  EXPECT_EQ(promo->GetActiveCatalogGameName(), "");
  // Subscribing never leads to a call: nothing in this build raises these.
  int calls = 0;
  const auto a = GameServices::AbstractGameServicesManager::FirstEverAuthenticatedSuccess.Subscribe([&] { ++calls; });
  const auto b = CrossPromo::cCrossPromoVideoPlayer::VideoShown.Subscribe([&](auto&, auto&) { ++calls; });
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);
  promo->PlayNextVideo(0);
  EXPECT_EQ(calls, 0);
  // The events are static while the lambdas refer to the local counter, so both subscriptions must
  // end before the test returns.
  GameServices::AbstractGameServicesManager::FirstEverAuthenticatedSuccess.Unsubscribe(a);
  CrossPromo::cCrossPromoVideoPlayer::VideoShown.Unsubscribe(b);
}
