#pragma once
// The game's term tables on screen.
//
// cLocalisationTerms (one scene object): loads the term tables listed in the
// scene, makes the framework's localisation bridge read them (so the language
// buttons switch them and the app shell sees the language), and starts in the
// language the player last chose (the preference kLanguagePrefsKey), else in
// m_DefaultLanguage.
//
// cLocalisedLabel: a label that shows a term in the current language and
// re-reads it when the language changes; without a translation it keeps the
// designer's English text.
//
// cCurrentLanguageMark: on a language button, shows m_Mark while the button's
// language is the current one; on a language toggle (the settings page's row, a
// toggle group), switches the toggle on quietly instead.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace eng { class Label; }

// The term in the current language, else `fallback`.
std::string LocalisedTerm(std::string_view term, std::string_view fallback);

class cLocalisationTerms : public eng::Component {
 public:
  static constexpr const char* kLanguagePrefsKey = "prefs_key_language";

  std::vector<std::string> m_Tables;     // asset paths of the table files
  std::string m_DefaultLanguage = "en";

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_Tables", m_Tables);
    v("m_DefaultLanguage", m_DefaultLanguage);
  }

 private:
  bool m_Installed = false;
};

class cLocalisedLabel : public eng::Component {
 public:
  std::string m_Term;

  void Refresh();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) { v("m_Term", m_Term); }

 private:
  eng::Ref<eng::Label> m_Label;
  std::string m_English;
  eng::EventToken m_Token = 0;
};

class cCurrentLanguageMark : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_Mark;

  void Refresh();

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_Mark", m_Mark); }

 private:
  eng::EventToken m_Token = 0;
};
