#pragma once
// cKeyboardExample: the example scene of the on-screen keyboard. Nothing in the
// game opens the keyboard page; `crowdgame --scene Keyboard` shows it and types
// what it reads from InputString into a text box, as a consumer would: letters
// and spaces append, backspace removes the last character, return clears.

#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class cKeyboardExample : public eng::Component {
 public:
  eng::Ref<eng::Label> m_Text;
  int m_MaxLength = 24;  // [Limit: >= 0] characters kept in the box

  const std::string& Typed() const { return m_Typed; }
  // Applies one frame's keystrokes to `text`.
  static void Apply(std::string& text, const std::string& keys, int maxLength);

  void Start() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("m_Text", m_Text);
    v("m_MaxLength", m_MaxLength);
  }

 private:
  std::string m_Typed;
};
