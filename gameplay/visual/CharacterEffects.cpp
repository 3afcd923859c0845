/*
 * Ties crowd events to effect objects. Awake subscribes to whichever of cCrowdMember and
 * cCrowdLeader sits on the same object, and the callbacks start or clear effects and switch the
 * hat. OnDestroy hands the stored tokens back.
 */
#include "gameplay/visual/CharacterEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/PresentationSeams.h"
#include "gameplay/visual/CharacterVisual.h"

ENG_COMPONENT(cCharacterEffects);

// An inactive effect object is switched on before its effect starts; one without an
// iParticleEffect is only switched on.
void cCharacterEffects::Play(const eng::Ref<eng::GameObject>& effect) {
  eng::GameObject* go = effect.Get();
  if (!go) return;
  if (!go->ActiveSelf()) go->SetActive(true);
  if (auto* p = go->GetComponent<iParticleEffect>()) p->Play(true);
}

// The object itself stays active; only its effect is stopped and emptied.
void cCharacterEffects::StopAndClear(const eng::Ref<eng::GameObject>& effect) {
  if (eng::GameObject* go = effect.Get())
    if (auto* p = go->GetComponent<iParticleEffect>()) {
      p->Stop(true);
      p->Clear(true);
    }
}

void cCharacterEffects::ShowHat(bool shown) {
  const cCrowdMember* m = m_Member.Get();
  if (eng::GameObject* hat = m ? m->HatObject() : nullptr) hat->SetActive(shown);
}

void cCharacterEffects::Awake() {
  if (cCrowdMember* m = GetComponent<cCrowdMember>()) {
    m_Member = m;
    // A follower is told from a lone character by its hat: on when it is spawned, off
    // when it joins the player's crowd, with a flash of its body as it does.
    m_Spawn = m->OnSpawnFeedback.Subscribe([this] { ShowHat(true); });
    m_Join = m->OnJoinCrowdFeedback.Subscribe([this] {
      Play(m_JoinPFX);
      ShowHat(false);
      // Looked up at each join, so a character without a visual simply does not flash.
      if (auto* visual = GetComponent<cCharacterVisual>()) visual->Flash();
    });
    m_Win = m->OnWinFeedback.Subscribe([this] { Play(m_WinPFX); });
    m_WinStop = m->OnWinFeedbackStop.Subscribe([this] { StopAndClear(m_WinPFX); });
  }
  if (cCrowdLeader* l = GetComponent<cCrowdLeader>()) {
    m_Leader = l;
    m_LevelUp = l->OnLevelUpFeedback.Subscribe([this] { Play(m_LevelUpPFX); });
    m_LeaderWin = l->OnWinFeedback.Subscribe([this] { Play(m_WinPFX); });
  }
}

// The callbacks capture this and must not outlive it. The member or leader may already be gone,
// hence the null checks.
void cCharacterEffects::OnDestroy() {
  if (cCrowdMember* m = m_Member.Get()) {
    m->OnSpawnFeedback.Unsubscribe(m_Spawn);
    m->OnJoinCrowdFeedback.Unsubscribe(m_Join);
    m->OnWinFeedback.Unsubscribe(m_Win);
    m->OnWinFeedbackStop.Unsubscribe(m_WinStop);
  }
  if (cCrowdLeader* l = m_Leader.Get()) {
    l->OnLevelUpFeedback.Unsubscribe(m_LevelUp);
    l->OnWinFeedback.Unsubscribe(m_LeaderWin);
  }
}
