#pragma once
// cSettingsScreen (Main::SettingsScreen): the settings page. Its markers show
// which of music, sound effects, haptics and battery saver are off; the router
// flips the switches and then calls Refresh. The graphics-quality slider's
// choice is applied only when the player leaves the page (TryApplyQualityChanges),
// so dragging it back and forth costs nothing; a switch pressed after moving
// the slider discards the slider's choice (Refresh re-reads the quality).
//
// The music and sound markers show the audio manager's switches (it installs
// s_MusicEnabled and s_SoundEnabled); without one they read the player's switches
// in the save record.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

class cSlider;

class cSettingsScreen : public eng::Component, public IAwake {
 public:
  static inline std::function<bool()> s_MusicEnabled;
  static inline std::function<bool()> s_SoundEnabled;

  // ---- editor-set
  eng::Ref<eng::GameObject> m_GooglePlayButton;
  eng::Ref<eng::GameObject> m_MusicDisabledHolder;
  eng::Ref<eng::GameObject> m_SoundDisabledHolder;
  eng::Ref<eng::GameObject> m_HapticDisabledHolder;
  eng::Ref<eng::GameObject> m_BatterySaverDisabledHolder;
  eng::Ref<eng::GameObject> m_RestorePurchasesHolder;
  eng::Ref<cSlider> m_QualitySlider;

  // ---- run time
  int m_iSliderValueOriginal = -1;  // the quality in force
  int m_iSliderValueAltered = -1;   // the quality chosen on the slider

  void OnAwake() override;
  void Refresh();
  void OnQualitySliderChanged(cSlider& slider);
  void TryApplyQualityChanges();

  // Rounds to the nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2).
  static int RoundHalfToEven(float value);

  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_GooglePlayButton", m_GooglePlayButton);
    v("m_MusicDisabledHolder", m_MusicDisabledHolder);
    v("m_SoundDisabledHolder", m_SoundDisabledHolder);
    v("m_HapticDisabledHolder", m_HapticDisabledHolder);
    v("m_BatterySaverDisabledHolder", m_BatterySaverDisabledHolder);
    v("m_RestorePurchasesHolder", m_RestorePurchasesHolder);
    v("m_QualitySlider", m_QualitySlider);
  }

 private:
  int CurrentQuality() const;
  uint64_t m_SliderToken = 0;
};
