/*
 * Fills the no-advert pop-up: it finds the labels and panels under the page, swaps the timer panel
 * for the one without a timer and sets the message. The lookup runs in Start and again in
 * SetupPopup, because the page may not exist the first time. Other code reaches the screen through
 * Main::NoAdScreen.
 */
#include "commerce/ads/NoAdScreen.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cNoAdScreen);

void cNoAdScreen::OnAwake() { Main::NoAdScreen = this; }

void cNoAdScreen::Start() {
  // Its own object when it sits on the page; else it is a scene object.
  if (!Main::NoAdScreen) Main::NoAdScreen = this;
  eng::Ref<cNoAdScreen> self(this);
  cButtonActions::Register(eButton::NO_ADS_SKIP, [self](cButton*) {
    if (cNoAdScreen* screen = self.Get()) screen->AttemptToGiveReward();
  });
  FindParts();
  SetEnabled(false);
}

void cNoAdScreen::OnDestroy() {
  // Only the registered instance removes the button handler; another one going away must leave it
  // working.
  if (Main::NoAdScreen == this) {
    Main::NoAdScreen = nullptr;
    cButtonActions::Unregister(eButton::NO_ADS_SKIP);
  }
}

void cNoAdScreen::FindParts() {
  const cUIManager* ui = Main::UIManager.Get();
  const cPage* page = ui ? ui->TryGetPage(ePage::NO_ADVERTS_SCREEN) : nullptr;
  if (!page) return;
  const eng::Transform& root = page->GetTransform();
  auto object = [&root](std::string_view path) -> eng::GameObject* {
    eng::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
  };
  auto label = [&](std::string_view path) -> eng::Label* {
    eng::GameObject* o = object(path);
    return o ? o->GetComponent<eng::Label>() : nullptr;
  };
  // Only empty references are looked up, so a repeated call keeps the parts already found and
  // fills in those that were missing before.
  if (!m_AltDescriptionText) m_AltDescriptionText = label("Content/Panel/Message");
  if (!m_DescriptionText) m_DescriptionText = label("Content/Panel/Description");
  if (!m_TimerText) m_TimerText = label("Content/Panel/TimerPanel/Timer");
  if (!m_SkipCost) m_SkipCost = label("Content/Panel/TimerPanel/SkipCost");
  if (!m_TimerPanel) m_TimerPanel = object("Content/Panel/TimerPanel");
  if (!m_NoTimerPanel) m_NoTimerPanel = object("Content/Panel/NoTimerPanel");
}

void cNoAdScreen::SetupPopup(cVideoAdsManager::eAdType adType, const std::string&) {
  m_AdType = adType;
  FindParts();
  if (eng::GameObject* o = m_TimerPanel.Get()) o->SetActive(false);
  if (eng::GameObject* o = m_NoTimerPanel.Get()) o->SetActive(true);
  // When the bridge has no translation for the term, value_or supplies the English text, so the
  // label is not left blank.
  if (eng::Label* l = m_AltDescriptionText.Get())
    l->SetText(Ventrix::Base::Runtime::LocalisationBridge::Get().Translate(kUnavailableTerm).value_or(kUnavailableText));
  SetEnabled(false);
}
