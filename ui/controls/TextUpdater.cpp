/*
 * Keeps typed labels in step with the player's saved switches and answers a localisation parameter
 * with the high score. Awake caches the label that the text methods go through, and RefreshText
 * reads the saved setting anew each time, so a changed switch needs no notice. The parameter
 * provider joins the term tables in Awake and leaves them in OnDestroy.
 */
#include "ui/controls/TextUpdater.h"

#include <algorithm>
#include <locale>

#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Main.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/text/GlobalData.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "ui/controls/Localisation.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cTextUpdater);
ENG_COMPONENT(cLocGlobalParametersManager);

// ============================================================== text updater

void cTextUpdater::Awake() {
  m_Text = GetComponent<eng::Label>();
  if (m_TextType == eText::NOT_SET) {
    eng::Log::Error("Text type not set!" + GetGameObject().Name());
    return;
  }
  if (m_bAccesFromManager)
    if (cUIManager* ui = Main::UIManager.Get()) ui->RegisterText(static_cast<int>(m_TextType), this);
}

void cTextUpdater::Start() {
  // Disabling the component stops Update, so with m_bUpdateEnabled false the refresh below is this
  // class's own last one and later ones must come from outside.
  SetEnabled(m_bUpdateEnabled);
  RefreshText();
}

void cTextUpdater::SetText(const std::string& text) {
  if (eng::Label* label = m_Text.Get()) label->SetText(text);
}

void cTextUpdater::SetFormattedNumber(int value) {
  if (eng::Label* label = m_Text.Get()) cGlobalData::SetFormattedNumber(*label, value);
}

void cTextUpdater::RefreshText() {
  eng::Label* label = m_Text.Get();
  const cSaveDataPlayer* player = Main::SaveDataPlayer();
  if (!label || !player) return;
  ePlayerSettings setting;
  switch (m_TextType) {
    case eText::SETTINGS_MUSIC: setting = ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO; break;
    case eText::SETTINGS_SFX: setting = ePlayerSettings::PLAYER_HAS_DISBLED_SFX; break;
    default: return;
  }
  // The saved flags mean "disabled", so the sense turns here: a set flag shows Off.
  const bool off = player->GetPlayerSetting(setting);
  const std::string text = off ? LocalisedTerm(kTermOff, "Off") : LocalisedTerm(kTermOn, "On");
  // This runs every frame, so an unchanged text is not set again.
  if (label->Text() != text) label->SetText(text);
}

// ============================================================== global parameters

void cLocGlobalParametersManager::Awake() {
  // The classic locale formats numbers as en-US does ('.' decimals, ',' groups in
  // cGlobalData); a user's environment locale must not change what the game shows.
  std::locale::global(std::locale::classic());
  // The first instance keeps the global slot; a later one still registers as a provider.
  if (!Main::LocGlobalParameters) Main::LocGlobalParameters = this;
  eng::TermTables::Get().AddParameterProvider(this);
}

void cLocGlobalParametersManager::OnDestroy() { eng::TermTables::Get().RemoveParameterProvider(this); }

std::optional<std::string> cLocGlobalParametersManager::GetParameterValue(std::string_view param) {
  if (param == kHighScore) {
    const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // A missing run or player record counts as 0. A run score of 120 over a saved 100 answers
    // "120", before the new best is saved.
    const int score = run ? run->GetScore() : 0;
    const int best = player ? player->GetHighScore() : 0;
    return std::to_string(std::max(score, best));
  }
  eng::Log::Error("Global value for parameter \"" + std::string(param) + "\" not found");
  return std::nullopt;
}
