/*
 * Two independent components: one scales the privacy page at Start, the other rewrites the credits
 * label at each enabling.
 */
#include "ui/screens/settings/PrivacyCreditsScreens.h"

#include <algorithm>

#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "foundation/runtime/VentrixManager.h"
#include "ui/screenfit/GetUIReferenceRes.h"

ENG_COMPONENT(cPrivacyScreen);
ENG_COMPONENT_NAMED(Quorvin::UI::cGetVersionForCredits, "cGetVersionForCredits", cGetVersionForCredits);

void cPrivacyScreen::OnAwake() { Main::PrivacyScreen = this; }

// The smaller ratio makes both sides fit: 1080 x 2400 over 640 x 1136 gives 1.6875 and about 2.11,
// so 1.6875 is used and the page fills the width.
float cPrivacyScreen::FitScale(glm::vec2 reference, glm::vec2 initial) {
  if (initial.x <= 0.0f || initial.y <= 0.0f) return 1.0f;  // a broken layout size must not collapse the page
  return std::min(reference.x / initial.x, reference.y / initial.y);
}

void cPrivacyScreen::Start() {
  if (!cGetUIReferenceRes::GetReferenceResolution(m_CanvasScale)) {
    eng::Log::Warning("cPrivacyScreen: no canvas reference resolution; the page keeps its scale");
    return;
  }
  // Records the two ratios separately; the transform gets the single scale below, so the page is
  // not distorted.
  m_NewScale = {m_CanvasScale.x / m_InitialResScale.x, m_CanvasScale.y / m_InitialResScale.y, 1.0f};
  const float s = FitScale(m_CanvasScale, glm::vec2(m_InitialResScale));
  GetTransform().SetLocalScale({s, s, 1.0f});
}

namespace Quorvin::UI {

void cGetVersionForCredits::OnEnable() {
  // A label that is already set wins; otherwise the object's own is found and remembered.
  if (!m_CreditsText) m_CreditsText = GetComponent<eng::Label>();
  eng::Label* label = m_CreditsText.Get();
  if (!label) return;
  using Ventrix::Base::Runtime::VentrixManager;
  label->SetText(VentrixManager::BuildVersion() + " - " + std::to_string(VentrixManager::P4Version()));
  if (!m_ShowOnStoreBuild) label->GetGameObject().SetActive(false);
}

}  // namespace Quorvin::UI
