#pragma once
// cTextRow: a pooled list row showing one line of text on a striped background;
// the text comes from m_TextFor (the list's data), so placed rows refill
// themselves for whatever index they are given.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "ui/lists/ScrollFixedNodePooler.h"

namespace eng { class Label; class UiImage; }

class cTextRow : public cRepeatingElementBase {
 public:
  std::function<std::string(int)> m_TextFor;
  glm::vec4 m_EvenColour{0.16f, 0.22f, 0.36f, 1.0f};
  glm::vec4 m_OddColour{0.12f, 0.17f, 0.29f, 1.0f};
  float m_FontSize = 44.0f;

  // A row object of `height` under parent (the template; the pooler clones it).
  static cTextRow* Make(eng::Transform& parent, float height, std::function<std::string(int)> textFor);

  void Setup(int index, float baseSize) override;
  float GetSizeOverride(int, float baseSize) override { return baseSize; }
  cRepeatingElementBase* CreateInstance(eng::Transform& parent) override;

  int Index() const { return m_Index; }
  const std::string& Text() const;

 private:
  int m_Index = -1;
  eng::UiImage* m_Background = nullptr;
  eng::Label* m_Label = nullptr;
};
