/*
 * Builds and runs the page on which cosmetics are unlocked and equipped. The screen makes the
 * cards from the store manager's list and hands each its entry; a card then draws itself from the
 * manager's state. A press on a card equips its entry, pays for it, records it as the pending
 * video, or opens a social page and unlocks it when the application regains focus. Paid and social
 * unlocks both end in UnlockItem, which saves, equips and redraws. The manager's unlock event also
 * redraws cards, so that a card whose entry is no longer equipped drops its indicator.
 */
#include "commerce/looks/StoreScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "ui/audio/AudioManager.h"
#include "commerce/looks/StoreManager.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/OpenURL.h"
#include "foundation/Main.h"
#include "foundation/runtime/VentrixManager.h"
#include "foundation/save/SaveDataManager.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cStoreItemCard);
ENG_COMPONENT(cStoreScreen);
ENG_COMPONENT(cStoreTab);

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}
void Show(const eng::Ref<eng::Button>& b, bool on) {
  if (eng::Button* button = b.Get()) button->GetGameObject().SetActive(on);
}
// Reads the flag that Refresh sets through Show; an unset button counts as hidden.
bool Shown(const eng::Ref<eng::Button>& b) {
  const eng::Button* button = b.Get();
  return button && button->GetGameObject().ActiveSelf();
}
// The static list lets StoreUnlockList return a reference even without a store manager, where a
// temporary would dangle.
const std::vector<std::shared_ptr<cStoreUnlock>>& NoUnlocks() {
  static const std::vector<std::shared_ptr<cStoreUnlock>> none;
  return none;
}
}  // namespace

// ---------------------------------------------------------------- card

void cStoreItemCard::Awake() {
  // Ties one button to one method and keeps the token beside the button, so that OnDestroy can
  // undo it. Unset buttons are skipped, so a template may leave some out.
  auto bind = [this](const eng::Ref<eng::Button>& b, void (cStoreItemCard::*fn)()) {
    if (eng::Button* button = b.Get()) m_clicks.emplace_back(b, button->onClick.Subscribe([this, fn] { (this->*fn)(); }));
  };
  bind(m_PanelPurchaseButton, &cStoreItemCard::OnPanelPurchaseButtonPressed);
  bind(m_VideoButton, &cStoreItemCard::TryUnlockWithVideos);
  bind(m_CurrencyButton, &cStoreItemCard::TryUnlockWithCurrency);
  bind(m_EquipButton, &cStoreItemCard::Equip);
  bind(m_SocialButton, &cStoreItemCard::TryUnlockWithLikes);
  // The handler captures a bare this, so it must be unsubscribed before the card is gone;
  // OnDestroy does that.
  m_unlockToken = cStoreManager::OnStoreItemUnlocked.Subscribe([this](const std::shared_ptr<cStoreUnlock>& unlock) {
    const bool mine = m_StoreUnlockData && unlock && unlock->m_iHash == m_StoreUnlockData->m_iHash;
    const eng::GameObject* active = m_ActiveIndicator.Get();
    // Two cards may need a redraw: the one whose entry was unlocked, and the one with its
    // indicator on, which may have to give it up.
    if (mine || (active && active->ActiveSelf())) Refresh();
  });
}

void cStoreItemCard::OnDestroy() {
  // A button may be destroyed before its card, so each reference is resolved again before its
  // token is used.
  for (auto& [button, token] : m_clicks)
    if (eng::Button* b = button.Get()) b->onClick.Unsubscribe(token);
  m_clicks.clear();
  cStoreManager::OnStoreItemUnlocked.Unsubscribe(m_unlockToken);
}

void cStoreItemCard::OnEnable() {
  // The entry arrives through Setup, so a card enabled earlier has nothing to draw yet.
  if (m_StoreUnlockData) Refresh();
}

void cStoreItemCard::PlayButtonSound() {
  // A hook that is set replaces the audio manager's sound; the two are not played together.
  if (PlayButtonPressSound) PlayButtonPressSound();
  else if (cAudioManager* audio = Main::AudioManager.Get()) audio->TryPlaySound(cAudioManager::eSound::BUTTON_PRESS);
}

// The card shares ownership of its entry. A null entry is stored too, but Refresh then returns
// early and the card keeps its previous look.
void cStoreItemCard::Setup(std::shared_ptr<cStoreUnlock> unlock) {
  m_StoreUnlockData = std::move(unlock);
  Refresh();
}

