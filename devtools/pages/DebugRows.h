#pragma once
// The two row kinds of the console and history pages, made in code:
//   a line row: a striped background, a category colour bar at the left, the text;
//   a category row: a button with an on/off lamp, the category's colour and name.
// Each page's row classes derive from these and fill them from their manager.

#include <string>

#include <glm/glm.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "ui/lists/ScrollFixedNodePooler.h"

namespace eng {
class Label;
class UiImage;
}  // namespace eng
class cButton;
class cRoundedRect;

class cDebugLineRowBase : public cRepeatingElementBase {
 public:
  static inline const glm::vec4 s_ColorOdd{0.75f, 0.75f, 0.75f, 1.0f};
  static inline const glm::vec4 s_ColorEven{0.65f, 0.65f, 0.65f, 1.0f};

  eng::Label* m_Text = nullptr;
  eng::UiImage* m_Background = nullptr;
  eng::UiImage* m_CategoryColor = nullptr;
  eng::RectTransform* m_RectTx = nullptr;
  eng::RectTransform* m_CategoryTx = nullptr;

  // Builds the parts on this row's object (a rectangle `height` tall, anchored
  // to the top of its parent's width).
  void BuildParts(float height);
  // Background stripe by index: even rows s_ColorOdd, odd rows s_ColorEven.
  void Stripe(int index);
  // Row and colour-bar heights (widths stay).
  void SetHeights(float row, float bar);
  const std::string& Text() const;
};

class cDebugCategoryRowBase : public cRepeatingElementBase {
 public:
  static inline const glm::vec4 s_On{0, 1, 0, 1};
  static inline const glm::vec4 s_Off{1, 0, 0, 1};

  eng::Label* m_Text = nullptr;
  cRoundedRect* m_Image = nullptr;       // the on/off lamp
  cRoundedRect* m_ColorImage = nullptr;  // the category's colour
  cButton* m_Button = nullptr;
  int m_iIndex = -1;

  void BuildParts(float height);
  // Interactable, lamp green.
  void Awake() override;
  void SetLamp(bool on);
  // The row's object is named after its category, so a script can tap it.
  void Show(int index, const std::string& name, bool on, const glm::vec4& colour);
  // Replaces the button's click listeners by OnPressed.
  void ListenToButton();
  virtual void OnPressed() = 0;
  float GetSizeOverride(int, float baseSize) override { return baseSize; }
};

// Sets up again the rows a pooler has placed: they show the data as it is now
// (a ring shifts under an unchanged count; a filter flips a lamp).
void RefreshPlaced(cScrollFixedNodePooler* pooler, float baseSize);

// Makes a row object of type T under parent with its parts.
template <class T> T* MakeDebugRow(eng::Transform& parent, float height) {
  eng::GameObject* go = parent.GetGameObject().GetWorld().CreateGameObjectWith<eng::RectTransform>("Row", &parent);
  T* row = go->AddComponent<T>();
  row->BuildParts(height);
  return row;
}
