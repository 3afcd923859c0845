/*
 * Keeps one table of terms per language and looks terms up in the current one. Tables come in
 * through LoadTableJson or directly through AddTable, and Translate passes the text it finds
 * through ApplyParameters, which asks the registered providers for values. Get returns one shared
 * instance. The change event is raised by SetCurrentLanguage alone, so adding, replacing or
 * clearing tables does not tell listeners.
 */
#include "engine/services/TermTables.h"

#include <nlohmann/json.hpp>

namespace eng {

TermTables& TermTables::Get() {
  static TermTables tables;
  return tables;
}

bool TermTables::LoadTableJson(std::string_view json, std::string& error) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto language = j.find("language");
  if (language == j.end() || !language->is_string() || language->get<std::string>().empty()) {
    error = "no \"language\" code";
    return false;
  }
  const auto terms = j.find("terms");
  if (terms == j.end() || !terms->is_object()) {
    error = "no \"terms\" object";
    return false;
  }
  // Filled aside and added only after every term has passed, so a bad file leaves an existing
  // table of its language as it was.
  Table table;
  table.language = language->get<std::string>();
  // The name is optional; one that is missing, empty or not a string gives way to the language
  // code below.
  if (const auto name = j.find("name"); name != j.end() && name->is_string()) table.name = name->get<std::string>();
  for (const auto& [term, text] : terms->items()) {
    if (!text.is_string()) {
      error = "the term \"" + term + "\" is not a string";
      return false;
    }
    table.terms.emplace(term, text.get<std::string>());
  }
  if (table.name.empty()) table.name = table.language;
  AddTable(std::move(table));
  return true;
}

void TermTables::AddTable(Table table) {
  for (Table& t : m_tables)
    if (t.language == table.language) {
      // The new table takes the old one's place, which keeps the order of Languages and the
      // current language.
      t = std::move(table);
      return;
    }
  m_tables.push_back(std::move(table));
  // Reads the code from the stored table, because the parameter has been moved from.
  if (m_current.empty()) m_current = m_tables.back().language;
}

// Providers and listeners stay registered. With no current language left, the next table added
// becomes current.
void TermTables::Clear() {
  m_tables.clear();
  m_current.clear();
}

bool TermTables::SetCurrentLanguage(const std::string& code) {
  if (!FindTable(code)) return false;
  if (code == m_current) return true;
  // Set before the event is raised, so listeners that call Translate get the new language.
  m_current = code;
  m_changed.Raise();
  return true;
}

std::vector<std::string> TermTables::Languages() const {
  std::vector<std::string> codes;
  for (const Table& t : m_tables) codes.push_back(t.language);
  return codes;
}

// The pointer goes into m_tables, so it must not be kept across AddTable or Clear.
const TermTables::Table* TermTables::FindTable(std::string_view code) const {
  for (const Table& t : m_tables)
    if (t.language == code) return &t;
  return nullptr;
}

std::optional<std::string> TermTables::Translate(std::string_view term) const {
  const Table* t = FindTable(m_current);
  if (!t) return std::nullopt;
  const auto it = t->terms.find(term);
  if (it == t->terms.end()) return std::nullopt;
  return ApplyParameters(it->second);
}

void TermTables::AddParameterProvider(IGlobalParameterProvider* provider) {
  // The pointer is not owned: a provider must be removed before it is destroyed. One added twice
  // is asked twice, and a single removal takes out both entries.
  if (provider) m_providers.push_back(provider);
}

void TermTables::RemoveParameterProvider(IGlobalParameterProvider* provider) { std::erase(m_providers, provider); }

// With HIGHSCORE answered as "120", "Best {[HIGHSCORE]}!" has open at 5 and close at 16; the 13
// characters from 5 are replaced, and the search goes on at 8, on the "!".
std::string TermTables::ApplyParameters(std::string text) const {
  size_t from = 0;
  while (true) {
    const size_t open = text.find("{[", from);
    if (open == std::string::npos) break;
    const size_t close = text.find("]}", open + 2);
    // An opening mark without a closing one ends the search, and the rest of the text stays as
    // written.
    if (close == std::string::npos) break;
    const std::string param = text.substr(open + 2, close - open - 2);
    std::optional<std::string> value;
    // An empty string counts as an answer and removes the parameter from the text; only nullopt
    // passes the question on.
    for (IGlobalParameterProvider* p : m_providers)
      if ((value = p->GetParameterValue(param))) break;
    if (!value) {
      from = close + 2;
      continue;
    }
    text.replace(open, close + 2 - open, *value);
    from = open + value->size();  // a value is never searched again
  }
  return text;
}

}  // namespace eng
