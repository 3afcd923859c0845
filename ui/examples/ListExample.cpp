/*
 * Builds a complete scrolling list in code, with no scene data beyond the row count. Awake works
 * from the outside in: canvas, title, masked scroll view with its content, scroller, row template,
 * then the pooler that ties them together. Each stage needs the objects of the one before, so the
 * order matters. RowText supplies the words for a row from its index alone.
 */
#include "ui/examples/ListExample.h"

#include <fmt/format.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "ui/lists/ScrollFixedNodePooler.h"
#include "ui/lists/TextRow.h"

ENG_COMPONENT(cListExample);

namespace {

// Creates a named UI object under parent and sets its anchors, pivot, size and position in one go.
// The object is created with a RectTransform as its transform, which is why the cast result is
// used without a check.
eng::RectTransform* Rect(eng::World& w, const char* name, eng::Transform* parent, glm::vec2 amin, glm::vec2 amax,
                         glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
  eng::GameObject* go = w.CreateGameObjectWith<eng::RectTransform>(name, parent);
  auto* rt = dynamic_cast<eng::RectTransform*>(&go->GetTransform());
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// The text depends on nothing but the index, so a recycled row can be refilled at any time with
// the same result. Index 8 gives number 009, "Builder" (8 % 7 = 1) and +9 (296 % 24 = 8, plus 1).
// The index must not be negative, as it selects from kinds.
std::string RowText(int i) {
  static const char* kinds[] = {"Runner", "Builder", "Swimmer", "Climber", "Dancer", "Juggler", "Sailor"};
  return fmt::format("<color=#FFD23F>{:03}</color>   {} joined the crowd   <color=#8FB3FF>+{}</color>", i + 1,
                     kinds[i % 7], 1 + (i * 37) % 24);
}

}  // namespace

void cListExample::Awake() {
  eng::World& w = GetGameObject().GetWorld();
  eng::GameObject* canvasGo = w.CreateGameObjectWith<eng::RectTransform>("ListCanvas");
  auto* root = dynamic_cast<eng::RectTransform*>(&canvasGo->GetTransform());
  root->SetAnchors({0, 0}, {1, 1});
  root->SetSizeDelta({0, 0});
  auto* canvas = canvasGo->AddComponent<eng::Canvas>();
  auto* scaler = canvasGo->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution({1080.0f, 1920.0f});
  scaler->SetMatchWidthOrHeight(0.0f);
  canvas->Refresh();

  Rect(w, "Background", root, {0, 0}, {1, 1}, {0, 0}, {0, 0})
      ->GetGameObject()
      .AddComponent<eng::UiImage>()
      ->SetColour({0.08f, 0.13f, 0.24f, 1.0f});
  auto* title = Rect(w, "Title", root, {0, 1}, {1, 1}, {0, -60}, {-120, 140}, {0.5f, 1.0f})
                    ->GetGameObject()
                    .AddComponent<eng::Label>();
  title->SetText(fmt::format("CROWD <color=#FFD23F>LOG</color>  <color=#8FB3FF>{} rows</color>", m_Rows));
  title->SetFontSize(70);
  title->SetBold(true);
  title->SetAlignment(eng::TextAnchor::MiddleLeft);

  eng::RectTransform* view = Rect(w, "ScrollView", root, {0, 0}, {1, 1}, {0, -50}, {-120, -540});
  view->GetGameObject().AddComponent<eng::UiImage>()->SetColour({0.05f, 0.09f, 0.17f, 1.0f});
  view->GetGameObject().AddComponent<eng::RectMask>();
  // Anchors and pivot both sit on the view's top edge, so the content extends downward from there
  // as it gets taller.
  eng::RectTransform* content = Rect(w, "Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto* scroll = view->GetGameObject().AddComponent<eng::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = eng::MovementType::Clamped;

  m_Scroller = view->GetGameObject().AddComponent<cScrollViewScroller>();
  m_Scroller->m_ScrollRect = scroll;
  m_Scroller->m_ScrollRectRectTrans = view;
  m_Scroller->m_ScrollStyle = cScrollViewScroller::eScrollStyle::Vertical;

  // The template sits outside the content, switched off; the pooler clones it.
  cTextRow* prefab = cTextRow::Make(*root, 110.0f, RowText);
  prefab->GetGameObject().SetActive(false);

  eng::GameObject* poolGo = w.CreateGameObject("ListPooler");
  poolGo->SetActive(false);  // fields first, then Awake
  m_Pooler = poolGo->AddComponent<cScrollFixedNodePooler>();
  m_Pooler->m_ScrollView = m_Scroller;
  m_Pooler->m_NodePrefab = prefab;
  // m_Rows is read during Awake alone, here and for the title; changing it later alters neither.
  m_Pooler->m_iNodeMaxTotal = m_Rows;
  m_Pooler->m_fViewBuffer = 50.0f;
  poolGo->SetActive(true);
  // The list opens at its first row (index 0 is the top).
  m_Pooler->ScrollToIndex(0, true);
  // Called directly after the jump, so the activations are brought up to date within this Awake.
  m_Pooler->UpdateElementActivations();

  auto* hint = Rect(w, "Hint", root, {0, 0}, {1, 0}, {0, 70}, {-120, 120}, {0.5f, 0.0f})
                   ->GetGameObject()
                   .AddComponent<eng::Label>();
  hint->SetText("Drag to scroll: only the rows in view exist; the rest wait in a pool.");
  hint->SetFontSize(38);
  hint->SetAlignment(eng::TextAnchor::MiddleCenter);
  hint->SetColour({0.75f, 0.82f, 0.95f, 1.0f});
}
