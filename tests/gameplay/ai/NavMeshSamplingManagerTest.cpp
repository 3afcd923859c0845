#include "gameplay/ai/NavMeshSamplingManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gameplay/ai/AITestRig.h"

namespace {

using test::AITestRig;

struct Answer {
  int id;
  bool found;
  glm::vec3 position;
  int64_t frame;
};

// 25 requests in one frame are answered 10, 10 and 5 over the next three frames, in order.
TEST(NavMeshSampling, RequestsAreAnsweredTenPerFrameInRequestOrder) {
  AITestRig rig;
  std::vector<Answer> answers;
  for (int i = 0; i < 25; ++i)
    rig.sampler->RequestNavMeshPosition({float(i % 5), 0.0f, float(i / 5)}, 3.0f, eng::kNavAllAreas,
                                        [&answers, i](bool found, const glm::vec3& p) {
                                          answers.push_back({i, found, p, eng::Time::FrameCount()});
                                        });
  std::vector<size_t> perFrame;
  for (int f = 0; f < 4; ++f) {
    const size_t before = answers.size();
    rig.Frames(1);
    perFrame.push_back(answers.size() - before);
  }
  EXPECT_EQ(perFrame, (std::vector<size_t>{10, 10, 5, 0}));
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(answers[i].id, i);
    EXPECT_TRUE(answers[i].found);
    EXPECT_NEAR(answers[i].position.x, float(i % 5), 0.05f);
  }
}

// A request whose character is gone is dropped without a sample; a request that finds nothing
// says so instead of handing out the world origin; a flush forgets the rest.
TEST(NavMeshSampling, GoneRequestersAreDroppedFailuresSaySoAndFlushForgets) {
  AITestRig rig;
  eng::GameObject* gone = rig.world.CreateGameObject("Gone");
  eng::GameObject* kept = rig.world.CreateGameObject("Kept");
  std::vector<int> answered;
  bool farFound = true;
  glm::vec3 farPosition(1.0f);
  for (int i = 0; i < 12; ++i)
    rig.sampler->RequestNavMeshPosition({0, 0, 0}, 2.0f, eng::kNavAllAreas,
                                        [&answered, i](bool, const glm::vec3&) { answered.push_back(i); },
                                        i < 5 ? gone : kept);
  rig.sampler->RequestNavMeshPosition({500.0f, 0.0f, 500.0f}, 2.0f, eng::kNavAllAreas,
                                      [&](bool found, const glm::vec3& p) {
                                        farFound = found;
                                        farPosition = p;
                                      });
  rig.world.DestroyImmediate(gone);
  EXPECT_EQ(rig.sampler->ProcessRequests(), 8);  // the five dropped ones cost nothing
  EXPECT_EQ(answered, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(farFound);
  EXPECT_EQ(farPosition, glm::vec3(0.0f));

  for (int i = 0; i < 3; ++i) rig.sampler->RequestNavMeshPosition({0, 0, 0}, 2.0f, -1, [&](bool, const glm::vec3&) { answered.push_back(-1); });
  rig.sampler->Flush();
  rig.Frames(1);
  EXPECT_EQ(rig.sampler->PendingRequests(), 0u);
  EXPECT_EQ(answered.size(), 7u);
}

TEST(NavMeshSampling, AreaAtPositionIsTheHitsMaskOrMinusOne) {
  AITestRig rig;  // the rig's flat mesh is area 2
  EXPECT_EQ(cNavMeshSamplingManager::GetNavMeshAreaAtPosition({1, 0, 1}, 2.0f), 1 << 2);
  EXPECT_EQ(cNavMeshSamplingManager::GetNavMeshAreaAtPosition({100, 0, 100}, 2.0f), -1);
  EXPECT_EQ(cNavMeshSamplingManager::GetNavMeshAreaAtPosition({1, 0, 1}, 0.0f), -1);
}

}  // namespace
