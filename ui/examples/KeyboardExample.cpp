#include "ui/examples/KeyboardExample.h"

#include "foundation/Main.h"
#include "ui/keyboard/Keyboard.h"

ENG_COMPONENT(cKeyboardExample);

void cKeyboardExample::Apply(std::string& text, const std::string& keys, int maxLength) {
  for (char c : keys) {
    if (c == '\b') {
      // One character, not one byte, of UTF-8.
      while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
      if (!text.empty()) text.pop_back();
    } else if (c == '\r') {
      text.clear();
    } else if (static_cast<int>(text.size()) < maxLength) {
      text += c;
    }
  }
}

void cKeyboardExample::Start() {
  if (cKeyboard* k = Main::Keyboard.Get()) k->Show();
}

// Late, so the back key's repeats (typed in its own update) are seen too; the
// keyboard, made after this scene object, empties the string after us.
void cKeyboardExample::LateUpdate() {
  const cKeyboard* k = Main::Keyboard.Get();
  if (!k || k->InputString().empty()) return;
  Apply(m_Typed, k->InputString(), m_MaxLength);
  if (eng::Label* l = m_Text.Get()) l->SetText(m_Typed);
}
