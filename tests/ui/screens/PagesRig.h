#pragma once
// A main scene cut down to what the settings pages use, for the ui tests.

#include <string>
#include <string_view>

#include "engine/canvas/EventSystem.h"
#include "engine/platform/Prefs.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "gameplay/quality/QualityManager.h"
#include "tests/ui/UiTestRig.h"
#include "ui/controls/Localisation.h"
#include "ui/screenfit/GetUIReferenceRes.h"
#include "ui/screens/settings/RestoreService.h"
#include "tests/support/Globals.h"

namespace settingstest {

// A main scene cut down to what these pages use: the quality manager, the player
// record, the term tables, the event system, the "UI" canvas (reference
// 1080 x 1920; the screen 1080 x 1920 unless given) and the UI manager with the four pages.
struct PagesRig {
  test::TempDir dir;
  eng::World world;
  cUIManager* manager = nullptr;
  eng::EventSystem* events = nullptr;
  cQualityManager* quality = nullptr;

  explicit PagesRig(glm::ivec2 screen = {1080, 1920}) {
    uitest::ResetStatics();
    test::ResetGlobals();
    eng::Prefs::UseFile(dir / "prefs.json");
    eng::Prefs::DeleteAll();
    eng::Assets::SetRoot(test::AssetsDir());
    eng::Canvas::SetScreenSize(screen);
    uitest::MakeMainCamera(world);
    quality = world.CreateGameObject("QualityManager")->AddComponent<cQualityManager>();
    world.CreateGameObject("SaveData")->AddComponent<cSaveDataComponent_Player>();
    eng::GameObject* loc = world.CreateGameObject("Localisation");
    loc->SetActive(false);
    loc->AddComponent<cLocalisationTerms>()->m_Tables = {"terms/en.json", "terms/de.json", "terms/fr.json", "terms/es.json"};
    loc->SetActive(true);
    events = world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* ui = world.CreateGameObjectWith<eng::RectTransform>("UI");
    ui->AddComponent<eng::Canvas>();
    ui->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    ui->AddComponent<cGetUIReferenceRes>();
    ui->GetComponent<eng::Canvas>()->Refresh();
    eng::GameObject* m = world.CreateGameObject("UIManager");
    m->SetActive(false);
    manager = m->AddComponent<cUIManager>();
    manager->m_PageDrawOrder = {{ePage::SETTINGS_SCREEN, "templates/ui/pages/SettingsPage.json"},
                                {ePage::CREDITS_SCREEN, "templates/ui/pages/CreditsPage.json"},
                                {ePage::PRIVACY_SCREEN, "templates/ui/pages/PrivacyPage.json"},
                                {ePage::RESTORE_IN_PROGRESS_SCREEN, "templates/ui/pages/RestorePage.json"}};
    m->SetActive(true);
    Tick();
  }
  ~PagesRig() {
    test::ResetGlobals();
    eng::Canvas::ResetScreenSize();
    eng::Time::SetTimeScale(1.0f);
  }

  void Tick(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
  void Show(ePage page) {
    manager->ShowPage(page);
    for (int i = 0; i < 120 && manager->IsTransitioning(); ++i) Tick();
    Tick(12);  // past the controls' 0.1 s tint fade
  }
  eng::GameObject* Find(ePage page, std::string_view path) const {
    cPage* p = manager->TryGetPage(page);
    eng::Transform* t = p ? p->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
  }
  // Taps the centre of an object's rectangle with a finger.
  void Tap(eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    auto* rt = dynamic_cast<eng::RectTransform*>(&go->GetTransform());
    ASSERT_NE(rt, nullptr);
    const auto corners = rt->WorldCorners();
    const glm::vec2 centre = eng::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    const eng::PointerSample down{0, eng::PointerPhase::Began, centre}, up{0, eng::PointerPhase::Ended, centre};
    events->ProcessPointers({&down, 1});
    Tick();
    events->ProcessPointers({&up, 1});
    Tick();
  }
  bool Active(ePage page, std::string_view path) const {
    eng::GameObject* go = Find(page, path);
    return go && go->ActiveSelf();
  }
};

}  // namespace settingstest
