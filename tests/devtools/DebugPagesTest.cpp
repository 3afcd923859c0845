// The developer pages in the canvas: the console and history pages over their
// managers (rows, filters, buttons, the disabled notice), the developer menu's
// category panel and back button, the finger marker and the inspector examples.

#include <gtest/gtest.h>

#include "commerce/shop/QuorStore.h"
#include "devtools/adverts/AdDiagnostics.h"
#include "devtools/adverts/AdLocationPage.h"
#include "devtools/console/DebugConsoleManager.h"
#include "devtools/console/DebugConsoleScreen.h"
#include "engine/canvas/ScrollRect.h"
#include "ui/controls/ScrollBar.h"
#include "devtools/examples/InspectorExamples.h"
#include "devtools/history/UserHistoryManager.h"
#include "devtools/history/UserHistoryScreen.h"
#include "devtools/menu/DebugMenu.h"
#include "devtools/menu/FingerPosTest.h"
#include "devtools/menu/FrameRateOverlay.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "foundation/Main.h"
#include "tests/engine/canvas/CanvasTestUtil.h"
#include "tests/gameplay/input/InputTestRig.h"
#include "ui/buttons/Button.h"
#include "ui/controls/Shapes.h"
#include "tests/support/Globals.h"

namespace {

using eng::LogLevel;

// A 1080 x 1920 canvas with the DevTools managers and a switched-off page object.
struct PageRig : ::testing::Test {
  // The world inside owns every object the rig points at, so the raw pointers below are never
  // deleted here and are good for as long as this member lives.
  canvastest::UiWorld ui;
  eng::GameObject* page = nullptr;
  cDebugConsoleManager* console = nullptr;
  cUserHistoryManager* history = nullptr;

