#pragma once
// NavAgents: many walkers on one NavMesh, each moving along its own Detour path corridor.
//
// Sections
//   1. Handles and parameters
//   2. The steering hook
//   3. NavAgents
//
// Built for formations: hundreds of agents whose destinations move a little every frame.
// What keeps a step cheap:
//   - a destination that moved a little slides the corridor's end along the surface
//     (moveTargetPosition, see NavCorridor.h); a full path search runs only when the
//     destination moved more than replanDistance from where the last search aimed and the
//     slid end could not follow it, when the corridor became invalid, or on first use;
//   - searches are sliced and share a per-step iteration budget, first come first served;
//   - agents live in one flat slot array, corridors in another and their polygons in one
//     block, allocated once up front; the corridors (NavCorridor.h) skip Detour's search
//     machinery for the common moves and give its results to the bit;
//   - there is no local avoidance (no RVO sampling, no separation): members of a formation
//     are kept apart by their formation places. Agents may overlap each other.
// Agents always stay on the surface: every move ends where Detour's moveAlongSurface puts it.
// Single-threaded and deterministic: the same calls give the same positions.

#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavMesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

// ---------------------------------------------------------------------------------------
// 1. Handles and parameters
// ---------------------------------------------------------------------------------------

// Names one agent. Goes stale when the agent is removed, even if its slot is reused.
// A default handle is never valid.
struct NavAgentHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued
  bool operator==(const NavAgentHandle&) const = default;
  uint64_t Bits() const { return (uint64_t(generation) << 32) | index; }
  static NavAgentHandle FromBits(uint64_t b) { return {uint32_t(b & 0xffffffffu), uint32_t(b >> 32)}; }
};

struct NavAgentParams {
  float radius = 0.4f;             // [Unit: m] only sizes the search box that snaps to the mesh
  float height = 1.8f;             // [Unit: m] likewise
  float speed = 3.5f;              // [Unit: m/s] [Limit: >= 0] top speed
  float acceleration = 8.0f;       // [Unit: m/s^2] [Limit: > 0] how fast the velocity changes
  float angularSpeed = 120.0f;     // [Unit: deg/s] [Limit: >= 0] how fast Forward() turns to the velocity
  float stoppingDistance = 0.0f;   // [Unit: m] [Limit: >= 0] stop this far from the destination
  bool autoBraking = true;         // slow down so as to stop at the destination
  int32_t areaMask = kNavAllAreas; // areas the agent may walk
  bool steeringHook = false;       // pass this agent's steering through the hook (section 2)
  uint64_t user = 0;               // caller's data (a component id), handed back in the hook
};

enum class NavPathState : uint8_t {
  None,     // no destination
  Pending,  // waiting for a path search (the agent keeps following its old corridor)
  Valid,    // following a corridor to the destination (or to the nearest reachable point)
  Failed,   // the destination is not near the mesh; the agent stops
};

struct NavAgentsSettings {
  int maxAgents = 4096;               // [Limit: >= 1] fixed capacity; Add fails beyond it
  int maxPathPolys = 128;             // [Limit: >= 8] corridor length; longer paths are cut (partial)
  float replanDistance = 0.75f;       // [Unit: m] [Limit: >= 0] see the header comment
  int searchIterationsPerStep = 4096; // [Limit: >= 1] A* node expansions shared by all searches per step
  int queryNodes = 2048;              // [Limit: 64..65535] node pool of the agents' Detour query
};

struct NavAgentsStats {
  int agents = 0;
  int searchesFinished = 0;  // in the last step
  int searchesQueued = 0;    // still waiting after the last step
  int iterations = 0;        // A* iterations spent in the last step
};

// ---------------------------------------------------------------------------------------
// 2. The steering hook
//
// Each step, for every moving agent, the system finds the unit direction (xz) towards the
// next corner of its path (zero when there is nowhere to go). By default that direction is
// the steering. For agents with steeringHook set, the hook sees the direction and the
// previous step's steering and writes the steering to use; the system then scales it by the
// speed (limited by braking), accelerates the velocity towards it, moves along the surface
// and turns Forward(). A steering longer than 1 is cut to length 1.
// ---------------------------------------------------------------------------------------
struct NavSteer {
  NavAgentHandle agent;
  uint64_t user = 0;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};   // current, before this step
  glm::vec3 direction{0.0f};  // unit xz towards the next corner, or zero
  glm::vec3 steering{0.0f};   // in: last step's steering; out: this step's
  float speed = 0.0f;         // the agent's top speed
  float remainingDistance = 0.0f;
  float dt = 0.0f;            // [Unit: s] the step
};
using NavSteeringHook = std::function<void(NavSteer&)>;

// ---------------------------------------------------------------------------------------
// 3. NavAgents
// ---------------------------------------------------------------------------------------
class NavAgents {
 public:
  // The mesh must outlive the agents. When it is rebuilt (BuildId changes) every agent is
  // snapped to the new mesh and its path is searched again.
  explicit NavAgents(NavMesh& mesh, const NavAgentsSettings& settings = {});
  ~NavAgents();
  NavAgents(const NavAgents&) = delete;
  NavAgents& operator=(const NavAgents&) = delete;

