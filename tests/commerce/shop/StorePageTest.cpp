// The store page as the player sees it: one card per product, named by its id,
// with the service's prices and the configured badges; drawn offscreen so the
// page can be looked at (CROWD_SCREENS_DIR=<dir> writes store.png there).
#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

#include "commerce/shop/QuorStore.h"
#include "commerce/shop/QuorStoreManager.h"
#include "commerce/shop/SaveDataComponent_QuorStore.h"
#include "commerce/shop/StoreWidgets.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRender.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/save/SaveDataManager.h"
#include "engine/canvas/Selectable.h"
#include "tests/commerce/shop/StoreRig.h"

namespace storetest {
namespace {

// Half the reference resolution of 1080 x 1920 set below, so the canvas keeps its proportions and
// is drawn at scale 0.5. The offscreen target has the same size.
constexpr glm::ivec2 kScreen{540, 960};

// Searches depth first, starting with the root itself, and returns the first object of that name
// or null. It does not look at the active state, so hidden badges are found too.
eng::GameObject* Find(eng::GameObject* root, const std::string& name) {
  if (root->Name() == name) return root;
  for (eng::Transform* c : root->GetTransform().Children())
    if (eng::GameObject* g = Find(&c->GetGameObject(), name)) return g;
  return nullptr;
}

TEST(StorePage, CardsShowTheServicesPricesAndTheConfiguredBadges) {
  test::TempDir dir;
  // The store, its events and the service keep their state in statics, so they are cleared before
  // the test and again after it; subscribers from an earlier world would otherwise still be
  // called.
  Main::Reset();
  cQuorStore::ResetEvents();
  cQuorStoreManager::ResetStatics();
  cSaveDataManager::OnGameDataLoaded.Clear();
  cSaveDataManager::OnGameDataStart.Clear();
  eng::Time::Reset();
  // Kept so that the end of the test can put the path back; in between, saves go to the temporary
  // folder.
  const auto previousData = eng::Application::PersistentDataPath();
  eng::Application::SetPersistentDataPath(dir.Path());
  eng::Prefs::UseFile(dir / "prefs.json");
  eng::Assets::SetRoot(test::AssetsDir());
  Service::Reset();
  Service::Get().SetSettings(Settings());
  // The configuration and the page template are the game's own assets, so a change to the badges
  // there has to be followed in the table of cards below.
  Main::Config = eng::Assets::Load<cGameplayConfiguration>("config/GameplayConfiguration.json");
  eng::Canvas::SetScreenSize(kScreen);
  {
    // The inner block destroys the world before the service, Main and the events are reset, so no
    // component outlives what it uses.
    eng::World world;
    eng::GameObject* saveData = world.CreateGameObject("SaveData");
    saveData->AddComponent<cSaveDataComponent_QuorStore>();
    eng::GameObject* store = world.CreateGameObject("Store");
    store->AddComponent<cQuorStore>();
    store->AddComponent<cQuorStoreManager>();
    eng::GameObject* ui = world.CreateGameObjectWith<eng::RectTransform>("UI");
    ui->AddComponent<eng::Canvas>();
    ui->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::LogCapture quiet;  // the page wakes without a UI manager here
    eng::GameObject* page = world.Instantiate("templates/commerce/StorePage.json", &ui->GetTransform());
    ASSERT_NE(page, nullptr);
    // What showing the page does.
    page->GetTransform().GetChild(0)->GetGameObject().SetActive(true);
    std::vector<eng::Button*> buttons;
    page->GetComponentsInChildren<eng::Button>(buttons, true);
    for (eng::Button* b : buttons) b->SetInteractable(true);
    // No save manager here: its two start-up events, raised by hand, start the store.
    cSaveDataManager::OnGameDataLoaded.Raise();
    cSaveDataManager::OnGameDataStart.Raise();
    // Initialising takes some frames. The loop gives it at most 60, one second of game time, and
    // tests the pointer first because Main::QuorStore may not be set yet. The extra tick after it
    // lets the cards take over the prices.
    for (int i = 0; i < 60 && !(Main::QuorStore && Main::QuorStore->IsInitialised()); ++i) world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(Main::QuorStore->IsInitialised());

    // "BEST VALUE" sits on the pack with the most coins per dollar (475 for $19.99,
    // on sale too); no pack claims to sell best, as no sales figures say so.
    struct Card { const char* id; const char* price; std::string badges; };
    const Card cards[] = {{"zodazidav_coinpacksmall", "$0.99", ""},          {"zodazidav_coinpackmedium", "$4.99", ""},
                          {"zodazidav_coinpacklarge", "$9.99", ""},          {"zodazidav_coinpackhuge", "$19.99", "Sale BestValue"},
                          {"zodazidav_coinpackhumongous", "$48.99", ""}, {"remove_adverts_01", "$1.99", ""}};
    for (const Card& c : cards) {
      // Cards are looked up by product id, so the page has to name each card object after its
      // product.
      eng::GameObject* card = Find(ui, c.id);
      ASSERT_NE(card, nullptr) << c.id;
      auto* widget = card->GetComponent<cStoreItemIAP>();
      ASSERT_NE(widget, nullptr) << c.id;
      EXPECT_EQ(widget->m_ItemPrice->Text(), c.price) << c.id;
      EXPECT_FALSE(widget->m_ItemName->Text().empty()) << c.id;
      for (const char* badge : {"BestSeller", "BestValue", "Sale"}) {
        eng::GameObject* b = Find(card, badge);
        // Cards need not have every badge object; the state is compared only for those they have.
        if (b) {
          EXPECT_EQ(b->ActiveSelf(), c.badges.find(badge) != std::string::npos) << c.id << " " << badge;
        }
      }
    }
    // The loop above has already asserted that this card exists. The label is looked for inside
    // the Sale badge, so another text on the card cannot match.
    EXPECT_EQ(Find(Find(ui, "zodazidav_coinpackhuge"), "Sale")->GetComponentInChildren<eng::Label>()->Text(), "20% OFF");

    auto context = eng::RenderContext::CreateOffscreen(kScreen.x, kScreen.y, 0);
    // Without an offscreen context on this machine the picture is skipped, and the checks above
    // still count.
    if (context) {
      auto renderer = eng::CreateRenderer(context.get());
      eng::Camera clear;
      clear.clearColour = {0, 0, 0, 1};
      eng::Camera* cams[] = {&clear};
      eng::DrawList nothing;
      // A frame with an empty draw list only clears the target to black. The canvas is drawn on
      // top of it, and the pixels are read after that.
      renderer->RenderFrame(nothing, cams);
      eng::CanvasRender draw;
      draw.Render(*renderer);
      const eng::Image img = context->ReadPixels();
      const char* out = std::getenv("CROWD_SCREENS_DIR");
      // Without the variable the picture goes to the temporary folder, so writing it is tested in
      // either case.
      EXPECT_TRUE(eng::WritePng(out ? std::filesystem::path(out) / "store.png" : dir / "store.png", img));
    }
  }
  // The screen size is shared by all canvases in the process, so later tests must not inherit 540
  // x 960.
  eng::Canvas::ResetScreenSize();
  Service::Reset();
  Main::Reset();
  cQuorStore::ResetEvents();
  cQuorStoreManager::ResetStatics();
  eng::Application::SetPersistentDataPath(previousData);
}

}  // namespace
}  // namespace storetest
