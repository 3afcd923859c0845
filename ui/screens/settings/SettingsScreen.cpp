/*
 * The page tracks two quality levels, the one in force and the one picked on the slider. OnAwake
 * and Refresh set both from the quality manager, slider changes move only the picked one, and
 * TryApplyQualityChanges passes it on if they differ. Refresh also runs at each enabling and sets
 * the markers from the audio switches, the save record and the preferences.
 */
#include "ui/screens/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Prefs.h"
#include "foundation/Main.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/quality/QualityManager.h"
#include "ui/controls/Slider.h"
#include "ui/pages/Page.h"

ENG_COMPONENT(cSettingsScreen);

namespace {
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
// Without a save record a setting reads as false, so a has-disabled flag leaves its feature shown
// as on.
bool PlayerSetting(ePlayerSettings setting) {
  const cSaveDataPlayer* player = Main::SaveDataPlayer();
  return player && player->GetPlayerSetting(setting);
}
}  // namespace

int cSettingsScreen::RoundHalfToEven(float value) {
  const double floor = std::floor(static_cast<double>(value));
  const double frac = static_cast<double>(value) - floor;
  int n = static_cast<int>(floor);
  // Testing for nonzero also catches odd negatives, whose remainder is -1: -0.5 has floor -1 and
  // goes up to 0, while 2.5 stays at 2.
  if (frac > 0.5 || (frac == 0.5 && n % 2 != 0)) ++n;
  return n;
}

int cSettingsScreen::CurrentQuality() const {
  const cQualityManager* quality = Main::QualityManager.Get();
  return quality ? static_cast<int>(quality->m_CurrentQuality) : static_cast<int>(cQualityManager::eQuality::MEDIUM);
}

void cSettingsScreen::OnAwake() {
  Main::SettingsScreen = this;
  // A page whose slider is not wired here lists it by id.
  if (!m_QualitySlider)
    if (const cPage* page = GetGameObject().GetComponentInParent<cPage>())
      m_QualitySlider = page->TryGetSlider(cSlider::eSlider::GRAPHICS_QUALITY);
  const int quality = CurrentQuality();
  if (cSlider* slider = m_QualitySlider.Get()) {
    // Set silently, so placing the handle does not count as a choice by the player.
    slider->SetValueWithoutNotify(static_cast<float>(quality));
    if (m_SliderToken == 0)
      m_SliderToken = slider->onValueChanged.Subscribe([this](float) {
        if (cSlider* s = m_QualitySlider.Get()) OnQualitySliderChanged(*s);
      });
  }
  m_iSliderValueOriginal = quality;
  m_iSliderValueAltered = quality;
}

void cSettingsScreen::OnDestroy() {
  if (cSlider* slider = m_QualitySlider.Get()) slider->onValueChanged.Unsubscribe(m_SliderToken);
  m_SliderToken = 0;
}

void cSettingsScreen::Refresh() {
  m_iSliderValueOriginal = CurrentQuality();
  m_iSliderValueAltered = m_iSliderValueOriginal;
  SetActive(m_GooglePlayButton, true);
  // The installed switch already means enabled, while the saved flag means disabled and is
  // negated.
  const bool music = s_MusicEnabled ? s_MusicEnabled() : !PlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO);
  const bool sound = s_SoundEnabled ? s_SoundEnabled() : !PlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX);
  SetActive(m_MusicDisabledHolder, !music);
  SetActive(m_SoundDisabledHolder, !sound);
  SetActive(m_HapticDisabledHolder, PlayerSetting(ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED));
  SetActive(m_RestorePurchasesHolder, false);
  SetActive(m_BatterySaverDisabledHolder, eng::Prefs::GetInt(cQualityManager::kBatterySaverPrefsKey, 0) == 0);
}

void cSettingsScreen::OnQualitySliderChanged(cSlider& slider) {
  // A slider set up with a wider range must not ask for a quality that does not exist.
  m_iSliderValueAltered = std::clamp(RoundHalfToEven(slider.Value()), 0, 2);
}

void cSettingsScreen::TryApplyQualityChanges() {
  if (m_iSliderValueAltered == m_iSliderValueOriginal) return;
  // Committed before the call, so leaving the page again without a new choice does nothing.
  m_iSliderValueOriginal = m_iSliderValueAltered;
  if (cQualityManager* quality = Main::QualityManager.Get())
    quality->SetQualityLevel(static_cast<cQualityManager::eQuality>(m_iSliderValueAltered));
}
