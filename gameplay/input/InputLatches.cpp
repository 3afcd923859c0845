/*
 * Two-stage latches: input callbacks write into the collecting fields, and Next() moves those into
 * the readable fields and empties the collectors.
 */
#include "gameplay/input/InputLatches.h"

#include "engine/input/Input.h"

void InputStringLatch::OnTextInput(char c) {
  if (eng::Input::HasFocus()) _collected += c;
}

void InputStringLatch::Next() {
  // Swapping hands the old text's buffer over for collecting, so its storage can be used again.
  m_Current.swap(_collected);
  _collected.clear();
}

InputActionLatch::InputActionLatch(eng::Event<ePhase>& action) : m_Action(&action) {
  m_Token = action.Subscribe([this](ePhase phase) { OnAction(phase); });
}

InputActionLatch::~InputActionLatch() {
  if (m_Action) m_Action->Unsubscribe(m_Token);
}

void InputActionLatch::OnAction(ePhase phase) {
  if (phase == ePhase::STARTED) _started = true;
  if (phase == ePhase::PERFORMED) _performed = true;
}

void InputActionLatch::Next() {
  m_WasStartedThisFrame = _started;
  m_WasPerformedThisFrame = _performed;
  _started = false;
  _performed = false;
}