// Redraws the whole card from current state and relies on nothing from the last draw, so it can be
// called repeatedly and in any order with other changes.
void cStoreItemCard::Refresh() {
  const cStoreManager* store = Main::StoreManager.Get();
  if (!m_StoreUnlockData || !store) return;
  const cStoreUnlock& u = *m_StoreUnlockData;
  m_bUnlocked = store->IsStoreItemUnlocked(u);
  // Entries are matched by the hash of their id, not by pointer, so two objects for the same entry
  // count as equal.
  const bool equipped = store->GetEquippedStoreItem() && store->GetEquippedStoreItem()->m_iHash == u.m_iHash;
  Show(m_LockedIcon, !m_bUnlocked);
  Show(m_EquipButton, m_bUnlocked && !equipped);
  // A body colour with alpha 0, the default, means that the entry sets none, so the hat colour
  // stands in for it.
  if (eng::UiImage* image = m_FullSizeImage.Get()) {
    image->SetSprite(u.m_StoreFullImage);
    // Without a picture the card shows the cosmetic's own colour.
    if (!u.m_StoreFullImage) image->SetColour(u.m_BodyColour.a > 0.0f ? u.m_BodyColour : u.m_HatColour);
    image->GetGameObject().SetActive(true);
  }
  Show(m_ActiveIndicator, m_bUnlocked && equipped);
  const bool video = !m_bUnlocked && u.m_eUnlockMethod == eUnlockMethod::VideoWatches;
  const bool currency = !m_bUnlocked && u.m_eUnlockMethod == eUnlockMethod::InGameCurrency;
  Show(m_VideoButton, video);
  Show(m_CurrencyButton, currency);
  // The panel button is shown exactly when one of the two buttons above is, because its press
  // handler picks the action by looking at which one is visible.
  Show(m_PanelPurchaseButton, video || currency);
  Show(m_SocialButton, !m_bUnlocked && u.GetIsSocialMediaUnlock());
  if (eng::Label* name = m_NameText.Get()) name->SetText(u.m_sDisplayName.empty() ? u.m_sID : u.m_sDisplayName);
  switch (u.m_eUnlockMethod) {
    case eUnlockMethod::VideoWatches:
      if (eng::Label* l = m_VideoButtonText.Get()) {
        // Raising a negative requirement to 0 keeps the clamp below valid, as its lower bound must
        // not exceed its upper one. With 5 required and 7 watched the text reads 5/5.
        const int required = std::max(u.m_iVideoWatchesRequired, 0);
        const int watched = std::clamp(store->GetVideosWatchedForStoreItem(u.m_sID), 0, required);
        l->SetText(fmt::format("{}/{}", watched, required));
      }
      break;
    case eUnlockMethod::InGameCurrency:
      if (eng::Label* l = m_CurrencyButtonValueText.Get()) l->SetText(std::to_string(u.m_iCurrencyPrice));
      break;
    default:
      // Social-media entries show their visit button; anything else is bad data.
      if (!u.GetIsSocialMediaUnlock()) eng::Log::Error("Invalid Unlock Method!");
      break;
  }
}

void cStoreItemCard::Equip() {
  cStoreManager* store = Main::StoreManager.Get();
  if (!store || !m_StoreUnlockData) return;
  if (store->GetEquippedStoreItem() && store->GetEquippedStoreItem()->m_iHash == m_StoreUnlockData->m_iHash) {
    eng::Log::Warning("Tyring to equip which already is equipped.");
    return;
  }
  store->SetCurrentUnlock(m_StoreUnlockData->m_iHash);
}

// The order matters: the entry is saved as unlocked before it is equipped, and the redraw comes
// last. Drawn before Equip, the card would still offer its equip button instead of the active
// indicator.
void cStoreItemCard::UnlockItem() {
  cStoreManager* store = Main::StoreManager.Get();
  if (!store || !m_StoreUnlockData) return;
  store->UnlockAndSave(*m_StoreUnlockData);
  Equip();
  Refresh();
}

// Changes only whether the buttons respond. Which of them are visible stays with Refresh, so
// hidden buttons are set as well and are in the right state when they appear.
void cStoreItemCard::SetButtonsInteractable(bool interactable) {
  for (const auto* b : {&m_PanelPurchaseButton, &m_VideoButton, &m_CurrencyButton, &m_EquipButton, &m_SocialButton})
    if (eng::Button* button = b->Get()) button->SetInteractable(interactable);
}

