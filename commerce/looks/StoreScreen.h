#pragma once
// The cosmetic unlock store's page: cStoreScreen builds one
// cStoreItemCard per entry from the card template; each card shows its entry's
// picture, lock, price or video count, and its unlock and equip buttons.
// cStoreCTAHandler (ui/menu, on the title's looks button) is the badge that shows
// when a locked entry has become affordable; cStoreTab a tab with a selected and
// an unselected look.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commerce/looks/StoreUnlock.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/menu/StoreCTAHandler.h"
#include "ui/pages/IAwake.h"

namespace eng { class Button; class GameObject; class Label; class UiImage; }

class cStoreItemCard : public eng::Component {
 public:
  bool m_bUnlocked = false;
  std::shared_ptr<cStoreUnlock> m_StoreUnlockData;
  eng::Ref<eng::UiImage> m_FullSizeImage;
  eng::Ref<eng::GameObject> m_LockedIcon;
  eng::Ref<eng::Button> m_PanelPurchaseButton;
  eng::Ref<eng::Button> m_VideoButton;
  eng::Ref<eng::Label> m_VideoButtonText;
  eng::Ref<eng::Button> m_CurrencyButton;
  eng::Ref<eng::Label> m_CurrencyButtonValueText;
  eng::Ref<eng::Button> m_EquipButton;
  eng::Ref<eng::GameObject> m_ActiveIndicator;
  eng::Ref<eng::Label> m_NameText;
  // Opens the makers' page of a social-media entry.
  eng::Ref<eng::Button> m_SocialButton;
  bool m_bUnlockForSocialMedia = false;

  // The BUTTON_PRESS sound (the audio manager plays it once it exists).
  static inline std::function<void()> PlayButtonPressSound;

  void Setup(std::shared_ptr<cStoreUnlock> unlock);
  void Refresh();
  void Equip();
  void UnlockItem();
  void SetButtonsInteractable(bool interactable);
  void TryUnlockWithCurrency();
  void TryUnlockWithVideos();
  void TryUnlockWithLikes();
  void OnPanelPurchaseButtonPressed();

  template <class V> void Describe(V& v) {
    v("m_FullSizeImage", m_FullSizeImage);
    v("m_LockedIcon", m_LockedIcon);
    v("m_PanelPurchaseButton", m_PanelPurchaseButton);
    v("m_VideoButton", m_VideoButton);
    v("m_VideoButtonText", m_VideoButtonText);
    v("m_CurrencyButton", m_CurrencyButton);
    v("m_CurrencyButtonValueText", m_CurrencyButtonValueText);
    v("m_EquipButton", m_EquipButton);
    v("m_ActiveIndicator", m_ActiveIndicator);
    v("m_NameText", m_NameText);
    v("m_SocialButton", m_SocialButton);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  static void PlayButtonSound();
  std::vector<std::pair<eng::Ref<eng::Button>, eng::EventToken>> m_clicks;
  eng::EventToken m_unlockToken = 0;
};

class cStoreTab;

class cStoreScreen : public eng::Component, public IAwake {
 public:
  eng::Ref<eng::GameObject> m_GemsAwardedGameobject;
  float m_fParticleTimer = 0.0f;
  std::shared_ptr<eng::Template> m_StoreItemCardTemplate;
  eng::Ref<eng::GameObject> m_CardParent;  // where the cards go, in list order
  float m_fCardSpacing = 330.0f;           // [Unit: canvas units] from one card to the next
  std::vector<eng::Ref<cStoreItemCard>> m_StoreItemCards;
  std::string m_sVideoAdID;
  // The page's tab; the page is its own, so it shows selected once the cards are set up.
  eng::Ref<cStoreTab> m_Tab;

  const std::vector<std::shared_ptr<cStoreUnlock>>& StoreUnlockList() const;
  int m_iStoreUnlockCount() const { return static_cast<int>(StoreUnlockList().size()); }

  void Setup();
  void SetButtonsInteractable(bool interactable);
  void OnRewardVideoWatched(int adType, int reward);
  bool CanAffordAnyItemWithCurrency() const;

  template <class V> void Describe(V& v) {
    v("m_GemsAwardedGameobject", m_GemsAwardedGameobject);
    v("m_StoreItemCardTemplate", m_StoreItemCardTemplate);
    v("m_CardParent", m_CardParent);
    v("m_fCardSpacing", m_fCardSpacing);
    v("m_Tab", m_Tab);
  }

  void OnAwake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool m_bSetUp = false;
  bool m_bSeenMarked = false;  // the badge's "seen" was set for this showing of the page
};

class cStoreTab : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_SelectedHolder;
  eng::Ref<eng::GameObject> m_UnselectedHolder;
  bool m_bIsSelected = false;

  void SetSelectedState(bool selected);

  template <class V> void Describe(V& v) {
    v("m_SelectedHolder", m_SelectedHolder);
    v("m_UnselectedHolder", m_UnselectedHolder);
  }
};
