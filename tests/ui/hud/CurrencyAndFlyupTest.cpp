// Cash bars, the resource counter and the currency fly-ups of the heads-up display.

#include <gtest/gtest.h>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "gameplay/resources/Resource.h"
#include "tests/ui/hud/ScreensRig.h"
#include "ui/currency/ResourceCounter.h"
#include "ui/flyup/FlyupScreen.h"

namespace {

using uitest::ScreensRig;
constexpr ePage HUD = ePage::HUD_SCREEN;
// Path of the cash bar below the page. The tests append \"/Amount\" for its text and \"/Coin\" for
// its icon.
const std::string kCash = "Content/Top/CashBar";

TEST(CurrencyBar, EveryChangePopsTheTextAndSpinsTheCoinThenSettles) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  // Sixty frames, about a second, let any pop from the page opening die away, so the scale starts
  // from exactly 1.
  rig.Tick(60);
  cCurrencyBar* bar = rig.Find<cCurrencyBar>(HUD, kCash);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_TextScale.x, 1.0f);

  rig.Bars().Refresh(120);
  rig.Bars().Refresh(130);  // two in one frame: the second starts the same pop again
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "130");
  // A second pop stacked on the first would give 1.25 * 1.25 = 1.5625; starting the same pop again
  // keeps it at 1.25.
  EXPECT_EQ(bar->m_TextScale.x, 1.25f);
  EXPECT_EQ(bar->m_TextScale.y, 1.25f);
  EXPECT_EQ(bar->m_fMeshSpinSpeed, 1800.0f);
  EXPECT_EQ(rig.Find<eng::RectTransform>(HUD, kCash + "/Amount")->LocalScale().x, 1.25f);

  rig.Tick(16);  // 0.27 s: the pop has shrunk back, exactly to 1
  EXPECT_EQ(bar->m_TextScale.x, 1.0f);
  EXPECT_LT(bar->m_fMeshSpinSpeed, 1800.0f);
  // The spin outlasts the pop: the text is back at its size while the coin is still slowing down
  // from 1800.
  EXPECT_GT(bar->m_fMeshSpinSpeed, 180.0f);
}

TEST(CurrencyBar, TheFlatCoinNarrowsAsItTurnsButNeverVanishesEdgeOn) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  auto* coin = rig.Find<eng::RectTransform>(HUD, kCash + "/Coin");
  ASSERT_NE(coin, nullptr);
  rig.Bars().Refresh(50);  // the fast turn sweeps through edge-on many times
  // Both start at the opposite end of the range, so the first frames replace them with real
  // scales.
  float narrowest = 1.0f, widest = 0.0f;
  for (int i = 0; i < 240; ++i) {
    rig.Tick(1);
    narrowest = std::min(narrowest, coin->LocalScale().x);
    widest = std::max(widest, coin->LocalScale().x);
    // The turn is shown by the width alone. A real rotation would make the coin differ from its
    // parent.
    EXPECT_EQ(coin->Rotation(), coin->Parent()->Rotation());  // never turned away from the screen
  }
  // The width stops at the rim's and goes no lower. The check after it makes sure that the coin
  // also opens to almost full width and is not simply stuck at the rim.
  EXPECT_NEAR(narrowest, cCurrencyBar::kRimWidth, 1e-4f);
  EXPECT_GT(widest, 0.95f);
}

