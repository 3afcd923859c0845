#pragma once
// cUpgradeScreen (Main::UpgradeScreen): the upgrade page (UPGRADES_SCREEN), one
// cUpgradeButton per upgradeable resource: its icon, name, what it gives now
// ("+15%", the value with its suffix) with a bar of value over hard limit, and the
// next step's price, or "MAX" with the button off once the hard limit is reached.
// A purchase refreshes every button.
//
// The listed upgrades are matched by name to the resource manager's own (bound)
// resources, so the page shows and buys what the save keeps.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

#include <glm/glm.hpp>

namespace eng {
class Button;
class Label;
class Slider;
class UiImage;
}  // namespace eng
class cUpgradeResource;
class cUpgradeButton;

class cUpgradeScreen : public eng::Component, public IAwake {
 public:
  // ---- editor-set
  std::vector<std::shared_ptr<cUpgradeResource>> m_Upgrades;
  std::vector<eng::Ref<cUpgradeButton>> m_UpgradeButtons;
  eng::Ref<eng::Button> m_CloseButton;  // HideScreen on click

  void OnAwake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void RefreshUpgradeButtons();
  void HideScreen();

  template <class V> void Describe(V& v) {
    v("m_Upgrades", m_Upgrades);
    v("m_UpgradeButtons", m_UpgradeButtons);
    v("m_CloseButton", m_CloseButton);
  }

 private:
  eng::EventToken m_CloseToken = 0;
};

class cUpgradeButton : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::Label> m_UpgradeName;
  eng::Ref<eng::Label> m_UpgradeValue;
  eng::Ref<eng::Label> m_UpgradePrice;
  eng::Ref<eng::Slider> m_ProgressBar;
  eng::Ref<eng::Button> m_BuyButton;  // TryPurchase on click
  eng::Ref<eng::UiImage> m_UpgradeIcon;  // shown with the resource's icon, when it has one

  // ---- run time
  cUpgradeResource* m_Upgrade = nullptr;  // owned by the resource manager or the page

  void SetUpgrade(cUpgradeResource* upgrade);
  void Refresh();
  void TryPurchase();
  // Grey where the next step cannot be bought (too dear, or the last step taken).
  void ShowAffordable(bool affordable);

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_UpgradeName", m_UpgradeName);
    v("m_UpgradeValue", m_UpgradeValue);
    v("m_UpgradePrice", m_UpgradePrice);
    v("m_ProgressBar", m_ProgressBar);
    v("m_BuyButton", m_BuyButton);
    v("m_UpgradeIcon", m_UpgradeIcon);
  }

 private:
  eng::EventToken m_BuyToken = 0;
  bool m_FaceColoursTaken = false;
  std::vector<std::pair<eng::Ref<eng::UiImage>, glm::vec4>> m_FaceColours;  // as designed: affordable
};