  void SetUp() override {
    test::ResetGlobals();
    // Set and applied before the page is created, because the page is anchored from corner to
    // corner and takes its size from the canvas.
    ui.scaler->SetReferenceResolution({1080, 1920});
    ui.canvas->Refresh();
    eng::GameObject* tools = ui.world.CreateGameObject("DevTools");
    console = tools->AddComponent<cDebugConsoleManager>();
    history = tools->AddComponent<cUserHistoryManager>();
    page = canvastest::Ui(ui.world, "Content", ui.root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Off until Open, so a test can first log lines or add further components and the screen then
    // comes alive with everything in place.
    page->SetActive(false);
  }
  void TearDown() override { test::ResetGlobals(); }
  // Adds the screen while the page is still off, switches the page on and ticks two frames, so
  // that its rows are placed by the time a test looks at them. The page object owns the returned
  // component.
  template <class T> T* Open() {
    T* screen = page->AddComponent<T>();
    page->SetActive(true);
    Frames(2);
    return screen;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ui.world.Tick(1.0f / 60.0f);
  }
  // Finds a button directly under the page's Panel and returns null when the child or its cButton
  // is missing. The tests use the result unchecked, so a name has to match the one the page
  // builds. Buttons nested deeper are looked up by their full path instead.
  cButton* Button(const char* name) const {
    eng::Transform* t = page->GetTransform().Find(std::string("Panel/") + name);
    return t ? t->GetGameObject().GetComponent<cButton>() : nullptr;
  }
  // The text of every placed row of a pooler, in index order.
  template <class Row> std::vector<std::string> Texts(cScrollFixedNodePooler* p) const {
    // A row scrolled out of view has no node and is skipped, so the result equals the whole list
    // only while the list is short enough to be placed completely.
    std::vector<std::string> out;
    for (int i = 0; i < p->m_iNodeMaxTotal; ++i)
      if (auto* row = dynamic_cast<Row*>(p->PlacedRow(i))) out.push_back(row->m_Text->Text());
    return out;
  }
};

TEST_F(PageRig, TheConsolePageListsTheRingAndFollowsItsFilters) {
  // Without this the console stays disabled and drops the two lines below. They are filed before
  // the page opens, so the page has to pick up what is already there.
  console->EnableCapture(false);
  console->HandleLog("x$!$AI$!$hello", "", LogLevel::Info);
  console->HandleLog("plain line", "", LogLevel::Info);
  auto* screen = Open<cDebugConsoleScreen>();
  EXPECT_FALSE(screen->m_DisabledMessage->ActiveSelf());
  cScrollFixedNodePooler* lines = screen->m_ConsolePooler.Get();
  cScrollFixedNodePooler* categories = screen->m_CategoryPooler.Get();
  EXPECT_EQ(Texts<cConsoleLine>(lines), (std::vector<std::string>{"hello", "plain line"}));
  EXPECT_EQ(Texts<cConsoleCategory>(categories), (std::vector<std::string>{"AI", "Log"}));

  // A line arriving while the page is open appears; an exception's row is three times as tall.
  console->HandleLog("boom", "at Update()", LogLevel::Exception);
  // The page shows a change after a tick, so a frame is run after each new line or click before
  // the rows are read.
  Frames(1);
  ASSERT_EQ(Texts<cConsoleLine>(lines).size(), 3u);
  auto* big = dynamic_cast<cConsoleLine*>(lines->PlacedRow(2));
  EXPECT_EQ(big->m_Text->Text(), "boom\nat Update()");
  EXPECT_FLOAT_EQ(big->m_RectTx->SizeDelta().y, 3 * cDebugConsoleScreen::kLineHeight);

  // Tapping the AI category switches it off: its line leaves, its lamp turns red.
  auto* ai = dynamic_cast<cConsoleCategory*>(categories->PlacedRow(0));
  // Raises the button's event directly, with no pointer or hit test involved.
  ai->m_Button->OnClick().Raise();
  Frames(1);
  EXPECT_EQ(Texts<cConsoleLine>(lines), (std::vector<std::string>{"plain line", "boom\nat Update()"}));
  EXPECT_EQ(ai->m_Image->Colour(), cDebugCategoryRowBase::s_Off);

  Button("AllOffButton")->OnClick().Raise();
  Frames(1);
  EXPECT_EQ(lines->m_iNodeMaxTotal, 0);
  Button("AllOnButton")->OnClick().Raise();
  Frames(1);
  // Three rows again: switching the categories off had hidden the lines without deleting them.
  // Clear, further down, removes the lines and the categories.
  EXPECT_EQ(lines->m_iNodeMaxTotal, 3);
  EXPECT_EQ(dynamic_cast<cConsoleCategory*>(categories->PlacedRow(0))->m_Image->Colour(), cDebugCategoryRowBase::s_On);
  Button("ClearButton")->OnClick().Raise();
  Frames(1);
  EXPECT_EQ(lines->m_iNodeMaxTotal, 0);
  EXPECT_EQ(categories->m_iNodeMaxTotal, 0);

  // Closed, the page no longer follows the console.
  page->SetActive(false);
  console->HandleLog("after", "", LogLevel::Info);
  // No frame is ticked after the line is logged, so this reads the count straight after the
  // console's own event.
  EXPECT_EQ(lines->m_iNodeMaxTotal, 0);
}

TEST_F(PageRig, TheConsolesScrollBarCrossesTheFullRingAndFollowsTheList) {
  console->EnableCapture(false);
  for (int i = 0; i < 300; ++i) console->HandleLog("line " + std::to_string(i), "", LogLevel::Info);
  auto* screen = Open<cDebugConsoleScreen>();
  cScrollFixedNodePooler* lines = screen->m_ConsolePooler.Get();
  eng::ScrollRect* scroll = lines->m_ScrollView->m_ScrollRect.Get();
  ASSERT_NE(scroll, nullptr);
  auto* bar = dynamic_cast<cScrollBar*>(scroll->verticalScrollbar.Get());
  ASSERT_NE(bar, nullptr) << "the list's bar is the game's scroll bar (its press rule)";
  // The handle's size is the share of the list in view, so a long list gives a small one.
  EXPECT_LT(bar->Size(), 0.1f) << "300 lines: a small handle";

  // The bar runs from 1 at the top to 0 at the bottom. Two frames let the list move and the pooler
  // place the rows that come into view.
  bar->SetValue(0.0f);  // the handle dragged to the bottom
  Frames(2);
  // PlacedRow returns null for a row without a node, so a result for index 299 means the list
  // really has scrolled there.
  EXPECT_NE(dynamic_cast<cConsoleLine*>(lines->PlacedRow(299)), nullptr) << "the last line is placed";
  bar->SetValue(1.0f);
  Frames(2);
  ASSERT_NE(dynamic_cast<cConsoleLine*>(lines->PlacedRow(0)), nullptr);
  EXPECT_EQ(dynamic_cast<cConsoleLine*>(lines->PlacedRow(0))->m_Text->Text(), "line 0");
  EXPECT_EQ(dynamic_cast<cConsoleLine*>(lines->PlacedRow(299)), nullptr) << "rows far off the view are recycled";

  // The opposite direction from the steps above: here the list is moved by code and the bar has to
  // come down to the bottom value with it.
  screen->SkipToBottom();
  Frames(2);
  EXPECT_LT(bar->Value(), 0.05f) << "the bar follows the list";
}

TEST_F(PageRig, ADisabledConsoleShowsItsNoticeAndItsButtonsDoNothing) {
  // EnableCapture is not called in this test, so the console is in its default disabled state.
  auto* screen = Open<cDebugConsoleScreen>();
  EXPECT_TRUE(screen->m_DisabledMessage->ActiveSelf());
  EXPECT_EQ(screen->m_ConsolePooler->m_iNodeMaxTotal, 0);
  EXPECT_EQ(screen->m_CategoryPooler->m_iNodeMaxTotal, 0);
  // The buttons exist and can still be clicked on a disabled console; the clicks must leave it
  // without categories.
  Button("ClearButton")->OnClick().Raise();
  Button("AllOffButton")->OnClick().Raise();
  EXPECT_EQ(console->GetCategoryCount(), 0);
}

TEST_F(PageRig, TheHistoryPageShowsEntriesWithTimeStampsOrCategories) {
  // Unlike the console, the history manager records without having to be enabled first.
  history->LogMenu("Tap PAUSE");
  history->LogCurrency("Cash +50 = 150");
  auto* screen = Open<cUserHistoryScreen>();
  cScrollFixedNodePooler* lines = screen->m_HistoryPooler.Get();
  std::vector<std::string> shown = Texts<cUserHistoryLine>(lines);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(":  > Tap PAUSE"), std::string::npos) << shown[0];
  // Rows already placed change with the switch, though the count stays.
  Button("TimeStampsButton")->OnClick().Raise();
  Frames(1);
  EXPECT_EQ(Texts<cUserHistoryLine>(lines), (std::vector<std::string>{"Menu: Tap PAUSE", "Currency: Cash +50 = 150"}));

