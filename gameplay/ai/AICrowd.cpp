/*
 * Builds a crowd round a leader, keeps its counters and trigger sphere with that leader, and
 * dissolves it when its members are gone. InitWonderingCrowd fills the formation from the pools,
 * and m_IsSpawning holds off removals meanwhile. After that, Update follows the leader and starts
 * its flight, while RemoveCrowdMember handles losses and picks a new leader. Refresh derives the
 * texts, colour and sphere radius from the current crowd values. It runs after changes here and
 * whenever the player's crowd reports one.
 */
#include "gameplay/ai/AICrowd.h"
#include "gameplay/run/PrototypeGameManager.h"

#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/Main.h"
#include "foundation/config/GameplayConfiguration.h"
#include "foundation/config/RegisterConfigurations.h"
#include "gameplay/ai/AICrowdManager.h"
#include "gameplay/ai/CrowdAI.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/pools/PoolManager.h"

ENG_COMPONENT(cAICrowd);

namespace {
// While Main::Config is empty, a default-constructed configuration stands in, so callers need no
// null check.
const cGameplayConfiguration& Tuning() {
  static const cGameplayConfiguration defaults;
  const cGameplayConfiguration* c = Main::Config.get();
  return c ? *c : defaults;
}

// Gives null for a null member as well as for one that is not a cCrowdAI, so each caller checks
// the result once.
cCrowdAI* AsAI(cCrowdMember* m) { return dynamic_cast<cCrowdAI*>(m); }
}  // namespace

// ------------------------------------------------------------------ queries

cCrowdAI* cAICrowd::Leader() const { return AsAI(AILeader()); }

cCrowdMovement* cAICrowd::PlayerCrowd() {
  cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  return leader ? leader->GetComponent<cCrowdMovement>() : nullptr;
}

// ------------------------------------------------------------------ lifecycle

void cAICrowd::Awake() {
  cCrowdMovement::Awake();
  m_IsAI = true;
}

void cAICrowd::OnEnable() {
  // Dropping the earlier subscription first keeps its token from being overwritten, which would
  // leave a handler that could no longer be removed.
  Unsubscribe();
  if (cCrowdMovement* player = PlayerCrowd()) {
    m_SubscribedTo = player;
    m_PlayerToken = player->OnCrowdChanged.Subscribe([this] { Refresh(); });
  }
  Refresh();
}

void cAICrowd::OnDisable() {
  Unsubscribe();
  // A crowd switched off (emptied, or back in the pool) keeps no one: a lone leader that still
  // names it sees a crowd of value 1.
  cCrowdMovement::OnDisable();
}

void cAICrowd::Unsubscribe() {
  // The player's formation may be gone by now, so the reference is resolved again before use.
  // Clearing both fields afterwards turns a second call into a no-op.
  if (cCrowdMovement* player = m_SubscribedTo.Get(); player && m_PlayerToken) player->OnCrowdChanged.Unsubscribe(m_PlayerToken);
  m_SubscribedTo = nullptr;
  m_PlayerToken = 0;
}

// ------------------------------------------------------------------ building

void cAICrowd::InitWonderingCrowd(const std::shared_ptr<cCharacterUnit>& unit, int amount, float speed,
                                  float fleeRadius, float fleeSpeedBoost) {
  ResetFormation();
  m_IsAI = true;
  m_AILeader = nullptr;
  // While this is set, RemoveCrowdMember returns at once, so a half-built crowd can't be shrunk or
  // switched off. Each way out of this method has to clear it again.
  m_IsSpawning = true;
  cPoolManager* pools = Main::PoolManager.Get();
  if (!pools) {
    eng::Log::Error(ToString() + ": no crowd pools; the AI crowd stays empty");
    m_IsSpawning = false;
    return;
  }

  cCrowdAI* leader = AsAI(pools->GetCharacter(unit));
  if (!leader) {
    eng::Log::Error(ToString() + ": no AI character of " + (unit ? unit->CharacterID() : std::string("(none)")) +
                    " to lead the crowd");
    m_IsSpawning = false;
    return;
  }
  // The crowd object must already stand at its final place, because the leader starts from its
  // position.
  leader->GetTransform().SetPosition(GetTransform().Position());
  leader->GetGameObject().SetActive(true);
  leader->OnSpawn();
  leader->SetInCrowd(this, true);
  leader->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, fleeRadius);
  leader->SetSpeed(speed, false);
  leader->SetAbsorbType(cCrowdAI::eAbsorbType::ALL);
  SetLeader(static_cast<cCrowdMember*>(leader));
  m_IsEnemy = false;

  // Counting starts at 1 because the leader is the first character: an amount of 5 asks for 4
  // members. A pool that gives nothing ends the loop, while a missing place skips just that
  // character, so the crowd may end up smaller than asked.
  for (int i = 1; i < amount; ++i) {
    cCrowdAI* member = AsAI(pools->GetCharacter(unit));
    if (!member) break;
    // The member is added while still switched off; the returned place counts only if
    // IsPartOfCrowd then confirms that the formation took it.
    const glm::vec3 place = AddMemberInstantly(member);
    if (!IsPartOfCrowd(member)) {
      // No room: the character stays switched off, which is the pool's "free", and belongs to
      // nobody, instead of standing at the world origin looking like a member.
      member->ClearCrowd();
      continue;
    }
    member->GetTransform().SetPosition(place);
    member->GetGameObject().SetActive(true);
    member->OnSpawn();
    member->SetInCrowd(this, true);
    member->SetAbsorbType(cCrowdAI::eAbsorbType::ALL);
    member->SetIsLeader(false, cCrowdAI::eCrowdAction::MoveToRandom, cCrowdAI::kMemberSonarRadius);
  }

  // Kept for later: Update measures the player's approach with the radius, and RemoveCrowdMember
  // hands it to a promoted leader.
  m_FleeRadius = fleeRadius;
  m_FleeSpeedBoost = fleeSpeedBoost;
  m_IsSpawning = false;
  Refresh();
}

