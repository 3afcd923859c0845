#include "ui/popups/UIBackButtonManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/services/PurchaseSheet.h"
#include "foundation/Main.h"

void cUIBackButtonManager::Awake() { Main::BackButtonManager = this; }

void cUIBackButtonManager::OnDestroy() {
  if (Main::BackButtonManager == this) Main::BackButtonManager = nullptr;
}

void cUIBackButtonManager::RegisterBackButton(IUIBackButtonListener* buttonContainer) {
  m_ButtonContainers.emplace_back(buttonContainer);
}

void cUIBackButtonManager::DeRegisterBackButton(IUIBackButtonListener* buttonContainer) {
  const auto it = std::find_if(m_ButtonContainers.begin(), m_ButtonContainers.end(),
                               [&](const auto& entry) { return entry.Raw() == buttonContainer; });
  if (it != m_ButtonContainers.end()) m_ButtonContainers.erase(it);
}

void cUIBackButtonManager::Update() {
  // The purchase service's sheet over the game answers the back key itself.
  if (eng::Input::BackPressed() && !eng::purchasing::PurchaseSheet::HoldsBackKey()) HandleBackKey();
}

void cUIBackButtonManager::HandleBackKey() {
  // A listener may (de)register while it handles the key; walk by index from
  // the end and re-check the bound each step.
  for (size_t i = m_ButtonContainers.size(); i-- > 0;) {
    if (i >= m_ButtonContainers.size()) continue;
    IUIBackButtonListener* listener = m_ButtonContainers[i].Get();
    if (listener && listener->BackButtonPressed()) break;
  }
  OnBackButtonPressed.Raise();
}

ENG_COMPONENT(cUIBackButtonManager);