TEST(ResourceCounter, CountsThroughInRealTimeAndEndsExactlyOnTheValue) {
  ScreensRig rig;
  auto cash = std::make_shared<cResource>();
  cash->m_ResourceName = "Cash";
  // The resource lives in this test alone, so it is kept out of the save data.
  cash->m_HasSaveData = false;
  cash->SetValue(10.0f);
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>("Counter", &rig.ui->GetTransform());
  auto* value = rig.world.CreateGameObjectWith<eng::RectTransform>("Value", &go->GetTransform())->AddComponent<eng::Label>();
  auto* counter = go->AddComponent<cResourceCounter>();
  counter->m_Value = value;
  counter->m_Resource = cash;
  counter->OnDisable();
  counter->OnEnable();  // subscribes now that the resource is set
  counter->OnAwake();
  EXPECT_EQ(value->Text(), "10");

  // Scaled time stands still from here on, as in a paused game, so only a counter that runs on
  // real time can reach 20.
  eng::Time::SetTimeScale(0.0f);
  cash->Add(10.0f);
  std::vector<long long> seen;
  for (int i = 0; i < 40; ++i) {
    rig.Tick();
    // Repeated values are skipped, so the size is the number of changes seen. A counter that
    // jumped would leave at most two entries, 10 and 20.
    if (seen.empty() || seen.back() != counter->m_CurrentValue) seen.push_back(counter->m_CurrentValue);
  }
  EXPECT_GT(seen.size(), 3u) << "it counts through values between";
  EXPECT_EQ(seen.back(), 20);
  EXPECT_EQ(value->Text(), "20");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

struct FlyupRig : ScreensRig {
  FlyupRig() {
    manager->ShowPage(HUD);
    SettleTransitions();
    Tick();  // the cash bar's coin registers as the target at its first frame
  }
  cFlyupScreen& Flyups() { return *Main::FlyupScreen.Get(); }
  // Counts the pooled and the flying copies together, since both stay under the holder; 0 if the
  // holder is not there.
  size_t Copies() {
    eng::GameObject* holder = FindObject(HUD, "Content/Flyups/CURRENCY Holder");
    return holder ? holder->GetTransform().ChildCount() : 0;
  }
};

TEST(Flyup, FiveAtOnceUseTheFourPooledAndOneNewAndAllReturn) {
  FlyupRig rig;
  ASSERT_EQ(rig.Flyups().PooledCount(eFlyupType::CURRENCY), 4u);
  ASSERT_EQ(rig.Copies(), 4u);
  for (int i = 0; i < 5; ++i)
    rig.Flyups().PlayFlyup(eFlyupType::CURRENCY, {0, 0, 0}, eFlyupTarget::CURRENCY_BAR, 250);
  // Four come from the pool and the fifth is made on demand, so the pool is at 0 and the holder at
  // 5. After landing, the new one joins the pool too, which then holds 5.
  EXPECT_EQ(rig.Flyups().PooledCount(eFlyupType::CURRENCY), 0u);
  EXPECT_EQ(rig.Copies(), 5u);
  rig.Tick(10);
  EXPECT_NE(rig.Text(HUD, kCash + "/Amount"), "250") << "the value lands with the icon, not before";
  rig.Tick(60);
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "250");
  EXPECT_EQ(rig.Flyups().PooledCount(eFlyupType::CURRENCY), 5u);
  EXPECT_EQ(rig.Copies(), 5u) << "fly-ups are never destroyed";
}

TEST(Flyup, TheRunsCurrencyFlyupGoesThroughTheRunServices) {
  FlyupRig rig;
  cRunServices::Get().ui.playCurrencyFlyup(5, {0, 0, 0}, 75);
  // One of the four pooled copies is in the air, which shows that the service call reached the
  // fly-up screen.
  EXPECT_EQ(rig.Flyups().PooledCount(eFlyupType::CURRENCY), 3u);
  rig.Tick(70);
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "75");
}