// ------------------------------------------------------------------ counters

void cAICrowd::Refresh() {
  const int value = CrowdValue();
  if (eng::Label* l = m_CrowdCounter.Get()) l->SetText(std::to_string(value));
  if (eng::Label* l = m_CrowdCounter_Enemy.Get()) {
    std::string text = "x";  // appended, not `"x" + ...`: g++ 12 warns falsely about that form
    text += std::to_string(value);
    l->SetText(text);
  }
  if (eng::SphereCollider* s = m_InteractionSphere.Get()) s->SetRadius(m_FormationRadius);
  const cCrowdMovement* player = PlayerCrowd();
  // Equal sizes count as not larger: against a player's crowd of 5, a crowd of 5 is green and one
  // of 6 is red. Without a player's crowd the colour is green too.
  const bool larger = player && player->CrowdValue() < value;
  const glm::vec4& colour = larger ? m_RedFont : m_GreenFont;
  if (eng::Label* l = m_CrowdCounter.Get()) l->SetColour(colour);
  if (eng::Label* l = m_CrowdCounter_Enemy.Get()) l->SetColour(colour);
}

void cAICrowd::PlaceCounters() {
  const cCrowdMember* leader = AILeader();
  if (!leader) return;
  const glm::vec3 p = leader->GetTransform().Position();
  const glm::vec3 offset = leader->CharacterUnit() ? leader->CharacterUnit()->UICanvasOffset() : glm::vec3(0.0f);
  // Counters are for a level in play; on the title the island is a backdrop.
  const bool shown = CrowdValue() > 1 && cPrototypeGameManager::LevelInPlay();
  if (eng::Transform* holder = m_UICanvasHolder.Get()) {
    // The height comes from the offset and the constant, not from p.y, so the counter stays level
    // when the leader moves up or down. An offset.y of 1 puts the normal counter at 4 and the
    // enemy one at 6.
    holder->SetPosition({p.x + offset.x, offset.y + kCounterHeight, p.z + offset.z});
    // SetActive is called just on a change, not every frame. m_IsEnemy decides which of the two
    // holders may show.
    if (holder->GetGameObject().ActiveSelf() != (shown && !m_IsEnemy)) holder->GetGameObject().SetActive(shown && !m_IsEnemy);
  }
  if (eng::Transform* holder = m_UICanvasHolder_Enemy.Get()) {
    holder->SetPosition({p.x + offset.x, offset.y + kEnemyCounterHeight, p.z + offset.z});
    if (holder->GetGameObject().ActiveSelf() != (shown && m_IsEnemy)) holder->GetGameObject().SetActive(shown && m_IsEnemy);
  }
  if (eng::SphereCollider* s = m_InteractionSphere.Get()) s->GetTransform().SetPosition(p);
}

// ------------------------------------------------------------------ per frame

void cAICrowd::Update() {
  if (AILeader()) {
    PlaceCounters();
    cCrowdAI* leader = Leader();
    const cCrowdLeader* player = cCrowdLeader::PlayerLeader();
    // Requiring NONE means that a leader already in another behaviour is not given the flee state
    // again every frame.
    if (leader && player && leader->CurrentBehaviour() == cCrowdAI::BehaviorType::NONE && m_FleeRadius > kMinFleeRadius) {
      const float d = glm::distance(player->GetTransform().Position(), leader->GetTransform().Position());
      // The distance runs to the leader, so the formation radius is added to reach the edge: a
      // flee radius of 6 and a formation radius of 2 trigger below 8.
      if (d < m_FleeRadius + m_FormationRadius)
        leader->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, PlayerCrowd(), m_FleeSpeedBoost);
    }
  }
  UpdateFormation(eng::Time::DeltaTime());
}

