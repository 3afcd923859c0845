#pragma once
// cAICrowdManager (Main::AICrowdManager): the island's AI population and its destinations.
//
//   Awake          loads every cCharacterUnit under m_FolderPath, a crowd pool for each type
//   Restart()      (run restart, after the level) one AI crowd per entry of the level's crowd
//                  set-up, at a matching unused spawn point or a random mesh point; two frames
//                  later the level's lone wanderers at random points of their areas
//   TryGetRandomPointOnNavmesh(cb, ai)   an AI leader's next destination, answered through the
//                  sampler on this object (at most 10 samples a frame), possibly frames later
//
// Area masks: -1 is every area; a level chunk with area index a is navigation area a + 2, mask
// 1 << (a + 2). The bounds of a mask are the level's area bounds entry for the mask's highest
// area (entry 0 for every area); a level without that entry falls back to the navigation
// mesh's own bounds of that area, so random points still land inside it.
//
// The restart empties the sampler's queue: requests made in the previous run belong to
// characters that are back in their pools.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/ai/NavMeshSamplingManager.h"
#include "gameplay/level/Level.h"

class cAICrowd;
class cCharacterUnit;
class cCharacterUnitSpawnPoint;
class cCrowdAI;

class cAICrowdManager : public eng::Component {
 public:
  static constexpr int NavMeshSampleAttempts = 10;
  static constexpr float kAreaProbeDistance = 2.0f;  // [Unit: m] how far below a character its area is looked for
  static constexpr float kWandererSonarRadius = 5.0f;

  // ---- editor-set
  std::string m_FolderPath = "characters";  // asset folder of the character types

  // ---- run time
  std::map<std::string, std::shared_ptr<cCharacterUnit>> m_CharacterUnits;  // by CharacterID
  std::vector<eng::Ref<cCharacterUnitSpawnPoint>> m_CharacterSpawnPoints;
  eng::Ref<cNavMeshSamplingManager> m_NavMeshSampler;
  std::vector<eng::Ref<cAICrowd>> m_AICrowds;
  std::vector<eng::Ref<cCrowdAI>> m_Wanderers;  // spawned by the last restart

  // Loads the character types of m_FolderPath (Awake does it) and makes their pools.
  void LoadCharacterUnits();
  void Restart();
  cAICrowd* SpawnCrowd(const std::shared_ptr<cCharacterUnit>& unit, int amountInCrowd, float speed, float fleeRadius,
                       float fleeSpeedBoost);
  void SpawnWanderers();
  void RemoveActiveCrowd(cAICrowd* crowd);
  static std::shared_ptr<cCharacterUnit> GetCorrectUnit(const std::shared_ptr<cCharacterUnit>& desiredUnit);

  void TryGetRandomPointOnNavmesh(cNavMeshSamplingManager::Callback callback, cCrowdAI* ai);
  bool TryGetRandomPointOnNavMeshInstant(glm::vec3& randomPosition, int areaMask) const;
  static glm::vec3 GetRandomPointWithinBounds(const sBounds& bounds);
  // Nearest mesh point over areaMask within the length of the extents of the level's mesh
  // source bounds; the zero vector and false when none.
  static bool TryGetPointOnNavMesh(const glm::vec3& wantedPosition, glm::vec3& returnPosition, int areaMask);
  // The bounds random points for areaMask are drawn from (see the class comment).
  static sBounds AreaMaskBounds(int areaMask);
  // -1 for every area (or no area), else 1 << (areaIndex + 2).
  static int AreaMaskOfChunk(int areaIndex);

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) { v("m_FolderPath", m_FolderPath); }

 private:
  void CollectSpawnPoints();
  eng::Routine WandererRoutine();

  eng::RoutineHandle m_WandererRoutine;
  bool m_FilledServices = false;
};
