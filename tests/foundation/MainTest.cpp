/*
 * Checks the static registry in Main that components announce themselves to. The first instance of
 * a class is kept, a later one of the same class is logged as an error, and each announcement adds
 * a line to a debug text. The state outlives a test, so the tests begin with Reset.
 */
#include "foundation/Main.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class Alpha : public eng::Component {};
class Beta : public eng::Component {};

TEST(Main, ClassInitialisedKeepsTheFirstOfEachClassAndLogsEveryAnnouncement) {
  Main::Reset();
  eng::World world;
  auto* a1 = world.CreateGameObject("A1")->AddComponent<Alpha>();
  auto* a2 = world.CreateGameObject("A2")->AddComponent<Alpha>();
  auto* b = world.CreateGameObject("B")->AddComponent<Beta>();
  world.Tick(0.1f);
  eng::LogCapture log;
  Main::ClassInitialised(*a1);
  Main::ClassInitialised(*a2);
  Main::ClassInitialised(*b);
  const auto errors = log.Texts(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Class " + a2->ToString() + " already initialised -> " + a1->ToString());
  // Three announcements, two classes: the rejected second Alpha does not replace the first, but it
  // still appears in the debug text below.
  EXPECT_EQ(Main::m_InitialisedClasses.size(), 2u);
  EXPECT_EQ(Main::m_InitialisedClasses.at(typeid(Alpha)).Get(), a1);
  EXPECT_EQ(Main::m_ScriptExecutionDebugMessage,
            "[1] " + a1->ToString() + "\n[1] " + a2->ToString() + "\n[1] " + b->ToString() + "\n");
  Main::ShowScriptExecutionDebugMessage();
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  // The registry refers to components of this local world, so it is emptied before the world goes.
  Main::Reset();
}

TEST(Main, FieldsThatNoClassWritesStayEmpty) {
  Main::Reset();
  EXPECT_FALSE(Main::Coins);
  EXPECT_FALSE(Main::LockerKeys);
  EXPECT_FALSE(Main::CoinDoubler);
  EXPECT_FALSE(Main::HUDFPS);
  EXPECT_FALSE(Main::Config);
}

}  // namespace
