#pragma once
// cUIBackButtonManager (Main::BackButtonManager): turns the device back key
// (Escape) into a call to the most recently registered listener that takes it.
// Once per frame: listeners are asked from the last registered to the first,
// skipping gone ones, until one returns true; then OnBackButtonPressed is raised
// whether or not anyone took the key.
//
// The class is also reachable as Quorvin::UI::cUIBackButtonManager; the service
// locator names it at the top level.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/pages/InterfaceRef.h"

namespace Quorvin::UI {

class IUIBackButtonListener {
 public:
  virtual ~IUIBackButtonListener() = default;
  virtual void RegisterBackButton() = 0;
  virtual void DeregisterBackButton() = 0;
  // True when the listener handled the key.
  virtual bool BackButtonPressed() = 0;
};

}  // namespace Quorvin::UI

class cUIBackButtonManager : public eng::Component {
 public:
  using IUIBackButtonListener = Quorvin::UI::IUIBackButtonListener;

  // In registration order; a listener registered twice is listed twice.
  std::vector<InterfaceRef<IUIBackButtonListener>> m_ButtonContainers;
  static inline eng::Event<> OnBackButtonPressed;

  void RegisterBackButton(IUIBackButtonListener* buttonContainer);
  // Removes the first matching entry.
  void DeRegisterBackButton(IUIBackButtonListener* buttonContainer);
  // One back key: the walk and the event (Update does this when the key went down).
  void HandleBackKey();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

namespace Quorvin::UI {
using ::cUIBackButtonManager;
}