void cStoreItemCard::TryUnlockWithCurrency() {
  if (!m_StoreUnlockData) return;
  // Payment comes first and decides the rest: when Pay returns false the entry stays locked and
  // only the press sound is heard.
  if (!cStoreManager::Pay(m_StoreUnlockData->m_iCurrencyPrice)) {
    PlayButtonSound();
    return;
  }
  UnlockItem();
}

// Only notes the entry's id on the screen; the watch count and the lock are left as they are.
void cStoreItemCard::TryUnlockWithVideos() {
  PlayButtonSound();
  if (!m_StoreUnlockData) return;
  // Nothing in this build plays a video for an entry, so the store's buttons
  // stay pressable: disabled, they would wait for an end that never comes.
  if (cStoreScreen* screen = Main::StoreScreen.Get()) screen->m_sVideoAdID = m_StoreUnlockData->m_sID;
}

// Opens the page and sets a flag. The unlock itself waits for OnApplicationFocus, when the player
// comes back.
void cStoreItemCard::TryUnlockWithLikes() {
  if (!m_StoreUnlockData) return;
  // Stays null for a method that is not a social one, which is then logged and opens no page.
  const char* setting = nullptr;
  switch (m_StoreUnlockData->m_eUnlockMethod) {
    case eUnlockMethod::FacebookLike: setting = "FacebookPageURL"; break;
    case eUnlockMethod::InstgramLike: setting = "InstagramPageURL"; break;
    case eUnlockMethod::TwitterLike: setting = "TwitterPageURL"; break;
    default: break;
  }
  if (!setting) {
    eng::Log::Error(fmt::format("Cannot open social media URL, invalid Unlock Method type! Type: {}",
                                cStoreUnlock::MethodName(m_StoreUnlockData->m_eUnlockMethod)));
    PlayButtonSound();
    return;
  }
  eng::OpenURL(Ventrix::Base::Runtime::VentrixManager::Setting(setting, "https://www.quorvin.com"));
  m_bUnlockForSocialMedia = true;
}

void cStoreItemCard::OnApplicationFocus(bool focused) {
  // Focus also returns after unrelated switches, so the flag must be set. Clearing it before the
  // unlock makes one visit count once.
  if (!focused || !m_bUnlockForSocialMedia) return;
  m_bUnlockForSocialMedia = false;
  UnlockItem();
}

void cStoreItemCard::OnPanelPurchaseButtonPressed() {
  if (Shown(m_VideoButton)) TryUnlockWithVideos();
  else if (Shown(m_CurrencyButton)) TryUnlockWithCurrency();
}

// ---------------------------------------------------------------- screen

const std::vector<std::shared_ptr<cStoreUnlock>>& cStoreScreen::StoreUnlockList() const {
  const cStoreManager* store = Main::StoreManager.Get();
  return store ? store->m_StoreUnlocks : NoUnlocks();
}

void cStoreScreen::OnAwake() { Main::StoreScreen = this; }

void cStoreScreen::Start() {
  // Keeps a screen that is already registered and fills the pointer only when it is empty.
  if (!Main::StoreScreen) Main::StoreScreen = this;
  Setup();
}

void cStoreScreen::OnEnable() {
  m_bSeenMarked = false;
  // Unlocks or the equipped entry may have changed while the page was disabled. Before Setup has
  // run the list is empty and nothing happens.
  for (const auto& c : m_StoreItemCards)
    if (cStoreItemCard* card = c.Get()) card->Refresh();
}

void cStoreScreen::OnDestroy() {
  // Only the registered screen clears the pointer, so destroying an older one does not drop its
  // successor.
  if (Main::StoreScreen == this) Main::StoreScreen = nullptr;
}

