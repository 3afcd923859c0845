/*
 * Builds and refreshes the two kinds of pooled row. BuildParts creates the child objects and
 * stores pointers to them, and the setters then change colours, heights and text through those
 * pointers, doing nothing while a pointer is null. A category row also routes its button's click
 * to the derived class's OnPressed. RefreshPlaced runs Setup again on rows already on screen when
 * their data changed but their count did not.
 */
#include "devtools/pages/DebugRows.h"

#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "ui/buttons/Button.h"
#include "ui/controls/Shapes.h"

namespace {

// Rows must sit on an object created with a RectTransform, as MakeDebugRow does; on a plain
// transform this unchecked cast would be invalid.
eng::RectTransform& Own(eng::Component& c) { return static_cast<eng::RectTransform&>(c.GetTransform()); }

void FitTop(eng::RectTransform& rt, float height) {
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1.0f});
  rt.SetSizeDelta({0.0f, height});
  rt.SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace

void cDebugLineRowBase::BuildParts(float height) {
  using devtools::kit::Rect;
  m_RectTx = &Own(*this);
  FitTop(*m_RectTx, height);
  m_Background = GetGameObject().AddComponent<eng::UiImage>();
  m_Background->SetRaycastTarget(false);
  m_CategoryTx = Rect(*m_RectTx, "CategoryColour", {0, 1}, {0, 1}, {6, -2}, {14, 75}, {0, 1});
  m_CategoryColor = m_CategoryTx->GetGameObject().AddComponent<eng::UiImage>();
  m_CategoryColor->SetRaycastTarget(false);
  // The colour bar covers x from 6 to 20. This rectangle is 48 narrower than the row and shifted
  // 16 to the right, so the text starts at 40 and ends 8 units before the right edge.
  eng::RectTransform* text = Rect(*m_RectTx, "Text", {0, 0}, {1, 1}, {16, 0}, {-48, -4});
  m_Text = devtools::kit::Text(*text, "", 28, int(eng::TextAnchor::MiddleLeft));
  m_Text->SetColour({0.05f, 0.05f, 0.08f, 1.0f});
}

void cDebugLineRowBase::Stripe(int index) {
  if (m_Background) m_Background->SetColour(index % 2 == 0 ? s_ColorOdd : s_ColorEven);
}

void cDebugLineRowBase::SetHeights(float row, float bar) {
  // The width is passed back unchanged: it is 0 here, meaning the full width of the parent.
  if (m_RectTx) m_RectTx->SetSizeDelta({m_RectTx->SizeDelta().x, row});
  if (m_CategoryTx) m_CategoryTx->SetSizeDelta({m_CategoryTx->SizeDelta().x, bar});
}

const std::string& cDebugLineRowBase::Text() const {
  // The function returns a reference, so the empty text must outlive the call; hence the static.
  static const std::string empty;
  return m_Text ? m_Text->Text() : empty;
}

void cDebugCategoryRowBase::BuildParts(float height) {
  using devtools::kit::Rect;
  eng::RectTransform& rt = Own(*this);
  FitTop(rt, height);
  auto* face = GetGameObject().AddComponent<cRoundedRect>();
  face->SetColour({0.16f, 0.2f, 0.32f, 1.0f});
  face->m_fRadius = 12.0f;
  m_Button = GetGameObject().AddComponent<cButton>();
  m_Button->m_Button = eButton::NO_ID;  // acts through its click event only
  m_Button->SetTargetGraphic(face);
  m_Button->SetInteractable(true);
  // A radius of 18 on a 36 unit square makes the lamp a circle. It covers x from 16 to 52, the
  // colour square 66 to 102, and the name starts at 150.
  m_Image = Rect(rt, "Lamp", {0, 0.5f}, {0, 0.5f}, {34, 0}, {36, 36})->GetGameObject().AddComponent<cRoundedRect>();
  m_Image->m_fRadius = 18.0f;
  m_Image->SetRaycastTarget(false);
  m_ColorImage = Rect(rt, "Colour", {0, 0.5f}, {0, 0.5f}, {84, 0}, {36, 36})->GetGameObject().AddComponent<cRoundedRect>();
  m_ColorImage->m_fRadius = 6.0f;
  m_ColorImage->SetRaycastTarget(false);
  m_Text = devtools::kit::Text(*Rect(rt, "Name", {0, 0}, {1, 1}, {70, 0}, {-160, 0}), "", 32,
                               int(eng::TextAnchor::MiddleLeft));
  face->SetRaycastTarget(true);
  SetLamp(true);
}

// MakeDebugRow adds the component before it calls BuildParts, so Awake can run while the parts are
// still null. BuildParts therefore makes both settings itself as well.
void cDebugCategoryRowBase::Awake() {
  if (m_Button) m_Button->SetInteractable(true);
  SetLamp(true);
}

void cDebugCategoryRowBase::SetLamp(bool on) {
  if (m_Image) m_Image->SetColour(on ? s_On : s_Off);
}

void cDebugCategoryRowBase::Show(int index, const std::string& name, bool on, const glm::vec4& colour) {
  m_iIndex = index;
  GetGameObject().SetName("Category " + name);
  if (m_Text) m_Text->SetText(name);
  SetLamp(on);
  if (m_ColorImage) m_ColorImage->SetColour(colour);
  ListenToButton();
}

void cDebugCategoryRowBase::ListenToButton() {
  if (!m_Button) return;
  // Show runs again whenever a row is set up for other data. Without the clear, each run would add
  // a listener and one tap would call OnPressed several times.
  m_Button->OnClick().Clear();
  m_Button->OnClick().Subscribe([this] { OnPressed(); });
}

void RefreshPlaced(cScrollFixedNodePooler* pooler, float baseSize) {
  if (!pooler) return;
  // Walks all data indices, not just the visible ones; an index with no placed row gives null and
  // is skipped.
  for (int i = 0; i < pooler->m_iNodeMaxTotal; ++i)
    if (cRepeatingElementBase* row = pooler->PlacedRow(i)) row->Setup(i, baseSize);
}
