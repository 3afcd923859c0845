/*
 * Gives commerce tests a fixture with a fresh world, temporary storage and a fake advertising
 * layer. SetUp clears shared state and then redirects preferences and analytics into the fixture's
 * folder, and TearDown destroys the world before clearing again. Tests add components through Add
 * or AddAnalytics, advance them with Frame, and check the result by reading back the analytics
 * file or the captured log.
 */
#pragma once
// A small world for the commerce tests: statics reset before and after, the
// analytics file and preferences in a fresh folder, and a scripted native
// advertising layer that tests can make say yes.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commerce/ads/AdFrameworkManager.h"
#include "commerce/analytics/AnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/services/AdFrameworkInterface.h"
#include "engine/services/AnalyticsSdk.h"
#include "foundation/Main.h"
#include "foundation/privacy/PrivacyHelper.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/run/RunServices.h"
#include "tests/support/TestSupport.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/AppStateLink.h"
#include "ui/state/GameManager.h"
#include "tests/support/Globals.h"

namespace commercetest {

// A successful show sets active and nothing here clears it, so a test ends the advert by setting
// active to false. Block times are appended in call order, so repeated calls stay visible.
struct ScriptedLayer : Ventrix::AdFramework::NativeAdvertLayer {
  bool active = false;
  bool showVideo = false;
  bool showInterstitial = false;
  std::optional<std::string> fallback;
  int rewardValue = 0;
  std::vector<int> interstitialBlocks, bannerBlocks;
  bool IsActive() override { return active; }
  bool ShowRewardedVideo(const std::string&, const std::string&) override {
    if (showVideo) active = true;
    return showVideo;
  }
  bool ShowInterstitial(const std::string&) override {
    if (showInterstitial) active = true;
    return showInterstitial;
  }
  std::optional<std::string> GetRewardFallbackForLocation(const std::string&) override { return fallback; }
  int GetRewardValueForLocation(const std::string&) override { return rewardValue; }
  void SetInterstitialBlockTime(int s) override { interstitialBlocks.push_back(s); }
  void SetBannerBlockTime(int s) override { bannerBlocks.push_back(s); }
};

inline void ResetAll() {
  test::ResetGlobals();
  Ventrix::AdFramework::AdFrameworkInterface::ResetStatics();
  Ventrix::Privacy::PrivacyHelper::ResetStatics();
  eng::AnalyticsSdk::ResetStatics();
  // Hooks and listeners are static and outlive a test; one left set could call into objects of a
  // world already destroyed.
  AdFrameworkManager::ShouldShowAdverts = nullptr;
  AdFrameworkManager::RewardReceived.Clear();
  AdFrameworkManager::BannerAdvertOpened.Clear();
  AdFrameworkManager::AdvertsHaveAudio.Clear();
  Ventrix::Analytics::AbstractAnalyticsManager::Clock = nullptr;
  cAnalyticsManager::FindStoreItem = nullptr;
  cInputManager::SetAdvertActiveQuery(nullptr);
  test::ResetGlobals();
  cGameManager::m_Adverts = {};
}

class Rig : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    eng::Application::SetPersistentDataPath(dir.Path());
    eng::Prefs::UseFile(dir / "prefs.json");
    // Must follow UseFile, so that what is deleted belongs to the temporary file and not to the
    // preferences in use before.
    eng::Prefs::DeleteAll();
    eng::AnalyticsSdk::SetFile(dir / "analytics.jsonl");
  }
  void TearDown() override {
    // Destroyed by hand, since as a member the world would outlive this body and its components
    // would go down after the statics were reset.
    world.reset();
    ResetAll();
  }

  // The world owns the component, so the pointer is valid until TearDown at the latest.
  template <class T> T* Add(const std::string& name) { return world->CreateGameObject(name)->AddComponent<T>(); }
  void Frame(float dt = 1.0f / 60.0f) { world->Tick(dt); }

  // Consent bypassed, as the framework's privacy helper declares it.
  cAnalyticsManager* AddAnalytics() {
    Ventrix::Privacy::PrivacyHelper::ResetStatics();
    world->CreateGameObject("PrivacyHelper")->AddComponent<Ventrix::Privacy::PrivacyHelper>();
    cAnalyticsManager* a = Add<cAnalyticsManager>("Analytics");
    Frame();
    return a;
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "analytics.jsonl");
    // A missing file yields an empty list, while a blank or malformed line makes parse throw and
    // fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["event"]);
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  test::TempDir dir;
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
};

// Matches a substring, so an empty text is found as soon as one line was captured.
inline bool Logged(const eng::LogCapture& log, const std::string& text) {
  for (const auto& l : log.Lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace commercetest