TEST(Flyup, AUIFlyupStartsWhereItsPointIsOnScreenAndCarriesItsTextOrValue) {
  FlyupRig rig;
  eng::GameObject* camGo = rig.world.CreateGameObject("UICamera");
  camGo->GetTransform().SetPosition({0, 0, 10});
  auto* uiCamera = camGo->AddComponent<eng::CameraComponent>();
  uiCamera->orthographic = true;
  rig.manager->m_UICamera = uiCamera;
  eng::Transform* main = &eng::CameraComponent::Main()->GetGameObject().GetTransform();
  main->SetPosition({3, 12, -20});  // looks elsewhere: only the screen position is shared

  const eng::Bounds ui = rig.Flyups().m_UIBounds;
  struct Case { glm::vec3 start; const char* text; long long value; };
  const Case cases[] = {{{1.0f, 2.0f, 0.0f}, "+5", 0}, {{-2.0f, -1.5f, 0.0f}, "", 40}};
  for (const Case& c : cases) {
    // The expected place is worked out the same way in three steps: world to screen, screen to
    // viewport (0 to 1), then into the bounds as min + v * (max - min). With bounds from -400 to
    // 400, v = 0.25 would give -200.
    const glm::vec3 screen = uiCamera->GetCamera().WorldToScreen(c.start);
    const glm::vec2 v = uiCamera->GetCamera().ScreenToViewport(glm::vec2(screen));
    ASSERT_GT(v.x, 0.0f); ASSERT_LT(v.x, 1.0f); ASSERT_GT(v.y, 0.0f); ASSERT_LT(v.y, 1.0f);
    const size_t before = rig.Flyups().PooledCount(eFlyupType::CURRENCY);
    // An empty text stands for the value form, so the two cases go through different overloads.
    if (*c.text) rig.Flyups().PlayUIFlyup(eFlyupType::CURRENCY, c.start, eFlyupTarget::CURRENCY_BAR, c.text);
    else rig.Flyups().PlayUIFlyup(eFlyupType::CURRENCY, c.start, eFlyupTarget::CURRENCY_BAR, c.value);
    ASSERT_EQ(rig.Flyups().PooledCount(eFlyupType::CURRENCY), before - 1);
    // The one just taken is the highest-numbered copy still out: find it by its timer.
    cFlyup* flying = nullptr;
    std::vector<cFlyup*> all;
    rig.FindObject(HUD, "Content/Flyups/CURRENCY Holder")->GetComponentsInChildren<cFlyup>(all, true);
    // No frame has run since the launch, so the new fly-up is active with its timer at exactly 0.
    // The value must match as well: 0 for the text case, 40 for the other.
    for (cFlyup* f : all)
      if (f->GetGameObject().ActiveSelf() && f->m_fTimer == 0.0f && f->m_nUpdateTargetValue == c.value) flying = f;
    ASSERT_NE(flying, nullptr);
    const glm::vec3 at = flying->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, ui.min.x + v.x * (ui.max.x - ui.min.x), 0.5f) << c.text;
    EXPECT_NEAR(at.y, ui.min.y + v.y * (ui.max.y - ui.min.y), 0.5f) << c.text;
    if (*c.text && flying->m_Text) {  // the coin has no label
      EXPECT_EQ(flying->m_Text->Text(), c.text);
    }
    // Long enough for the icon to land and return, so the next case starts with no other copy in
    // flight.
    rig.Tick(70);
  }
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "40") << "the value form lands as the other forms do";
}

TEST(Flyup, ATargetNobodyRegisteredSkipsTheIconButKeepsTheValue) {
  ScreensRig rig;
  rig.manager->ShowPage(HUD);  // shown, but no frame yet: the target has not registered
  eng::LogCapture log;
  Main::FlyupScreen->PlayFlyup(eFlyupType::CURRENCY, {0, 0, 0}, eFlyupTarget::CURRENCY_BAR, 90);
  EXPECT_TRUE(log.Contains("no target CURRENCY_BAR", eng::LogLevel::Warning));
  // No copy was taken from the pool, and the amount below is already 90 without a frame having
  // run: with no flight to wait for, the value is applied at once.
  EXPECT_EQ(Main::FlyupScreen->PooledCount(eFlyupType::CURRENCY), 4u);
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "90");
}

}  // namespace

namespace {

TEST(CurrencyBar, ShowsTheCashResourceAndFallsBackToTheRecordsMirror) {
  // One balance: the bars read the Cash resource (through the run's cash slot). Only a
  // world without the resource system reads the player record's currency field, which
  // mirrors Cash whenever it changes.
  ScreensRig rig;
  // The two sources are given different amounts, so the text tells which one was read: 120 is the
  // Cash resource, 480 the player record.
  rig.cash = 120.0f;
  cRunServices::Get().save.getCurrency = [] { return 480; };
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "120");

  // With the cash slot empty the bar has to use the record. The page is hidden and shown again so
  // that the bar reads its balance anew.
  cRunServices::Get().cash.value = nullptr;
  rig.manager->HidePage(HUD);
  rig.SettleTransitions();
  rig.manager->ShowPage(HUD);
  rig.SettleTransitions();
  EXPECT_EQ(rig.Text(HUD, kCash + "/Amount"), "480");
}

}  // namespace