  // A purchase the store completes is recorded while the page is open.
  cQuorStore::OnStorePurchaseCompleted.Raise("coins_500", "coins_500", 1, false, false);
  Frames(1);
  // The manager, not the page, turns the store's event into an entry. The identifier and the 1
  // raised above come out as "coins_500 x1".
  EXPECT_EQ(Texts<cUserHistoryLine>(lines).back(), "Purchase: coins_500 x1");

  // Categories are listed in the order they were first used, and the first entry logged was a menu
  // tap.
  auto* menu = dynamic_cast<cUserHistoryCategory*>(screen->m_CategoryPooler->PlacedRow(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_Text->Text(), "Menu");
  menu->m_Button->OnClick().Raise();
  Frames(1);
  // Three entries less the one under Menu leaves the currency and purchase lines.
  EXPECT_EQ(Texts<cUserHistoryLine>(lines).size(), 2u);
  EXPECT_EQ(menu->m_Image->Colour(), cDebugCategoryRowBase::s_Off);
  Button("AllOffButton")->OnClick().Raise();
  Frames(1);
  EXPECT_EQ(lines->m_iNodeMaxTotal, 0);
  EXPECT_EQ(screen->m_CategoryPooler->m_iNodeMaxTotal, 3);  // the categories stay listed
}

TEST_F(PageRig, TheDeveloperMenusCategoryOpensAndItsBackButtonReturns) {
  auto* menu = Open<cDebugMenu>();
  // The two panels take turns: one is active exactly when the other is not, and each click below
  // swaps them.
  EXPECT_TRUE(menu->CategoriesPanel()->ActiveSelf());
  EXPECT_FALSE(menu->CategoryPanel()->ActiveSelf());
  for (const char* name : {"ConsoleButton", "HistoryButton", "AdvertsButton", "FrameRateButton"})
    EXPECT_NE(page->GetTransform().Find(std::string("Panel/Categories/") + name), nullptr) << name;
  page->GetTransform().Find("Panel/Categories/RegisteredCategory")->GetGameObject().GetComponent<cButton>()->OnClick().Raise();
  EXPECT_FALSE(menu->CategoriesPanel()->ActiveSelf());
  EXPECT_TRUE(menu->CategoryPanel()->ActiveSelf());
  page->GetTransform().Find("Panel/Category/BackButton")->GetGameObject().GetComponent<cButton>()->OnClick().Raise();
  EXPECT_TRUE(menu->CategoriesPanel()->ActiveSelf());
  EXPECT_FALSE(menu->CategoryPanel()->ActiveSelf());

  // Registering a class for the menu has no effect on it.
  int handed = 0;
  Main::DebugHandler = [&](eng::Object& o, const std::type_info& t, bool all) {
    ++handed;
    cDebugMenu::AddDebugClass(t, o, all);
  };
  Main::Debug(*menu, true);
  // Shows that the handler did run, so the unchanged panel on the next line is the result of
  // AddDebugClass and not of a call that never came.
  EXPECT_EQ(handed, 1);
  EXPECT_TRUE(menu->CategoriesPanel()->ActiveSelf());
}

TEST_F(PageRig, TheAdvertPageShowsTheSideChosenAndTheLastRequest) {
  // Both data components are on the object before Open adds the page's view and switches the
  // object on, so the three come alive together.
  page->AddComponent<cDebugAdLocationScreen>();
  page->AddComponent<cAdsTestScreen>();
  auto* view = Open<cDebugAdvertsPage>();
  cDebugAdLocationScreen* screen = Main::AdLocationsScreen.Get();
  ASSERT_NE(screen, nullptr);  // the router's toggle reaches it from now on
  EXPECT_EQ(view->Label(cDebugAdvertsPage::TITLE)->Text(), "---Interstitials---");
  EXPECT_EQ(view->Label(cDebugAdvertsPage::BUTTON)->Text(), "Videos");
  // Recorded for videos while the interstitial side is showing. The toggle then brings that side
  // up, and the failure replaces its reason but keeps "Continue" as the location.
  screen->OnShowVideo("Continue");
  screen->Toggle();
  screen->FailedVideo("capped");
  // The components have changed by now, but the labels are read after a tick so that the view can
  // copy the new values over.
  Frames(1);
  EXPECT_EQ(view->Label(cDebugAdvertsPage::TITLE)->Text(), "---Videos---");
  EXPECT_EQ(view->Label(cDebugAdvertsPage::BUTTON)->Text(), "Interstitials");
  EXPECT_EQ(view->Label(cDebugAdvertsPage::LAST_LOCATION)->Text(), "Continue");
  EXPECT_EQ(view->Label(cDebugAdvertsPage::LAST_REASON)->Text(), "capped");
  EXPECT_EQ(view->Label(cDebugAdvertsPage::LAST_REASON)->Colour(), kDebugRed);
  // This rig registers no advert queries, so there are no location names to build rows from.
  EXPECT_EQ(view->Label(cDebugAdvertsPage::ROWS)->Text(), "No advert locations.");
}

TEST_F(PageRig, TheFrameRateStripShowsTheSmoothedRealRateTwiceASecond) {
  auto* strip = Open<cFrameRateOverlay>();
  // Advance is called directly, so the strip receives 30 fps frame times even though the rig's own
  // ticks are 1/60 of a second.
  for (int i = 0; i < 120; ++i) strip->Advance(1.0f / 30.0f);  // 4 s at 30 fps after two 60 fps frames
  // The rate is smoothed and only approaches 30, hence the tolerance. The label shows a whole
  // number.
  EXPECT_NEAR(strip->FramesPerSecond(), 30.0f, 1.0f);
  EXPECT_EQ(strip->RateLabel()->Text(), "30 fps");
  strip->Advance(0.0f);  // a stopped frame does not divide by zero
  // The smoothed rate from before the stopped frame has to survive it, so the result stays above
  // zero.
  EXPECT_GT(strip->FramesPerSecond(), 0.0f);
  for (const char* b : {"GraphButton", "AdvertsButton", "CloseButton"})
    EXPECT_NE(page->GetTransform().Find(std::string("Strip/") + b), nullptr) << b;
}

TEST(FingerMarker, SitsUnderOneFingerAndStaysWhereItWasLastSeen) {
  // This test uses the input rig's world instead of PageRig, so it resets the global state itself,
  // here and at the end.
  Main::Reset();
  inputtest::InputRig rig;
  // Anchored at the canvas centre, (540, 960), so AnchoredPosition is the finger's offset from
  // there: (640, 1010) gives (100, 50) and (540, 460) gives (0, -500).
  eng::GameObject* marker = canvastest::Ui(rig.world, "Marker", rig.ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  marker->AddComponent<cFingerPosTest>();
  auto* rt = canvastest::Rt(marker);
  rig.Down(0, {640, 1010});  // 100 right of and 50 above the centre
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(100, 50));
  rig.Move(0, {540, 460});
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, -500));
  rig.Down(1, {900, 1800});  // a second finger is not followed
  rig.Move(1, {950, 1850});
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, -500));
  rig.Up(1, {950, 1850});
  rig.Up(0, {540, 460});
  // A further frame with no finger down: the marker must neither jump back to the centre nor take
  // up the second finger's last place.
  rig.Frame();
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, -500));
  // Switched off, it is no longer the receiver.
  marker->SetActive(false);
  EXPECT_EQ(rig.input->InputReceiver(), nullptr);
  Main::Reset();
}

TEST(InspectorExamples, TheEnumListKeepsExactlyThreeRecords) {
  // How many records go in, and the integers expected after resizing.
  struct Case {
    int given;
    std::vector<int> kept;
  } cases[] = {{5, {1, 2, 3}}, {0, {0, 0, 0}}, {3, {1, 2, 3}}, {1, {1, 0, 0}}};
  for (const Case& c : cases) {
    Examples::cEnumObjectList list;
    // Records are numbered from 1, so a 0 in the result can only be a default record added by
    // ResizeList.
    for (int i = 1; i <= c.given; ++i) list.m_EnumObjectList.push_back({i, float(i), {}});
    // Cuts from the end or pads at the end: five records keep 1, 2, 3, and a single one becomes 1,
    // 0, 0. A list of three is left as it is.
    list.ResizeList();
    std::vector<int> kept;
    for (const auto& e : list.m_EnumObjectList) kept.push_back(e.m_Integer);
    EXPECT_EQ(kept, c.kept) << c.given;
  }
}

}  // namespace