void cStoreScreen::Setup() {
  if (m_bSetUp) return;
  // Set before the checks below, so a missing template or parent is reported once and not tried
  // again.
  m_bSetUp = true;
  eng::GameObject* parent = m_CardParent.Get();
  if (!m_StoreItemCardTemplate || !parent) {
    eng::Log::Error("cStoreScreen: the card template or the card parent is not set; the store shows no cards");
    return;
  }
  const auto& unlocks = StoreUnlockList();
  for (size_t i = 0; i < unlocks.size(); ++i) {
    eng::GameObject* copy = GetGameObject().GetWorld().Instantiate(*m_StoreItemCardTemplate, &parent->GetTransform());
    if (!copy) continue;
    copy->SetLayer(parent->Layer());
    // Named after its entry, so a player's (or the bot's) tap finds the card.
    copy->SetName("StoreCard_" + (unlocks[i] ? unlocks[i]->m_sID : std::to_string(i)));
    // Cards run downwards from the parent's anchor: with a spacing of 330, the card at index 2
    // sits at y = -660.
    if (auto* rect = dynamic_cast<eng::RectTransform*>(&copy->GetTransform()))
      rect->SetAnchoredPosition({0.0f, -static_cast<float>(i) * m_fCardSpacing});
    cStoreItemCard* card = copy->GetComponent<cStoreItemCard>();
    if (!card) {
      eng::Log::Error("cStoreScreen: the card template has no cStoreItemCard");
      GetGameObject().GetWorld().Destroy(copy);
      // Every further copy would come from the same template and fail in the same way, so the loop
      // ends here.
      break;
    }
    m_StoreItemCards.emplace_back(card);
  }
  for (size_t i = 0; i < m_StoreItemCards.size(); ++i)
    if (cStoreItemCard* card = m_StoreItemCards[i].Get()) card->Setup(unlocks[i]);
  // Has to follow the loops above, as it reaches the cards through m_StoreItemCards.
  SetButtonsInteractable(true);
  if (cStoreTab* tab = m_Tab.Get()) tab->SetSelectedState(true);
}

void cStoreScreen::Update() {
  // The badge is seen when the player sees the page, not when the page is made
  // (at start, which would spend the badge before it ever showed).
  const cUIManager* ui = Main::UIManager.Get();
  const bool shown = ui && ui->IsPageActive(ePage::CHARACTER_SELECT_SCREEN);
  if (shown && !m_bSeenMarked)
    if (cSaveDataPlayer* player = Main::SaveDataPlayer()) player->SetSeenStoreCTA(true);
  // Following the page's state limits the marking to the first frame of a showing, and leaving the
  // page arms it for the next.
  m_bSeenMarked = shown;
  eng::GameObject* gems = m_GemsAwardedGameobject.Get();
  if (!gems || !gems->ActiveSelf()) return;
  // Time counts only while the gems object is active. Past 2.5 seconds the object is hidden and
  // the timer zeroed, so the next showing gets its full time.
  m_fParticleTimer += eng::Time::DeltaTime();
  if (m_fParticleTimer > 2.5f) {
    gems->SetActive(false);
    m_fParticleTimer = 0.0f;
  }
}

void cStoreScreen::SetButtonsInteractable(bool interactable) {
  // The page this screen sits on (the looks page; the shop has STORE_SCREEN).
  if (cPage* page = GetComponent<cPage>()) page->SetButtonsInteractable(interactable);
  for (const auto& c : m_StoreItemCards)
    if (cStoreItemCard* card = c.Get()) card->SetButtonsInteractable(interactable);
}

void cStoreScreen::OnRewardVideoWatched(int, int) {
  if (cSaveDataManager* saves = Main::SaveDataManager.Get()) saves->SaveGame();
}

// Stops at the first locked currency entry within the balance. An exact match counts: a balance of
// 100 affords a price of 100. Null entries are passed over, and without a store manager the answer
// is false.
bool cStoreScreen::CanAffordAnyItemWithCurrency() const {
  const cStoreManager* store = Main::StoreManager.Get();
  if (!store) return false;
  const int64_t balance = cStoreManager::Balance();
  for (const auto& u : StoreUnlockList())
    if (u && u->m_eUnlockMethod == eUnlockMethod::InGameCurrency && u->m_iCurrencyPrice <= balance &&
        !store->IsStoreItemUnlocked(*u))
      return true;
  return false;
}

// ---------------------------------------------------------------- tab

void cStoreTab::SetSelectedState(bool selected) {
  // The flag and both holders change together, so with both holders set exactly one look is
  // switched on.
  m_bIsSelected = selected;
  if (eng::GameObject* o = m_SelectedHolder.Get()) o->SetActive(selected);
  if (eng::GameObject* o = m_UnselectedHolder.Get()) o->SetActive(!selected);
}
