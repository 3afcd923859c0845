/*
 * Checks the privacy start step and the runtime pieces around it: the service outlet, the language
 * button, build-dependent hiding and the privacy text swap. Listeners register with static state,
 * one tick of a world runs the start step, and recorders show who was told what and how often. The
 * widget tests add a component to an inactive object, fill its fields and then activate it,
 * because the component acts on activation. Static and global state is reset around the tests that
 * use the fixture.
 */
#include "foundation/privacy/PrivacyHelper.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/OpenURL.h"
#include "foundation/privacy/Widgets.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/VentrixConfig.h"
#include "foundation/runtime/VentrixManager.h"
#include "tests/support/Globals.h"

using Ventrix::Privacy::IConsentListener;
using Ventrix::Privacy::IPrivacyListener;
using Ventrix::Privacy::PrivacyHelper;
using namespace Ventrix::Base::Runtime;

namespace {

struct PrivacyRecorder : IPrivacyListener {
  // Keeps names in order of arrival, so one comparison covers which calls came and how many.
  std::vector<std::string> calls;
  void OnConsentWaiting() override { calls.push_back("waiting"); }
  void OnConsentGiven(bool) override { calls.push_back("given"); }
  void OnConsentBypassed() override { calls.push_back("bypassed"); }
};
struct ConsentRecorder : IConsentListener {
  int notIntegrated = 0;
  void OnATTrackingAuthorizationChange() override {}
  void OnCMPNotIntegrated() override { ++notIntegrated; }
  void OnCMPLoaded() override {}
};

class PrivacyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrivacyHelper::ResetStatics();
    VentrixManager::ResetStatics();
  }
  void TearDown() override {
    PrivacyHelper::ResetStatics();
    VentrixManager::ResetStatics();
    test::ResetGlobals();
  }
  // Runs the helper's start step the way the framework manager does.
  void StartHelper(eng::World& world) {
    world.CreateGameObject("PrivacyHelper")->AddComponent<PrivacyHelper>();
    // The start step runs within this tick, so listeners registered before it are told here.
    world.Tick(0.016f);
  }
};

TEST_F(PrivacyTest, EveryPrivacyListenerHearsBypassedExactlyOnce) {
  PrivacyRecorder before, after;
  ConsentRecorder consentBefore, consentAfter;
  PrivacyHelper::RegisterListener(&before);
  // Registering the same listener again must not earn it a second call.
  PrivacyHelper::RegisterListener(&before);
  PrivacyHelper::RegisterListener(&consentBefore);
  // Consent counts as required until the start step has run, and no listener hears anything before
  // that.
  EXPECT_TRUE(PrivacyHelper::ConsentRequired());
  EXPECT_TRUE(before.calls.empty());
  eng::World world;
  StartHelper(world);
  EXPECT_FALSE(PrivacyHelper::ConsentRequired());
  EXPECT_EQ(before.calls, std::vector<std::string>{"bypassed"});
  EXPECT_EQ(consentBefore.notIntegrated, 1);
  EXPECT_EQ(world.Find("PrivacyHelper"), nullptr);  // removed itself
  // After the start step, a privacy listener is told during registration itself. Consent listeners
  // get no such late call, so consentAfter stays at 0.
  PrivacyHelper::RegisterListener(&after);
  PrivacyHelper::RegisterListener(&after);
  PrivacyHelper::RegisterListener(&consentAfter);
  EXPECT_EQ(after.calls, std::vector<std::string>{"bypassed"});
  EXPECT_EQ(consentAfter.notIntegrated, 0);
  // Unregistering also forgets that the listener was told, which is why the next registration
  // brings the count to 2.
  PrivacyHelper::UnregisterListener(&after);
  PrivacyHelper::RegisterListener(&after);
  EXPECT_EQ(after.calls.size(), 2u);  // a new registration is told again
}

TEST_F(PrivacyTest, ListenerRegisteredDuringTheStartStepIsStillToldOnce) {
  struct Chain : PrivacyRecorder {
    PrivacyRecorder* next = nullptr;
    void OnConsentBypassed() override {
      PrivacyRecorder::OnConsentBypassed();
      // Registers from inside a callback, so the set of listeners changes while it is being
      // notified. The newcomer must be told once, neither skipped nor reached both by the
      // notification and by its own registration.
      if (next) PrivacyHelper::RegisterListener(next);
    }
  };
  Chain first;
  PrivacyRecorder second;
  first.next = &second;
  PrivacyHelper::RegisterListener(&first);
  eng::World world;
  StartHelper(world);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls, std::vector<std::string>{"bypassed"});
}

TEST_F(PrivacyTest, PrivacyButtonOpensThePolicyPage) {
  std::string opened;
  // The opener refers to a local variable, so the previous one must be put back before the test
  // ends.
  auto previous = eng::SetUrlOpener([&](const std::string& u) { opened = u; return true; });
  PrivacyHelper::PerformPrivacyButtonAction();
  EXPECT_EQ(opened, PrivacyHelper::DefaultPrivacyPolicyURL);
  eng::SetUrlOpener(previous);
}

struct Service {
  virtual ~Service() = default;
};

