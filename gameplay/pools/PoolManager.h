#pragma once
// cPoolManager (Main::PoolManager): the pools a run takes its moving objects from, one of AI
// crowd containers, one of crowd members per character type and one per effect type. Copies
// are made while the pools fill and, one at a time, when a pool runs out; none is destroyed
// during play. Objects are taken by switching a free copy on and go back by being switched
// off. The manager's transform is the parent of every copy.
//
// Filling: a character with its animator and effects takes a while to build, and a hundred
// of them in one frame freeze it. So the pools fill kCopiesPerFrame copies a frame (Update),
// character pools first in the order they were asked for, then the containers, then the
// effects; IsComplete() tells when they are full, and the app waits for it before play. A
// restart completes whatever is still missing at once: play never starts on a half-built
// pool. The number of copies a frame is fixed, not timed, so a run takes the same frames on
// every machine.
//
//   Restart(fromload)            run restart: completes the pools (the container and effect
//                                pools from the first restart from load on), then switches
//                                every copy off
//   CreateAICharacterPool(unit)  a pool of 20 copies of the type's crowd-member template,
//                                once per type, filled over the next frames
//   GetCharacter(unit)           a free member of that type, reset and typed, still off
//   GetAICrowd(), GetPFX(type)   a free container or effect, still off

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "foundation/pools/ObjectPool.h"
// Complete, so callers that only know the formation can take the crowd as one.
#include "gameplay/ai/AICrowd.h"
#include "gameplay/pools/PooledPFX.h"

class cCharacterUnit;
class cCrowdMember;
class cCrowdMovement;

// A pool as the editor sets it: a template and a number of copies.
struct sPoolSettings {
  std::shared_ptr<eng::Template> m_Prefab;
  int m_Copies = 0;  // [Limit: >= 0]
  template <class V> void Describe(V& v) {
    v("m_Prefab", m_Prefab);
    v("m_Copies", m_Copies);
  }
};

class cPFXPool {
 public:
  static constexpr int kDefaultCopies = 4;

  ePFXType m_PFXType = ePFXType::NONE;
  sPoolSettings m_Pool;

  cPFXPool() = default;
  // A pool of kDefaultCopies copies of `prefab` under `parent`, built at once.
  cPFXPool(ePFXType type, eng::Transform* parent, std::shared_ptr<eng::Template> prefab);

  // Builds every copy at once.
  void Build(eng::Transform* parent);
  // Makes the pool without copies; AddCopy fills it one at a time.
  void Begin(eng::Transform* parent);
  bool AddCopy();  // false when the pool is full (or has no template)
  bool IsBuilt() const { return m_Built; }
  bool IsFull() const;
  cObjectPool& Pool() { return m_Objects; }
  cPooledPFX* GetFree();

  template <class V> void Describe(V& v) {
    v("m_PFXType", m_PFXType);
    v("m_Pool", m_Pool);
  }

 private:
  cObjectPool m_Objects;
  bool m_Built = false;
};

class cPoolManager : public eng::Component {
 public:
  static constexpr int kCharactersPerType = 20;
  // Copies made per frame while the pools fill. [Limit: >= 1]
  static constexpr int kCopiesPerFrame = 8;

  // ---- editor-set
  sPoolSettings m_AICrowds;
  std::vector<cPFXPool> m_PFXPools;

  void Restart(bool fromload);
  // A free AI crowd container (switched off; the spawner places and activates it), or null.
  cAICrowd* GetAICrowd();
  void CreateAICharacterPool(const std::shared_ptr<cCharacterUnit>& character);
  bool HasCharacterPool(const cCharacterUnit* character) const;
  // A free member of that type, typed and reset (OnSpawn), switched off; null (logged) for a
  // type without a pool.
  cCrowdMember* GetCharacter(const std::shared_ptr<cCharacterUnit>& character);
  cPooledPFX* GetPFX(ePFXType pfx);
  cObjectPool& AICrowdPool() { return m_AICrowdPool; }
  cObjectPool* CharacterPool(const cCharacterUnit* character);

  // Makes up to `copies` missing copies; true once every pool is full.
  bool FillStep(int copies);
  bool IsComplete() const;
  // True when there is no pool manager or its pools are full: play may start.
  static bool ReadyForPlay();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_AICrowds", m_AICrowds);
    v("m_PFXPools", m_PFXPools);
  }

 private:
  // The container and effect pools are made (and filling).
  void BeginContainerPools();
  // Makes up to `copies` character copies; returns how many are left of the budget.
  int FillCharacters(int copies);

  cObjectPool m_AICrowdPool;
  bool m_Built = false;
  // In creation order, which is the order restarts switch them off.
  std::vector<std::pair<std::shared_ptr<cCharacterUnit>, cObjectPool>> m_AICharacterPools;
  bool m_FilledServices = false;
};
