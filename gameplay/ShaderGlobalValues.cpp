/*
 * Keeps named floats in one function-local table, created on first use, through which every setter
 * and reader goes.
 */
#include "gameplay/ShaderGlobalValues.h"

std::map<std::string, float, std::less<>>& cShaderGlobalValues::Table() {
  static std::map<std::string, float, std::less<>> table;
  return table;
}

void cShaderGlobalValues::SetFloat(std::string_view name, float value) {
  auto& t = Table();
  // std::less<> lets find compare the view directly, so only a new name builds a std::string.
  if (auto it = t.find(name); it != t.end()) it->second = value;
  else t.emplace(std::string(name), value);
}

float cShaderGlobalValues::GetFloat(std::string_view name, float fallback) {
  const auto& t = Table();
  auto it = t.find(name);
  return it == t.end() ? fallback : it->second;
}

bool cShaderGlobalValues::Has(std::string_view name) { return Table().find(name) != Table().end(); }

void cShaderGlobalValues::ForEach(const std::function<void(const std::string&, float)>& fn) {
  // fn runs in mid-iteration and must not call Clear.
  for (const auto& [k, v] : Table()) fn(k, v);
}

void cShaderGlobalValues::Clear() { Table().clear(); }
