/*
 * The screen pairs its buttons with the listed upgrades by position each time it is enabled, and
 * each button draws its upgrade and sells it. A purchase goes from the click to the upgrade
 * resource, then to the save, the currency bar and finally back through the screen to all buttons.
 * The price colour and the tint come from one affordability test made in Refresh, so Refresh must
 * run after anything that changes cash or an upgrade's value.
 */
#include "ui/menu/UpgradeScreen.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/text/ValueText.h"
#include "gameplay/resources/Resource.h"
#include "gameplay/resources/ResourceManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/currency/CashBalance.h"
#include "ui/currency/CurrencyBarScreen.h"
#include "ui/pages/UIManager.h"

namespace {

// The list only names an upgrade: the resource manager's object of the same name is preferred, so
// that the button shows and buys the one the manager holds. The listed object serves when there is
// no manager, no such name or a resource of another kind.
cUpgradeResource* Bound(const std::shared_ptr<cUpgradeResource>& listed) {
  if (!listed) return nullptr;
  if (const cResourceManager* resources = Main::ResourceManager.Get())
    if (cResource* r = resources->GetResource(listed->m_ResourceName))
      if (auto* upgrade = dynamic_cast<cUpgradeResource*>(r)) return upgrade;
  return listed.get();
}

}  // namespace

// ================================================================== screen

void cUpgradeScreen::OnAwake() {
  Main::UpgradeScreen = this;
  if (eng::Button* close = m_CloseButton.Get(); close && !m_CloseToken) {
    eng::Ref<cUpgradeScreen> self(this);
    m_CloseToken = close->onClick.Subscribe([self] { if (cUpgradeScreen* s = self.Get()) s->HideScreen(); });
  }
}

void cUpgradeScreen::OnDestroy() {
  if (eng::Button* close = m_CloseButton.Get(); close && m_CloseToken) close->onClick.Unsubscribe(m_CloseToken);
  m_CloseToken = 0;
  if (Main::UpgradeScreen == this) Main::UpgradeScreen = nullptr;
}

void cUpgradeScreen::OnEnable() {
  for (size_t i = 0; i < m_UpgradeButtons.size(); ++i) {
    cUpgradeButton* button = m_UpgradeButtons[i].Get();
    if (!button) continue;
    // With five buttons and three upgrades, the buttons at 2 and below are shown and those at 3
    // and 4 are hidden; upgrades beyond the last button get none.
    const bool shown = i < m_Upgrades.size();
    button->GetGameObject().SetActive(shown);
    if (shown) button->SetUpgrade(Bound(m_Upgrades[i]));
  }
}

void cUpgradeScreen::RefreshUpgradeButtons() {
  for (const auto& ref : m_UpgradeButtons)
    if (cUpgradeButton* button = ref.Get()) button->Refresh();
}

void cUpgradeScreen::HideScreen() {
  if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(ePage::UPGRADES_SCREEN);
}

// ================================================================== button

void cUpgradeButton::Awake() {
  if (eng::Button* buy = m_BuyButton.Get(); buy && !m_BuyToken) {
    eng::Ref<cUpgradeButton> self(this);
    m_BuyToken = buy->onClick.Subscribe([self] { if (cUpgradeButton* b = self.Get()) b->TryPurchase(); });
  }
}

void cUpgradeButton::OnDestroy() {
  if (eng::Button* buy = m_BuyButton.Get(); buy && m_BuyToken) buy->onClick.Unsubscribe(m_BuyToken);
  m_BuyToken = 0;
}

void cUpgradeButton::SetUpgrade(cUpgradeResource* upgrade) {
  // The pointer is borrowed, not owned: the resource must outlive its use by this button.
  m_Upgrade = upgrade;
  Refresh();
}

