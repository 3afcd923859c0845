/*
 * Moves its own rectangle to the finger's screen point, converted through the camera of the canvas
 * it lives under. Enabling and disabling register and unregister it as a receiver, and the tap
 * handlers feed Follow.
 */
#include "devtools/menu/FingerPosTest.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "gameplay/input/InputManager.h"

ENG_COMPONENT(cFingerPosTest);

// The cast gives null when the object has no rectangle transform, and Follow then does nothing.
void cFingerPosTest::Awake() { m_rectTransform = dynamic_cast<eng::RectTransform*>(&GetTransform()); }

void cFingerPosTest::OnEnable() {
  if (cInputManager* input = Main::InputManager.Get()) input->RegisterInputReceiver(this, true);
}

void cFingerPosTest::OnDisable() {
  if (cInputManager* input = Main::InputManager.Get()) input->RegisterInputReceiver(this, false);
}

void cFingerPosTest::Follow(glm::vec2 screen) {
  if (!m_rectTransform) return;
  auto* parent = dynamic_cast<eng::RectTransform*>(m_rectTransform->Parent());
  if (!parent) return;
  // The canvas's own camera (the UI camera for a camera-space canvas; none for an overlay).
  const eng::Canvas* canvas = nullptr;
  // Climbs from the parent and stops at the nearest canvas; with none found, the camera stays
  // null, as for an overlay.
  for (eng::Transform* t = parent; t && !canvas; t = t->Parent()) canvas = t->GetGameObject().GetComponent<eng::Canvas>();
  const eng::CanvasCamera* camera =
      canvas && canvas->Mode() == eng::RenderMode::ScreenSpaceCamera ? canvas->EventCamera() : nullptr;
  glm::vec2 local(0.0f);
  if (eng::ScreenPointToLocalPointInRectangle(*parent, screen, camera, local)) m_rectTransform->SetAnchoredPosition(local);
}
