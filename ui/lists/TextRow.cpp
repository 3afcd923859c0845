/*
 * Builds text rows in code and refills them by index. Make assembles the row, its background and a
 * child label; CreateInstance uses it to produce a row with the template's height, text source and
 * look. Setup then rewrites the name, stripe and text whenever the row is given an index.
 */
#include "ui/lists/TextRow.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

ENG_COMPONENT(cTextRow);

cTextRow* cTextRow::Make(eng::Transform& parent, float height, std::function<std::string(int)> textFor) {
  eng::World& world = parent.GetGameObject().GetWorld();
  eng::GameObject* go = world.CreateGameObjectWith<eng::RectTransform>("Row", &parent);
  auto* rt = dynamic_cast<eng::RectTransform*>(&go->GetTransform());
  // Anchored across the parent's top edge: the width follows the parent, while the size delta's y
  // is the row's full height, which CreateInstance relies on when it reads it back.
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1.0f});
  rt->SetSizeDelta({0.0f, height});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  auto* row = go->AddComponent<cTextRow>();
  row->m_TextFor = std::move(textFor);
  row->m_Background = go->AddComponent<eng::UiImage>();
  row->m_Background->SetRaycastTarget(false);
  eng::GameObject* text = world.CreateGameObjectWith<eng::RectTransform>("Text", &go->GetTransform());
  auto* trt = dynamic_cast<eng::RectTransform*>(&text->GetTransform());
  trt->SetAnchors({0, 0}, {1, 1});
  // The label stretches with the row but stays 80 units narrower.
  trt->SetSizeDelta({-80.0f, 0.0f});
  row->m_Label = text->AddComponent<eng::Label>();
  row->m_Label->SetAlignment(eng::TextAnchor::MiddleLeft);
  row->m_Label->SetFontSize(row->m_FontSize);
  row->m_Label->SetRaycastTarget(false);
  return row;
}

cRepeatingElementBase* cTextRow::CreateInstance(eng::Transform& parent) {
  auto* rt = GetGameObject().GetComponent<eng::RectTransform>();
  cTextRow* row = Make(parent, rt ? rt->SizeDelta().y : 100.0f, m_TextFor);
  row->m_EvenColour = m_EvenColour;
  row->m_OddColour = m_OddColour;
  row->m_FontSize = m_FontSize;
  // Make has already given the label the default font size, so the template's size must be applied
  // again.
  row->m_Label->SetFontSize(m_FontSize);
  return row;
}

void cTextRow::Setup(int index, float) {
  m_Index = index;
  // Named by its index, so a person's script (and the bot) can find a row on screen.
  GetGameObject().SetName("Row " + std::to_string(index));
  if (m_Background) m_Background->SetColour(index % 2 == 0 ? m_EvenColour : m_OddColour);
  if (m_Label) m_Label->SetText(m_TextFor ? m_TextFor(index) : std::to_string(index));
}

const std::string& cTextRow::Text() const {
  // Static, so the returned reference stays valid when there is no label.
  static const std::string empty;
  return m_Label ? m_Label->Text() : empty;
}
