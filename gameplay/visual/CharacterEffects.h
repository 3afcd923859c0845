#pragma once
// cCharacterEffects: plays a character's feedback effects when its crowd code says so.
// On a crowd member: the join burst when it joins the player's crowd, the win burst when
// the level is won (stopped again when it is spawned anew). On the player's leader: the
// level-up burst when a join makes it faster, the win burst on a win. The effects are
// child objects carrying an iParticleEffect (cParticleEffect in the shipped templates);
// a missing one is skipped. Members also wear their hat while alone and take it off (with a
// flash of the body) when they join the player's crowd, so followers stand out.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng { class GameObject; }
class cCrowdLeader;
class cCrowdMember;

class cCharacterEffects : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_JoinPFX;
  eng::Ref<eng::GameObject> m_LevelUpPFX;
  eng::Ref<eng::GameObject> m_WinPFX;

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_JoinPFX", m_JoinPFX);
    v("m_LevelUpPFX", m_LevelUpPFX);
    v("m_WinPFX", m_WinPFX);
  }

 private:
  static void Play(const eng::Ref<eng::GameObject>& effect);
  static void StopAndClear(const eng::Ref<eng::GameObject>& effect);
  void ShowHat(bool shown);

  eng::Ref<cCrowdMember> m_Member;
  eng::Ref<cCrowdLeader> m_Leader;
  eng::EventToken m_Spawn = 0, m_Join = 0, m_Win = 0, m_WinStop = 0, m_LevelUp = 0, m_LeaderWin = 0;
};
