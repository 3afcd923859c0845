/*
 * Loads the listed term tables into the shared eng::TermTables and links the framework's
 * LocalisationBridge to them with small callbacks. A press on a language button or toggle goes
 * through the bridge to the tables, which announce the change; labels and language marks that
 * listen for it then redraw themselves. Labels read their text back through the bridge, while the
 * button hook is a static on cChangeLanguageButton. The bridge, the hook and the tables are global
 * state, so the component that fills them also empties them when it is destroyed.
 */
#include "ui/controls/Localisation.h"

#include <fstream>
#include <sstream>

#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/services/TermTables.h"
#include "foundation/privacy/Widgets.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/controls/Toggle.h"

using Ventrix::Base::Runtime::LocalisationBridge;

namespace {
constexpr int kLanguageClickSound = 0;  // cAudioManager::eSound BUTTON_PRESS, as the buttons click
}  // namespace

ENG_COMPONENT(cLocalisationTerms);
ENG_COMPONENT(cLocalisedLabel);
ENG_COMPONENT(cCurrentLanguageMark);

std::string LocalisedTerm(std::string_view term, std::string_view fallback) {
  // The test is for a result, not for its text: a translation that comes back as an empty string
  // is still used in place of the fallback.
  if (auto text = LocalisationBridge::Get().Translate(term)) return *text;
  return std::string(fallback);
}

// ============================================================== tables

void cLocalisationTerms::Awake() {
  eng::TermTables& tables = eng::TermTables::Get();
  // The tables are global, so languages loaded earlier must go before this scene's list is read.
  tables.Clear();
  for (const std::string& path : m_Tables) {
    std::ifstream in(eng::Assets::Resolve(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The stream has failed here when the file could not be opened. An empty file passes, and its
    // empty text goes on to the loader to judge.
    std::string error = in ? "" : "the file cannot be read";
    if (error.empty() && tables.LoadTableJson(text.str(), error)) continue;
    eng::Log::Error("Term table " + path + ": " + error + "; its language is left out");
  }
  // A saved choice whose table has gone (a build without that language) falls
  // back to the default and stays saved, so a later build with it returns to it.
  const std::string saved = eng::Prefs::GetString(kLanguagePrefsKey);
  const bool restored = !saved.empty() && tables.SetCurrentLanguage(saved);
  if (!saved.empty() && !restored)
    eng::Log::Warning("No term table for the saved language \"" + eng::Log::Escape(saved) + "\"; using \"" +
                      m_DefaultLanguage + "\"");
  // The default is applied inside this condition, and only when nothing was restored: with "fr"
  // saved but no such table, "en" is set here. With no languages at all there is no warning, as
  // any table that failed has already been logged.
  if (!restored && !m_DefaultLanguage.empty() && !tables.SetCurrentLanguage(m_DefaultLanguage) &&
      !tables.Languages().empty())
    eng::Log::Warning("No term table for the default language \"" + m_DefaultLanguage + "\"");

  LocalisationBridge& bridge = LocalisationBridge::Get();
  bridge.currentLanguageCode = [] { return eng::TermTables::Get().CurrentLanguage(); };
  // Saves the code only after the tables accept it, so an unknown language leaves the stored
  // choice alone. The start-up fallback above calls the tables directly and therefore never
  // overwrites that choice.
  bridge.setCurrentLanguageCode = [](const std::string& code) {
    if (!eng::TermTables::Get().SetCurrentLanguage(code)) {
      eng::Log::Warning("No term table for the language \"" + code + "\"");
      return;
    }
    eng::Prefs::SetString(kLanguagePrefsKey, code);
    eng::Prefs::SaveInBackground();
  };
  bridge.enabledLanguageCodes = [] { return eng::TermTables::Get().Languages(); };
  bridge.translate = [](std::string_view term) { return eng::TermTables::Get().Translate(term); };
  cChangeLanguageButton::s_ConnectClick = [](cChangeLanguageButton& language) {
    // The listeners below can outlive the component, so they hold a Ref and test it on each call.
    eng::Ref<cChangeLanguageButton> target(&language);
    // A language row of toggles in a group: the one switched on picks its language.
    if (cToggle* toggle = language.GetGameObject().GetComponent<cToggle>()) {
      toggle->onValueChanged.Subscribe([target](bool on) {
        cChangeLanguageButton* l = target.Get();
        // In a group the toggle being switched off also reports a change, hence the test of `on`.
        // Picking the language already in force does nothing.
        if (!on || !l || l->IsCurrentLanguage()) return;
        l->ButtonPress();
        if (IButtonSound* sound = cButtonActions::Sound()) sound->TryPlaySound(kLanguageClickSound);
      });
      return;
    }
    std::vector<eng::Button*> buttons;
    language.GetGameObject().GetComponentsInChildren<eng::Button>(buttons, true);
    if (buttons.empty()) {
      eng::Log::Error("cChangeLanguageButton on " + language.GetGameObject().Name() + " has no button");
      return;
    }
    // Only the first button found is connected, however many the object has below it.
    buttons.front()->onClick.Subscribe([target] {
      if (cChangeLanguageButton* l = target.Get()) l->ButtonPress();
    });
  };
  m_Installed = true;
}

void cLocalisationTerms::OnDestroy() {
  // A component that never installed anything must not wipe the bridge and tables another one has
  // set up.
  if (!m_Installed) return;
  LocalisationBridge::Reset();
  cChangeLanguageButton::s_ConnectClick = nullptr;
  eng::TermTables::Get().Clear();
}

// ============================================================== label

void cLocalisedLabel::Awake() {
  m_Label = GetComponent<eng::Label>();
  // Taken before Refresh first overwrites the label, since this text is the fallback for a missing
  // translation.
  if (eng::Label* label = m_Label.Get()) m_English = label->Text();
  else eng::Log::Error("cLocalisedLabel on " + GetGameObject().Name() + " has no label");
}

void cLocalisedLabel::OnEnable() {
  m_Token = eng::TermTables::Get().LanguageChanged().Subscribe([this] { Refresh(); });
  // The language may have changed while the label was disabled and not listening.
  Refresh();
}

void cLocalisedLabel::OnDisable() {
  eng::TermTables::Get().LanguageChanged().Unsubscribe(m_Token);
  m_Token = 0;
}

void cLocalisedLabel::Refresh() {
  if (eng::Label* label = m_Label.Get(); label && !m_Term.empty()) label->SetText(LocalisedTerm(m_Term, m_English));
}

// ============================================================== language mark

void cCurrentLanguageMark::Awake() {
  // Listens from Awake to OnDestroy, not just while enabled as cLocalisedLabel does, so a disabled
  // mark follows the language too.
  m_Token = eng::TermTables::Get().LanguageChanged().Subscribe([this] { Refresh(); });
}

void cCurrentLanguageMark::OnDestroy() { eng::TermTables::Get().LanguageChanged().Unsubscribe(m_Token); }

void cCurrentLanguageMark::Refresh() {
  const cChangeLanguageButton* language = GetComponent<cChangeLanguageButton>();
  // Without a cChangeLanguageButton on the same object the mark is simply off.
  const bool current = language && language->IsCurrentLanguage();
  // A toggle shows the mark itself (its check-mark graphic); set quietly, as the
  // language is already in force.
  if (cToggle* toggle = GetComponent<cToggle>()) toggle->SetIsOnWithoutNotify(current);
  else if (eng::GameObject* mark = m_Mark.Get()) mark->SetActive(current);
}