TEST(Outlet, ConnectsOnlyTheLastListenerAndKeepsTheFirstConsumer) {
  Outlet<Service> outlet;
  std::vector<char> called;
  EXPECT_FALSE(outlet.Connect([&] { called.push_back('a'); }));
  // Without a consumer, Connect returns false and keeps the callback, replacing the one before it.
  // That is why 'a' is not called when the consumer arrives.
  EXPECT_FALSE(outlet.Connect([&] { called.push_back('b'); }));
  auto first = std::make_shared<Service>();
  outlet.SetConsumer(first);
  EXPECT_EQ(called, std::vector<char>{'b'});
  // With a consumer present, Connect returns true and does not run the callback, so the caller has
  // to act on the result itself.
  EXPECT_TRUE(outlet.Connect([&] { called.push_back('c'); }));
  EXPECT_EQ(called.size(), 1u);
  try {
    outlet.SetConsumer(std::make_shared<Service>());
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Consumer already set.");
  }
  EXPECT_EQ(outlet.Consumer(), first);
  // A fresh outlet is needed, as the first one already has a consumer and could fail for that
  // reason instead.
  Outlet<Service> empty;
  try {
    empty.SetConsumer(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Consumer cannot be null");
  }
}

TEST_F(PrivacyTest, LanguageButtonHidesForMissingLanguagesAndSwitchesOnlyWhenNeeded) {
  std::string current = "en";
  int switches = 0;
  // The bridge is shared by the whole process and these callbacks refer to locals, so nothing may
  // call them after the test body ends.
  auto& bridge = LocalisationBridge::Get();
  bridge.enabledLanguageCodes = [] { return std::vector<std::string>{"en", "fr"}; };
  bridge.currentLanguageCode = [&] { return current; };
  bridge.setCurrentLanguageCode = [&](const std::string& c) { current = c; ++switches; };
  eng::World world;
  auto make = [&](const char* code) {
    auto* go = world.CreateGameObject(code);
    // The button compares its code with the enabled languages on activation, so the code must be
    // set first. "de" is not among them, and that button hides itself.
    go->SetActive(false);
    auto* b = go->AddComponent<cChangeLanguageButton>();
    b->m_LanguageCode = code;
    go->SetActive(true);
    return b;
  };
  auto* de = make("de");
  EXPECT_FALSE(de->GetGameObject().ActiveSelf());
  auto* en = make("en");
  auto* fr = make("fr");
  EXPECT_TRUE(fr->GetGameObject().ActiveSelf());
  // English is already current, so the press must not reach the setter. Pressing "fr" does, and
  // both buttons then read the new language.
  en->ButtonPress();
  EXPECT_EQ(switches, 0);
  fr->ButtonPress();
  EXPECT_EQ(current, "fr");
  EXPECT_TRUE(fr->IsCurrentLanguage());
  EXPECT_FALSE(en->IsCurrentLanguage());
}

TEST_F(PrivacyTest, DisableOnDeviceFollowsPlatformAndTheKindOfBuild) {
  struct Case {
    const char* build;  // nullptr: no setting
    bool android, ios, editor, review, store;
    bool staysActive;
  };
  // The Android switch hides the object, while the review and store switches each act in their own
  // kind of build. In the last row both are set, but without a BuildType neither applies, so the
  // object stays.
  const Case cases[] = {
      {"Store", false, true, true, false, false, true},   // iOS and editor switches mean nothing here
      {"Store", true, false, false, false, false, false},
      {"Store", false, false, false, true, false, true},  // review-only object in a store build
      {"Store", false, false, false, false, true, false},
      {"Review", false, false, false, true, false, false},
      {"Review", false, false, false, false, true, true},
      {nullptr, false, false, false, true, true, true},   // a development build
  };
  for (const Case& c : cases) {
    // The manager is static state, so each case drops the one left by the case before.
    VentrixManager::ResetStatics();
    auto cfg = std::make_shared<VentrixConfig>();
    // Settings are a flat list in which a key is followed by its value.
    if (c.build) cfg->settings = {"BuildType", c.build};
    eng::World world;
    auto* mgo = world.CreateGameObject("VentrixManager");
    // The configuration is assigned before activation so that the manager has it when it starts.
    mgo->SetActive(false);
    mgo->AddComponent<VentrixManager>()->config = cfg;
    mgo->SetActive(true);
    auto* go = world.CreateGameObject("Widget");
    go->SetActive(false);
    auto* d = go->AddComponent<Quorvin::UI::cDisableOnDevice>();
    d->m_DisableOnAndroid = c.android;
    d->m_DisableOniOS = c.ios;
    d->m_DisableInEditor = c.editor;
    d->m_DisableOnReviewBuild = c.review;
    d->m_DisableOnStoreBuild = c.store;
    go->SetActive(true);
    EXPECT_EQ(go->ActiveSelf(), c.staysActive) << (c.build ? c.build : "(none)") << " review=" << c.review
                                               << " store=" << c.store << " android=" << c.android;
  }
}

TEST_F(PrivacyTest, PrivacyTextSwapShowsTheDefaultText) {
  eng::World world;
  auto* def = world.CreateGameObject("Default");
  // Both texts start in the opposite state to the one expected, so the test fails if the swap does
  // nothing.
  def->SetActive(false);
  auto* gdpr = world.CreateGameObject("Gdpr");
  auto* go = world.CreateGameObject("Swap");
  go->SetActive(false);
  auto* swap = go->AddComponent<PrivacyButtonTextSwap>();
  swap->defaultText = def;
  swap->gdprAppliesText = gdpr;
  go->SetActive(true);
  EXPECT_TRUE(def->ActiveSelf());
  EXPECT_FALSE(gdpr->ActiveSelf());
}

}  // namespace
