/*
 * Puts a completed purchase's notice on screen as three nested UI objects and takes it down again
 * by the clock. Text words the notice, Show builds it under a fixed root name, and Update, running
 * on that root, destroys it once its time is up. The root's name is what links one Show to the
 * next, so no pointer has to be kept between calls.
 */
#include "commerce/shop/PurchaseMessage.h"

#include <fmt/format.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENG_COMPONENT(cPurchaseMessage);

// Coins win over the title: ("Hat", 20) gives "Purchase complete: +20 coins", ("Hat", 0) gives
// "Purchase complete: Hat", and an empty title drops the colon as well.
std::string cPurchaseMessage::Text(const std::string& title, int64_t coins) {
  if (coins > 0) return fmt::format("Purchase complete: +{} coins", coins);
  return title.empty() ? std::string("Purchase complete") : fmt::format("Purchase complete: {}", title);
}

void cPurchaseMessage::Show(eng::World& world, const std::string& text) {
  // Must come before the new root is created: both share this name, so a later Find could return
  // the new one.
  if (eng::GameObject* old = world.Find("PurchaseMessage")) world.Destroy(old);
  eng::GameObject* root = world.CreateGameObjectWith<eng::RectTransform>("PurchaseMessage");
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->SetMode(eng::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortOrder(kSortOrder);
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution({1080.0f, 1920.0f});
  scaler->SetMatchWidthOrHeight(0.5f);
  auto* message = root->AddComponent<cPurchaseMessage>();
  // Needed before the first Update, since the default of 0.0 would end the message at once.
  message->m_HideAt = eng::Time::RealtimeSinceStartup() + kShownFor;

  eng::GameObject* panelGo = world.CreateGameObjectWith<eng::RectTransform>("PurchaseMessagePanel", &root->GetTransform());
  auto* panel = static_cast<eng::RectTransform*>(&panelGo->GetTransform());
  panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel->SetSizeDelta({1000.0f, 140.0f});
  panel->SetAnchoredPosition({0.0f, 420.0f});
  auto* back = panelGo->AddComponent<eng::UiImage>();
  back->SetColour({0.13f, 0.55f, 0.27f, 0.95f});
  back->SetRaycastTarget(false);

  eng::GameObject* textGo = world.CreateGameObjectWith<eng::RectTransform>("PurchaseMessageText", &panel->GetTransform());
  auto* rt = static_cast<eng::RectTransform*>(&textGo->GetTransform());
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The anchors stretch the text to the panel, so this is a difference in size: 1000 - 40 leaves
  // 960 units of width.
  rt->SetSizeDelta({-40.0f, 0.0f});
  auto* label = textGo->AddComponent<eng::Label>();
  // A title is shown as written, even when it contains markup characters.
  label->SetRichText(false);
  label->SetFontSize(46.0f);
  label->SetBold(true);
  label->SetAlignment(eng::TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  label->SetColour({1.0f, 1.0f, 1.0f, 1.0f});
  label->SetText(text);
}

void cPurchaseMessage::Update() {
  if (eng::Time::RealtimeSinceStartup() >= m_HideAt) GetGameObject().GetWorld().Destroy(&GetGameObject());
}
