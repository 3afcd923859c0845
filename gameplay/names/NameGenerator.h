#pragma once
// cNameGenerator: random display names for computer-controlled opponents, built
// from six editor word lists in nine word patterns, with a random number and a
// random separator. Main::NameGenerator.
//
//   "Brave_Pilot_42", "1995xCaptainxZed", "Dr Mango" ...
//
// Words are drawn without repetition from pools that Restart() refills from the
// editor lists (creation does it once); a dry pool gives "Bot". Every draw uses the
// engine's random source, so a seeded run names alike.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class cNameGenerator : public eng::Component {
 public:
  // The word of an empty pool.
  static constexpr const char* kFallbackWord = "Bot";

  // ---- editor-set
  std::vector<std::string> m_Nouns;
  std::vector<std::string> m_Names;
  std::vector<std::string> m_Adjectives;
  std::vector<std::string> m_Professions;
  std::vector<std::string> m_Abbreviations;
  std::vector<std::string> m_Titles;

  // ---- run time: what is left to draw
  std::vector<std::string> m_RemainingNouns;
  std::vector<std::string> m_RemainingNames;
  std::vector<std::string> m_RemainingAdjectives;
  std::vector<std::string> m_RemainingProfessions;
  std::vector<std::string> m_RemainingAbbreviations;
  std::vector<std::string> m_RemainingTitles;

  // Every pool becomes a fresh copy of its editor list.
  void Restart();
  // One of the nine patterns below, drawn uniformly.
  std::string GenerateName();
  // Removes and returns a random word; "Bot" when the list is empty.
  static std::string GetRandomString(std::vector<std::string>& list);

  std::string AdjectiveNoun();
  std::string OnlyName();
  std::string AdjectiveProfession();
  std::string ProfessionName();
  std::string AdjectiveName();
  std::string TitleName();
  std::string TitleAdjectiveProfession();
  std::string TitleProfession();
  std::string AbbreviationName();

  // The words joined by a random separator (none, " ", "_", "-" or "x"), with a
  // random number (100-999, 10-99, 0-9 or a year 1980-2009) in front (a quarter of
  // the time), at the end (about half) or left out.
  static std::string FinaliseName(const std::vector<std::string>& words);

  void Awake() override;

  template <class V> void Describe(V& v) {
    v("m_Nouns", m_Nouns);
    v("m_Names", m_Names);
    v("m_Adjectives", m_Adjectives);
    v("m_Professions", m_Professions);
    v("m_Abbreviations", m_Abbreviations);
    v("m_Titles", m_Titles);
  }

 private:
  std::string Pattern(std::initializer_list<std::vector<std::string>*> pools);
  std::vector<std::string> m_TempString;
};