  // Places an agent at the nearest mesh point within its search box. An agent that finds no
  // mesh there is added all the same but does not move (OnMesh() false) until Warp puts it
  // on the mesh. Returns an invalid handle (and logs) only when the capacity is full.
  NavAgentHandle Add(glm::vec3 position, const NavAgentParams& params = {});
  bool Remove(NavAgentHandle h);  // false for a stale handle
  bool Valid(NavAgentHandle h) const;
  int Count() const { return m_count; }
  void Clear();

  // Sets where the agent walks; cheap, the work happens in Step. False for a stale handle.
  bool SetDestination(NavAgentHandle h, glm::vec3 destination);
  void ResetPath(NavAgentHandle h);               // forget the destination; the agent brakes
  void SetStopped(NavAgentHandle h, bool stopped); // keeps the path but brakes to a halt
  bool Warp(NavAgentHandle h, glm::vec3 position); // teleport; false when no mesh is near

  void SetSpeed(NavAgentHandle h, float speed);
  void SetAcceleration(NavAgentHandle h, float acceleration);
  void SetAngularSpeed(NavAgentHandle h, float degreesPerSecond);
  void SetStoppingDistance(NavAgentHandle h, float distance);
  void SetAutoBraking(NavAgentHandle h, bool on);
  void SetAreaMask(NavAgentHandle h, int32_t areaMask);
  void SetSteeringHookEnabled(NavAgentHandle h, bool on);
  void SetUser(NavAgentHandle h, uint64_t user);
  void SetVelocity(NavAgentHandle h, glm::vec3 velocity);

  // Reads; a stale handle gives zero values (and a default NavAgentParams).
  glm::vec3 Position(NavAgentHandle h) const;
  glm::vec3 Velocity(NavAgentHandle h) const;
  glm::vec3 Forward(NavAgentHandle h) const;  // unit xz facing
  glm::vec3 Destination(NavAgentHandle h) const;
  float Speed(NavAgentHandle h) const;        // the top speed (locomotion setting)
  // Distance to the destination along the corridor's next corners; a lower bound while the
  // path has more corners than are looked at (Detour gives at most a few per step).
  float RemainingDistance(NavAgentHandle h) const;
  NavPathState PathState(NavAgentHandle h) const;
  bool OnMesh(NavAgentHandle h) const;
  bool Stopped(NavAgentHandle h) const;
  const NavAgentParams& Params(NavAgentHandle h) const;

  // One hook for all agents; only agents with steeringHook set call it.
  void SetSteeringHook(NavSteeringHook hook) { m_hook = std::move(hook); }

  // Advances every agent by dt. [Unit: s] [Limit: dt >= 0]
  void Step(float dt);
  const NavAgentsStats& Stats() const { return m_stats; }

  // Every live agent, in slot order (stable across steps).
  template <class F> void ForEach(F&& f) const {
    for (uint32_t i = 0; i < m_high; ++i)
      if (m_slots[i].alive) f(NavAgentHandle{i, m_slots[i].generation});
  }

 private:
  struct Slot {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 destination{0.0f};
    glm::vec3 searchedFor{0.0f};  // destination of the last path search
    glm::vec3 steering{0.0f};
    float remaining = 0.0f;
    // What the corridor's corners gave, kept while neither the corridor nor the position
    // changes: every change to either clears cornersValid.
    glm::vec3 cornerDirection{0.0f};
    float cornerRemaining = 0.0f;
    bool cornerEndInView = false;
    bool cornersValid = false;
    NavAgentParams params;
    uint32_t generation = 0;
    uint16_t filter = 0;          // index into m_filters
    bool alive = false;
    bool onMesh = false;
    bool stopped = false;
    bool destinationMoved = false;
    bool queued = false;
    NavPathState path = NavPathState::None;
  };

  Slot* Get(NavAgentHandle h);
  const Slot* Get(NavAgentHandle h) const;
  uint16_t FilterFor(int32_t mask);
  void Snap(uint32_t i, glm::vec3 position);
  void Enqueue(uint32_t i);
  void UpdateDestinations();
  void RunSearches();
  bool StartSearch(uint32_t i);
  void FinishSearch();
  void Move(uint32_t i, float dt);
  void SyncWithMesh();

  NavMesh& m_mesh;
  NavAgentsSettings m_settings;
  dtNavMeshQuery* m_query = nullptr;
  std::vector<Slot> m_slots;
  std::vector<NavCorridor> m_corridors;
  // Every corridor's polygons in one block, maxPathPolys per slot; a slot's pages are first
  // touched when the slot is first used.
  std::unique_ptr<dtPolyRef[]> m_paths;
  std::vector<uint32_t> m_free;   // freed slot indices, reused lowest-last
  uint32_t m_high = 0;            // slots [0, m_high) have been used
  int m_count = 0;
  std::vector<std::pair<int32_t, std::unique_ptr<dtQueryFilter>>> m_filters;
  std::vector<uint32_t> m_queue;  // slot indices waiting for a search, FIFO
  size_t m_queueHead = 0;
  // The one search in flight (Detour's sliced search holds one at a time).
  int64_t m_searching = -1;
  uint32_t m_searchingGeneration = 0;
  glm::vec3 m_searchTarget{0.0f};
  std::vector<uint32_t> m_pathScratch;
  NavSteeringHook m_hook;
  NavAgentsStats m_stats;
  uint32_t m_meshBuildId = 0;
  uint32_t m_meshVersion = 0;
};

}  // namespace eng
