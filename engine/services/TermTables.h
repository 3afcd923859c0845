#pragma once
// TermTables: the localisation stand-in. One table of translated terms per
// language ("UI/General/On" -> "Ein"), one current language, and an event when
// the language changes so that labels can re-read their terms.
//
// A table file: {"language": "de", "name": "Deutsch", "terms": {"UI/General/On": "Ein"}}.
// A term missing from the current table has no translation (the caller keeps
// its own English text); the tables never fall back from one language to another.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

// Supplies the value of a global parameter ("HIGHSCORE") written into terms as
// "{[HIGHSCORE]}"; nullopt leaves the parameter unreplaced.
class IGlobalParameterProvider {
 public:
  virtual ~IGlobalParameterProvider() = default;
  virtual std::optional<std::string> GetParameterValue(std::string_view param) = 0;
};

class TermTables {
 public:
  struct Table {
    std::string language;  // a language code: "en", "de"
    std::string name;      // the language's own name: "Deutsch"
    std::map<std::string, std::string, std::less<>> terms;
  };

  static TermTables& Get();

  // Parses one table file. False (with `error` set) for a file that is not an
  // object with a language code and a terms object of strings; nothing is kept then.
  bool LoadTableJson(std::string_view json, std::string& error);
  // Adds or replaces the table of its language (the first table added becomes
  // the current language).
  void AddTable(Table table);
  void Clear();

  const std::string& CurrentLanguage() const { return m_current; }
  // False (and no change) for a language without a table.
  bool SetCurrentLanguage(const std::string& code);
  std::vector<std::string> Languages() const;  // in the order the tables were added
  const Table* FindTable(std::string_view code) const;
  // The term's text with its global parameters filled in.
  std::optional<std::string> Translate(std::string_view term) const;

  // Providers are asked in the order they were added; the first answer wins.
  void AddParameterProvider(IGlobalParameterProvider* provider);
  void RemoveParameterProvider(IGlobalParameterProvider* provider);
  // Replaces every "{[NAME]}" that a provider answers.
  std::string ApplyParameters(std::string text) const;

  // Raised after the current language changed.
  Event<>& LanguageChanged() { return m_changed; }

 private:
  std::vector<Table> m_tables;
  std::string m_current;
  std::vector<IGlobalParameterProvider*> m_providers;
  Event<> m_changed;
};

}  // namespace eng
