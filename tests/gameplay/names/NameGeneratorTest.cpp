// Bot names: the decoration of the words, draws without repetition, and the
// fallback word.

#include "gameplay/names/NameGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/Main.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/Globals.h"

namespace {

TEST(NameGenerator, FinaliseNamePutsTheNumberInFrontAtTheEndOrNowhere) {
  struct Case {
    std::deque<uint32_t> bits;  // number kind, separator, number
    std::deque<float> values;   // in front?, then (only when not) no number?
    const char* expected;
  };
  const Case cases[] = {
      {{3, 4, 15}, {0.8f}, "1995xAxB"},   // a year in front, "x" between, none trailing
      {{1, 0, 32}, {0.5f, 0.5f}, "AB42"},  // no separator, 42 at the end
      {{2, 2, 7}, {0.75f}, "7_A_B"},       // 0.75 counts as in front
      {{0, 1, 0}, {0.2f, 0.1f}, "A B"},    // no number at all
      {{0, 3, 23}, {0.1f, 0.33f}, "A-B-123"},
  };
  for (const Case& c : cases) {
    test::ScriptedRandom random(c.values, c.bits);
    EXPECT_EQ(cNameGenerator::FinaliseName({"A", "B"}), c.expected);
  }
  test::ScriptedRandom random({0.1f, 0.1f}, {0, 1, 0});
  EXPECT_EQ(cNameGenerator::FinaliseName({}), "") << "no words, no number: nothing to trim";
}

struct NameGeneratorRig : ::testing::Test {
  eng::World world;
  cNameGenerator* gen = nullptr;
  void SetUp() override {
    test::ResetGlobals();
    auto* go = world.CreateGameObject("Names");
    go->SetActive(false);
    gen = go->AddComponent<cNameGenerator>();
    gen->m_Adjectives = {"Brave", "Sunny", "Lucky"};
    gen->m_Nouns = {"Mango"};
    go->SetActive(true);
  }
  void TearDown() override { test::ResetGlobals(); }
};

TEST_F(NameGeneratorRig, PoolsAreFilledAtCreationAndADrawnWordReturnsOnlyAfterRestart) {
  EXPECT_EQ(Main::NameGenerator.Get(), gen);
  EXPECT_EQ(gen->m_RemainingAdjectives.size(), 3u) << "ready before anything restarts it";
  std::set<std::string> drawn;
  for (int i = 0; i < 3; ++i) drawn.insert(cNameGenerator::GetRandomString(gen->m_RemainingAdjectives));
  EXPECT_EQ(drawn, (std::set<std::string>{"Brave", "Sunny", "Lucky"}));
  EXPECT_EQ(cNameGenerator::GetRandomString(gen->m_RemainingAdjectives), "Bot") << "a dry pool";
  EXPECT_EQ(cNameGenerator::GetRandomString(gen->m_RemainingTitles), "Bot") << "an empty list";
  gen->Restart();
  EXPECT_EQ(gen->m_RemainingAdjectives.size(), 3u);
  EXPECT_EQ(gen->m_Adjectives.size(), 3u) << "the editor list is never drawn from";
}

TEST_F(NameGeneratorRig, GenerateNameFollowsTheDrawnPattern) {
  // Pattern 0 (adjective, noun), word index 1 ("Sunny"), the only noun, then no
  // number: kind 0, separator " ", number 100, fractions 0.1 and 0.1.
  test::ScriptedRandom random({0.1f, 0.1f}, {0, 1, 0, 0, 1, 0});
  EXPECT_EQ(gen->GenerateName(), "Sunny Mango");
  EXPECT_EQ(gen->m_RemainingNouns.size(), 0u);
  // Pattern 1 (a name) from an empty list.
  test::ScriptedRandom again({0.1f, 0.1f}, {1, 0, 0, 0});
  EXPECT_EQ(gen->GenerateName(), "Bot");
}

}  // namespace
