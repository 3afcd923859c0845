#pragma once
// The crowd test world with the player's pieces: cPlayer and cIndicator on the leader, the
// pickup spheres on a child "Interaction" (layer "Default"), and AI characters built in code
// (no navigation agent, so they stand where a test puts them).

#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/player/Indicator.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerInteraction.h"
#include "tests/gameplay/crowd/CrowdTestRig.h"

namespace test {

struct PlayerRig : CrowdTestRig {
  // Characters without agents and the like log errors the tests do not care about.
  eng::LogCapture quiet;
  cPlayer* player = nullptr;
  cPlayerInteraction* interaction = nullptr;
  eng::GameObject* interactionObject = nullptr;

  explicit PlayerRig(Options o = {}) : CrowdTestRig(o) {
    interactionObject = world.CreateGameObject("Interaction", &leaderObject->GetTransform());
    interactionObject->SetActive(false);
    interactionObject->SetLayer(eng::Layers::NameToLayer("Default"));
    for (int i = 0; i < 2; ++i) {
      auto* s = interactionObject->AddComponent<eng::SphereCollider>();
      s->isTrigger = true;
      s->center = {0.0f, 0.5f, 0.0f};
    }
    interaction = interactionObject->AddComponent<cPlayerInteraction>();
    interactionObject->SetActive(true);
    leaderObject->AddComponent<cIndicator>();
    player = leaderObject->AddComponent<cPlayer>();
    crowd->SetLeader(leader);  // tells the spheres the formation radius
  }

  // An AI character on layer "CrowdMember", switched on at `at`.
  cCrowdAI* AI(glm::vec3 at, cCrowdAI::eAbsorbType type = cCrowdAI::eAbsorbType::ALL) {
    auto* go = world.CreateGameObject("AI");
    go->SetActive(false);
    go->SetLayer(eng::Layers::NameToLayer("CrowdMember"));
    go->GetTransform().SetPosition(at);
    world.CreateGameObject("Body", &go->GetTransform());
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* s = go->AddComponent<eng::SphereCollider>();
    s->radius = 0.4f;
    s->center = {0.0f, 0.4f, 0.0f};
    auto* ai = go->AddComponent<cCrowdAI>();
    go->SetActive(true);
    ai->SetAbsorbType(type);
    return ai;
  }

  // A formation of `value` AI characters (leader included) led from `at`; the members stand
  // where the formation placed them.
  cCrowdMovement* AICrowd(int value, glm::vec3 at, std::vector<cCrowdAI*>* members = nullptr) {
    auto* go = world.CreateGameObject("AICrowd");
    auto* c = go->AddComponent<cCrowdMovement>();
    cCrowdAI* lead = AI(at);
    lead->SetInCrowd(c, true);
    c->SetLeader(static_cast<cCrowdMember*>(lead));
    for (int i = 1; i < value; ++i) {
      cCrowdAI* m = AI(at + glm::vec3(0.0f, 0.0f, 50.0f));
      const glm::vec3 place = c->AddMemberInstantly(m);
      m->GetTransform().SetPosition(place);
      if (members) members->push_back(m);
    }
    return c;
  }

  // Members for the player's own crowd, far from everything, joined at once.
  void GrowPlayerCrowd(int members) {
    for (int i = 0; i < members; ++i) crowd->AddMemberInstantly(AI({-25.0f, 0.0f, -25.0f + float(i)}));
  }
};

}  // namespace test
