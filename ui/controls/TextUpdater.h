#pragma once
// cTextUpdater: a typed label. The music and sound types show the localised
// "On" or "Off" of the player's switches, every frame while the updater runs and
// whenever its page shows; the UI manager can address updaters by type.
//
// cLocGlobalParametersManager (Main::LocGlobalParameters): answers the term
// parameter "HIGHSCORE" (the larger of this run's score and the saved high score)
// and keeps the app's number formatting on the en-US rules.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/services/TermTables.h"
#include "ui/pages/ITextUpdater.h"

namespace eng { class Label; }

class cTextUpdater : public eng::Component, public ITextUpdater {
 public:
  enum class eText { NOT_SET = 0, SETTINGS_MUSIC = 1, SETTINGS_SFX = 2, COUNT = 3 };
  static constexpr const char* kTermOn = "UI/General/On";
  static constexpr const char* kTermOff = "UI/General/Off";

  // ---- editor-set
  eText m_TextType = eText::NOT_SET;
  bool m_bUpdateEnabled = true;
  bool m_bAccesFromManager = false;
  bool m_bRefreshOnPageTransition = false;

  // ---- run time
  eng::Ref<eng::Label> m_Text;

  void SetText(const std::string& text);
  void RefreshText() override;
  void SetFormattedNumber(int value) override;
  eng::Component& UpdaterComponent() override { return *this; }
  bool RefreshOnPageTransition() const override { return m_bRefreshOnPageTransition; }

  void Awake() override;
  void Start() override;
  void Update() override { RefreshText(); }

  template <class V> void Describe(V& v) {
    v("m_TextType", m_TextType);
    v("m_bUpdateEnabled", m_bUpdateEnabled);
    v("m_bAccesFromManager", m_bAccesFromManager);
    v("m_bRefreshOnPageTransition", m_bRefreshOnPageTransition);
  }
};

class cLocGlobalParametersManager : public eng::Component, public eng::IGlobalParameterProvider {
 public:
  static constexpr const char* kHighScore = "HIGHSCORE";

  std::optional<std::string> GetParameterValue(std::string_view param) override;

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V&) {}
};

ENG_ENUM_NAMES(cTextUpdater::eText, {{cTextUpdater::eText::NOT_SET, "NOT_SET"},
                                     {cTextUpdater::eText::SETTINGS_MUSIC, "SETTINGS_MUSIC"},
                                     {cTextUpdater::eText::SETTINGS_SFX, "SETTINGS_SFX"},
                                     {cTextUpdater::eText::COUNT, "COUNT"}});