void cUpgradeButton::Refresh() {
  const cUpgradeResource* u = m_Upgrade;
  if (!u) return;
  if (eng::Label* name = m_UpgradeName.Get()) name->SetText(u->m_ResourceName);
  // Without a suffix the text is the value, a slash and the hard limit; with one it is a plus
  // sign, the value and the suffix.
  if (eng::Label* value = m_UpgradeValue.Get())
    value->SetText(u->m_ValueSuffix.empty() ? FloatText(u->Value()) + "/" + std::to_string(u->m_HardLimit)
                                            : "+" + FloatText(u->Value()) + u->m_ValueSuffix);
  if (eng::UiImage* icon = m_UpgradeIcon.Get(); icon && !u->Icon().empty()) {
    // A failed load is logged and the rest of the refresh goes on, so a bad icon does not cost the
    // button its price or state.
    try {
      icon->SetSprite(eng::Assets::Load<eng::Sprite>(u->Icon()));
      icon->GetGameObject().SetActive(true);
    } catch (const std::exception& e) {
      eng::Log::Error("cUpgradeButton: the icon of \"" + u->m_ResourceName + "\": " + e.what());
    }
  }
  if (eng::Slider* bar = m_ProgressBar.Get()) {
    // A hard limit of 0 means no limit: an empty bar rather than a division by zero.
    bar->SetValue(u->m_HardLimit > 0 ? u->Value() / static_cast<float>(u->m_HardLimit) : 0.0f);
  }
  const bool full = u->AtHardLimit();
  // What TryPurchase would allow: the price paid from its resource, the step within the limits.
  const bool affordable = !full && u->CanPurchase() && u->CanAdd(u->GetNextIncrease());
  if (eng::Label* price = m_UpgradePrice.Get()) {
    price->SetText(full ? std::string("MAX") : std::to_string(u->GetPrice()));
    price->SetColour(full || affordable ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0.36f, 0.42f, 1));
  }
  // Only a full upgrade disables the button. One that is too dear is grey but still takes clicks,
  // and TryPurchase turns them down.
  if (eng::Button* buy = m_BuyButton.Get()) buy->SetInteractable(!full);
  ShowAffordable(affordable);
}

void cUpgradeButton::ShowAffordable(bool affordable) {
  eng::Button* buy = m_BuyButton.Get();
  if (!buy) return;
  // The colours are read once, before the first tint; reading them later could store the grey as
  // the original and the button would never regain its colour.
  if (!m_FaceColoursTaken) {
    // The button's own face and the base under it carry its colour.
    for (const char* part : {"Face", "Base"})
      if (eng::Transform* t = buy->GetTransform().Find(part))
        if (auto* image = t->GetGameObject().GetComponent<eng::UiImage>()) m_FaceColours.push_back({image, image->Colour()});
    m_FaceColoursTaken = true;
  }
  for (const auto& [ref, colour] : m_FaceColours)
    if (eng::UiImage* image = ref.Get()) {
      // A button that cannot be bought is grey, as a player reads "not yet".
      const float grey = 0.35f + 0.3f * glm::dot(glm::vec3(colour), glm::vec3(0.299f, 0.587f, 0.114f));
      image->SetColour(affordable ? colour : glm::vec4(glm::vec3(grey), colour.a));
    }
}

void cUpgradeButton::TryPurchase() {
  // A refused purchase ends here, with nothing saved or redrawn.
  if (!m_Upgrade || !m_Upgrade->TryPurchase()) return;
  // The purchase is kept at once: a price paid must not vanish with a crash.
  if (const auto& save = cRunServices::Get().save.saveGame) save();
  if (cCurrencyBarScreen* bars = Main::CurrencyBar.Get()) bars->Refresh(CurrentCash());
  // Every button is redrawn, not just this one, because the cash spent may put other upgrades out
  // of reach.
  if (cUpgradeScreen* screen = Main::UpgradeScreen.Get()) screen->RefreshUpgradeButtons();
}

ENG_COMPONENT(cUpgradeScreen);
ENG_COMPONENT(cUpgradeButton);