// ------------------------------------------------------------------ leaving

void cAICrowd::RemoveCrowdMember(cCrowdMember* member, cCrowdMovement* newCrowd) {
  if (m_IsSpawning || !member) return;
  // A leader is not in the member list, so "listed" and "leading" tell apart the two ways of
  // leaving handled below.
  const bool listed = IsPartOfCrowd(member);
  const bool leading = AILeader() == member;
  // Someone this crowd does not hold (a lone leader of an earlier use of this pooled crowd):
  // nothing of this crowd may change.
  if (!listed && !leading) return;

  // The leaving character loses its leader role first, whether it led or not, so it can't go on
  // acting as leader in its new crowd.
  if (cCrowdAI* ai = AsAI(member)) ai->SetIsLeader(false, cCrowdAI::eCrowdAction::MoveToRandom, cCrowdAI::kMemberSonarRadius);
  cCrowdMember* removed = member;
  // The leader itself was taken. The first member moves up, so that member is the one to strike
  // from the list: with leader L and members A and B, losing L makes A the leader and leaves B
  // listed. With no members left, the old leader itself is passed on.
  if (!listed) {
    const std::vector<cCrowdMember*> members = AllCrowdMembers();
    if (members.empty()) {
      m_AILeader = nullptr;
    } else {
      cCrowdMember* first = members.front();
      SetLeader(first);
      if (cCrowdAI* ai = AsAI(first)) ai->SetIsLeader(true, cCrowdAI::eCrowdAction::MoveToRandom, m_FleeRadius);
      removed = first;
    }
  }
  cCrowdMovement::RemoveCrowdMember(removed, newCrowd);

  // A leader without members is no longer a crowd. The manager drops its entry before the object
  // is switched off, and the remaining leader is disabled only in an enemy crowd.
  if (MemberCount() == 0) {
    if (cAICrowdManager* manager = Main::AICrowdManager.Get()) manager->RemoveActiveCrowd(this);
    if (m_IsEnemy)
      if (cCrowdAI* leader = Leader()) leader->Disable();
    GetGameObject().SetActive(false);
    return;
  }
  Refresh();
  // Flight needs a taker: a removal with a null newCrowd leaves the leader's behaviour as it is.
  if (cCrowdAI* leader = Leader(); leader && newCrowd)
    leader->SetBehaviorState(cCrowdAI::BehaviorType::PASSIVE, newCrowd, m_FleeSpeedBoost);
}

// ------------------------------------------------------------------ contact

bool cAICrowd::MayCapture(const cCrowdAI& character) const {
  if (character.AbsorbType() != cCrowdAI::eAbsorbType::ALL) return false;
  const cCrowdMovement* other = character.CurrentCrowd();
  // The crowd's own characters can touch its sphere too, so they are ruled out before sizes are
  // compared.
  if (other == this || AILeader() == &character) return false;
  if (!other) return true;
  // A tie favours the crowd that touches: 5 may take from 5, but 4 may not. A character without a
  // crowd needs no comparison.
  if (other->IsAI()) return CrowdValue() >= other->CrowdValue();
  // The player's crowd: only with stealing allowed, and only by a crowd at least as large.
  return Tuning().m_AllowAIToStealFromPlayer && CrowdValue() >= other->CrowdValue();
}

void cAICrowd::OnTriggerEnter(eng::Component& other) {
  const int layer = other.GetGameObject().Layer();
  // Capturing needs m_IsEnemy, which InitWonderingCrowd clears, so a newly built crowd takes
  // nobody.
  if (layer == cHashManager::LAYER_CROWDMEMBER && Tuning().m_AllowAIToCapture && m_IsEnemy) {
    cCrowdAI* character = other.GetComponent<cCrowdAI>();
    if (character && MayCapture(*character)) {
      OnMemberTriggered(character);
      Refresh();
    }
  }
  if (layer == cHashManager::LAYER_PLAYER) {
    const cCrowdMovement* player = PlayerCrowd();
    // The pulse warns a player who is strictly smaller; at equal size nothing happens, which
    // matches the counter colour.
    if (player && player->CrowdValue() < CrowdValue()) {
      eng::GameObject* pulse = (m_IsEnemy ? m_CrowdCounter_Pulse_Enemy : m_CrowdCounter_Pulse).Get();
      if (iAnimatorParameters* anim = pulse ? pulse->GetComponent<iAnimatorParameters>() : nullptr) anim->SetTrigger("Pulse");
    }
  }
}
