/*
 * Builds random names by drawing words from shrinking pools and decorating them with a separator
 * and a number. GenerateName picks a pattern, Pattern draws one word per pool into m_TempString,
 * and FinaliseName joins them. Restart refills the pools from the editor lists, after which
 * earlier words can come up again.
 */
#include "gameplay/names/NameGenerator.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"

ENG_COMPONENT(cNameGenerator);

namespace {
// The five entries match the Range(0, 5) in FinaliseName; change both together.
constexpr const char* kSeparators[] = {"", " ", "_", "-", "x"};
// Number kinds: [min, max) of each.
constexpr int kNumberRanges[][2] = {{100, 1000}, {10, 100}, {0, 10}, {1980, 2010}};
constexpr float kNumberInFront = 0.75f;  // a fraction at or above this puts the number first
constexpr float kNoNumber = 0.33f;       // a second fraction below this leaves it out
}  // namespace

void cNameGenerator::Awake() {
  Main::NameGenerator = this;
  // Names may be asked for before anything restarts the generator.
  Restart();
}

void cNameGenerator::Restart() {
  // Copied, not moved: drawing erases words from the pools, and the editor lists must survive for
  // the next refill.
  m_RemainingNouns = m_Nouns;
  m_RemainingNames = m_Names;
  m_RemainingAdjectives = m_Adjectives;
  m_RemainingProfessions = m_Professions;
  m_RemainingAbbreviations = m_Abbreviations;
  m_RemainingTitles = m_Titles;
}

std::string cNameGenerator::GetRandomString(std::vector<std::string>& list) {
  // Drawn before the empty check, so the number of Range calls per name does not depend on how
  // full the pools are. The index goes unused when the list is empty.
  const int index = eng::Random::Range(0, static_cast<int>(list.size()));
  if (list.empty()) return kFallbackWord;
  std::string word = std::move(list[static_cast<size_t>(index)]);
  list.erase(list.begin() + index);
  return word;
}

std::string cNameGenerator::Pattern(std::initializer_list<std::vector<std::string>*> pools) {
  for (std::vector<std::string>* pool : pools) m_TempString.push_back(GetRandomString(*pool));
  return FinaliseName(m_TempString);
}

std::string cNameGenerator::AdjectiveNoun() { return Pattern({&m_RemainingAdjectives, &m_RemainingNouns}); }
std::string cNameGenerator::OnlyName() { return Pattern({&m_RemainingNames}); }
std::string cNameGenerator::AdjectiveProfession() { return Pattern({&m_RemainingAdjectives, &m_RemainingProfessions}); }
std::string cNameGenerator::ProfessionName() { return Pattern({&m_RemainingProfessions, &m_RemainingNames}); }
std::string cNameGenerator::AdjectiveName() { return Pattern({&m_RemainingAdjectives, &m_RemainingNames}); }
std::string cNameGenerator::TitleName() { return Pattern({&m_RemainingTitles, &m_RemainingNames}); }
std::string cNameGenerator::TitleAdjectiveProfession() {
  return Pattern({&m_RemainingTitles, &m_RemainingAdjectives, &m_RemainingProfessions});
}
std::string cNameGenerator::TitleProfession() { return Pattern({&m_RemainingTitles, &m_RemainingProfessions}); }
std::string cNameGenerator::AbbreviationName() { return Pattern({&m_RemainingAbbreviations, &m_RemainingNames}); }

std::string cNameGenerator::GenerateName() {
  // Pattern only appends, so without this the words of the previous name would lead the next one.
  m_TempString.clear();
  // The upper bound is exclusive: 9 covers cases 0 to 8, and a new pattern needs a higher bound as
  // well as a case.
  switch (eng::Random::Range(0, 9)) {
    case 0: return AdjectiveNoun();
    case 1: return OnlyName();
    case 2: return AdjectiveProfession();
    case 3: return ProfessionName();
    case 4: return AdjectiveName();
    case 5: return TitleName();
    case 6: return TitleAdjectiveProfession();
    case 7: return TitleProfession();
    case 8: return AbbreviationName();
    default: return kFallbackWord;
  }
}

std::string cNameGenerator::FinaliseName(const std::vector<std::string>& words) {
  const int kind = eng::Random::Range(0, 4);
  const std::string separator = kSeparators[eng::Random::Range(0, 5)];
  const std::string number = std::to_string(eng::Random::Range(kNumberRanges[kind][0], kNumberRanges[kind][1]));
  const bool inFront = eng::Random::Value() >= kNumberInFront;
  std::string name = inFront ? number + separator : std::string();
  // Each word brings a trailing separator, which either joins the number at the end or is trimmed.
  // "Brave", "Pilot", "_" and 42 give "Brave_Pilot_42", "42_Brave_Pilot" or "Brave_Pilot".
  for (const std::string& w : words) name += w + separator;
  if (inFront || eng::Random::Value() < kNoNumber) {
    // No words and no number in front: nothing to trim.
    if (!words.empty() || inFront) name.resize(name.size() - separator.size());
    return name;
  }
  return name + number;
}
