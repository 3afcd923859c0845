/*
 * Builds the purchase sheet out of canvas objects and turns the player's choice into one true or
 * false for the service. Install hands the service a presenter that calls Show for each product;
 * Show stores the callback in m_answer, and a button, the back key or the destruction of the sheet
 * later takes it out. A filled m_answer means the sheet is still unanswered, so whichever path
 * empties it first is the one that replies. The static s_open counts unanswered sheets and must go
 * down exactly once for each sheet shown.
 */
#include "engine/services/PurchaseSheet.h"

#include <fmt/format.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng::purchasing {

ENG_COMPONENT_NAMED(PurchaseSheet, "PurchaseSheet", PurchaseSheet);

namespace {

// Canvas units of the 1080 x 1920 reference screen.
RectTransform* Rect(Transform& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos,
                    glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
  GameObject* go = parent.GetGameObject().GetWorld().CreateGameObjectWith<RectTransform>(name, &parent);
  // The static cast relies on the line above creating the object with a RectTransform as its
  // transform.
  auto* rt = static_cast<RectTransform*>(&go->GetTransform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Titles, descriptions and prices come from product data, so rich text is off and they show
// literally. Labels take no raycasts, which leaves a tap on a caption to the button shape behind
// it.
Label* Text(RectTransform& rect, const std::string& text, float size, glm::vec4 colour, bool bold) {
  auto* label = rect.GetGameObject().AddComponent<Label>();
  label->SetRichText(false);
  label->SetFontSize(size);
  label->SetBold(bold);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  label->SetColour(colour);
  label->SetText(text);
  return label;
}

Button* MakeButton(Transform& parent, const char* name, const std::string& caption, glm::vec2 pos, glm::vec4 colour,
                   glm::vec4 textColour) {
  RectTransform* rt = Rect(parent, name, {0.5f, 0.0f}, {0.5f, 0.0f}, pos, {860.0f, 130.0f});
  auto* shape = rt->GetGameObject().AddComponent<UiImage>();
  shape->SetColour(colour);
  shape->SetRaycastTarget(true);
  auto* button = rt->GetGameObject().AddComponent<Button>();
  button->SetTargetGraphic(shape);
  RectTransform* text = Rect(*rt, std::string(name) + "Text", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Text(*text, caption, 52.0f, textColour, true);
  return button;
}

}  // namespace

void PurchaseSheet::Install() {
  PurchaseService::SetSheetPresenter([](const Product& product, std::function<void(bool)> answer) {
    // Looked up at each purchase, not at Install, so the sheet goes into the world that is current
    // by then.
    World* world = World::CurrentOrNull();
    if (!world) {
      // Nobody could tap it: the player never saw the price, so nothing is bought.
      Log::Warning(fmt::format("Purchase service: no world to show the purchase sheet of {} in; cancelled", product.definition.id));
      answer(false);
      return;
    }
    Show(*world, product, std::move(answer));
  });
}

void PurchaseSheet::Uninstall() { PurchaseService::SetSheetPresenter(nullptr); }

bool PurchaseSheet::HoldsBackKey() { return s_open > 0 || s_backTakenFrame == Time::FrameCount(); }

// `answer` must hold a callable, because an empty m_answer reads as a sheet already answered.
PurchaseSheet* PurchaseSheet::Show(World& world, const Product& product, std::function<void(bool)> answer) {
  GameObject* root = world.CreateGameObjectWith<RectTransform>("PurchaseSheet");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetMode(RenderMode::ScreenSpaceOverlay);
  canvas->SetSortOrder(kSortOrder);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080.0f, 1920.0f});
  scaler->SetMatchWidthOrHeight(0.5f);
  auto* sheet = root->AddComponent<PurchaseSheet>();
  sheet->m_answer = std::move(answer);
  ++s_open;
  Transform& top = root->GetTransform();

  // The game below takes no touch while the sheet is up.
  RectTransform* dim = Rect(top, "PurchaseSheetDim", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  auto* shade = dim->GetGameObject().AddComponent<UiImage>();
  shade->SetColour({0.0f, 0.0f, 0.0f, 0.6f});
  shade->SetRaycastTarget(true);

  // A sheet rising from the bottom edge, as a phone's payment sheet does.
  RectTransform* panel = Rect(top, "PurchaseSheetPanel", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 820.0f}, {0.5f, 0.0f});
  auto* back = panel->GetGameObject().AddComponent<UiImage>();
  back->SetColour({0.97f, 0.97f, 0.98f, 1.0f});
  back->SetRaycastTarget(true);
  const glm::vec4 ink{0.1f, 0.1f, 0.12f, 1.0f};
  const glm::vec4 muted{0.42f, 0.42f, 0.46f, 1.0f};
  Text(*Rect(*panel, "PurchaseSheetStore", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {1000.0f, 60.0f}), "Purchase service",
       36.0f, muted, false);
  const ProductMetadata& m = product.metadata;
  Text(*Rect(*panel, "PurchaseSheetTitle", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -150.0f}, {1000.0f, 90.0f}),
       m.localizedTitle.empty() ? product.definition.id : m.localizedTitle, 60.0f, ink, true);
  Text(*Rect(*panel, "PurchaseSheetDescription", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -235.0f}, {1000.0f, 70.0f}),
       m.localizedDescription, 40.0f, muted, false);
  // Without a price text the cents are formatted: 199 gives 1 and 99, so "1.99"; 5 gives "0.05",
  // where the 02 width keeps the zero.
  const std::string price =
      !m.localizedPriceString.empty() ? m.localizedPriceString : fmt::format("{}.{:02}", m.localizedPrice / 100, m.localizedPrice % 100);
  Text(*Rect(*panel, "PurchaseSheetPrice", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -340.0f}, {1000.0f, 100.0f}), price, 76.0f, ink, true);

  PurchaseSheet* self = sheet;
  // The click handlers hold a Ref instead of the raw pointer, so a click after the sheet is gone
  // gets null and does nothing.
  Ref<PurchaseSheet> ref(self);
  // Positions are button centres above the panel's bottom edge. At 130 high, Buy covers 205 to 335
  // and Cancel 45 to 175, leaving a gap of 30.
  MakeButton(*panel, kBuyName, "Buy", {0.0f, 270.0f}, {0.0f, 0.48f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f})
      ->onClick.Subscribe([ref] {
        if (PurchaseSheet* s = ref.Get()) s->Answer(true);
      });
  MakeButton(*panel, kCancelName, "Cancel", {0.0f, 110.0f}, {0.88f, 0.88f, 0.9f, 1.0f}, ink)->onClick.Subscribe([ref] {
    if (PurchaseSheet* s = ref.Get()) s->Answer(false);
  });
  Log::Info(fmt::format("Purchase service: the purchase sheet shows {} for {}", product.definition.id, price));
  return sheet;
}

// A second call, such as Buy and Cancel tapped together, finds m_answer empty and returns.
void PurchaseSheet::Answer(bool buy) {
  if (!m_answer) return;
  // Taken out before Destroy, since OnDestroy would otherwise still find it and answer false as
  // well.
  auto answer = std::move(m_answer);
  m_answer = nullptr;
  --s_open;
  GetGameObject().GetWorld().Destroy(&GetGameObject());
  // Runs last and from a local copy, so it needs nothing from the destroyed sheet, and a callback
  // that asks for s_open no longer counts this one.
  answer(buy);
}

void PurchaseSheet::Update() {
  if (!m_answer || !Input::BackPressed()) return;
  // Set before Answer lowers s_open, so HoldsBackKey stays true for the rest of this frame even
  // with no sheet left.
  s_backTakenFrame = Time::FrameCount();
  Answer(false);
}

void PurchaseSheet::OnDestroy() {
  // The world goes with the sheet still up: nothing was bought.
  if (!m_answer) return;
  auto answer = std::move(m_answer);
  m_answer = nullptr;
  --s_open;
  answer(false);
}

}  // namespace eng::purchasing
