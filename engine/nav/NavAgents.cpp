/*
 * Walks many agents over one navigation mesh, each along its own polygon corridor. Setters only
 * record what is wanted in an agent's slot. Step then follows the mesh, slides corridor ends to
 * moved destinations, spends a shared budget on queued path searches, and finally moves the live
 * agents. One Detour query serves them all, so at most one sliced search is in flight, and it may
 * span several steps. Slots, corridors and corridor storage run parallel by index. A handle pairs
 * that index with a generation, which tells a reused slot from the agent that held it before.
 */
#include "engine/nav/NavAgents.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// FinishSearch lets Detour write polygon references straight into m_pathScratch, whose elements
// are uint32_t. Wider references would overrun it.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "the agents' path scratch assumes 32-bit polygon references");

namespace {

// The first corner found is normally the agent's own position, which the corridor prunes, so about
// two real corners are left to steer by.
constexpr int kMaxCorners = 3;
const NavAgentParams kNoParams{};

inline glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
inline float Dist2DSq(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
inline float Len2D(glm::vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Length is taken in xz only; Move passes velocities whose y is zero. From (0,0,0) to (3.5,0,0)
// with maxDelta 0.8 the result is (0.8,0,0). The tiny-length test keeps the division away from
// zero.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDelta) {
  const glm::vec3 d = to - from;
  const float len = Len2D(d);
  if (len <= maxDelta || len <= 1e-9f) return to;
  return from + d * (maxDelta / len);
}

// Works on the heading angle about y, with 0 facing +z, and returns a unit xz vector. maxRadians
// must not be negative, or the clamp bounds would be reversed.
glm::vec3 RotateTowards(glm::vec3 forward, glm::vec3 to, float maxRadians) {
  const float cur = std::atan2(forward.x, forward.z);
  const float want = std::atan2(to.x, to.z);
  // std::remainder(want - cur, kTwoPi) without the library call: both angles come from atan2,
  // so |want - cur| <= 2 pi, the quotient rounds to -1, 0 or 1, and the subtraction of kTwoPi
  // is exact (Sterbenz), which gives the very same float (NaN stays NaN).
  constexpr float kTwoPi = 6.28318531f;
  float delta = want - cur;
  // Takes the shorter way round: from 3.0 to -3.0 radians delta is -6.0, which becomes about
  // +0.28.
  if (delta > 0.5f * kTwoPi) delta -= kTwoPi;
  else if (delta < -0.5f * kTwoPi) delta += kTwoPi;
  delta = std::clamp(delta, -maxRadians, maxRadians);
  const float a = cur + delta;
  return {std::sin(a), 0.0f, std::cos(a)};
}

}  // namespace

NavAgents::NavAgents(NavMesh& mesh, const NavAgentsSettings& settings) : m_mesh(mesh), m_settings(settings) {
  // The limits are enforced before anything is sized from them, so a maxPathPolys of 0 allocates
  // as 8.
  m_settings.maxAgents = std::max(m_settings.maxAgents, 1);
  m_settings.maxPathPolys = std::max(m_settings.maxPathPolys, 8);
  m_settings.searchIterationsPerStep = std::max(m_settings.searchIterationsPerStep, 1);
  m_settings.queryNodes = std::clamp(m_settings.queryNodes, 64, 65535);
  m_settings.replanDistance = std::max(m_settings.replanDistance, 0.0f);
  m_slots.resize(static_cast<size_t>(m_settings.maxAgents));
  m_corridors.resize(static_cast<size_t>(m_settings.maxAgents));
  // Plain new[] leaves the block uninitialised, so unused slots cost no writes. With the defaults
  // it holds 4096 * 128 = 524288 references of 4 bytes, or 2 MiB. It is never reallocated, because
  // the corridors keep pointers into it.
  m_paths.reset(new dtPolyRef[static_cast<size_t>(m_settings.maxAgents) *
                              static_cast<size_t>(m_settings.maxPathPolys)]);
  m_pathScratch.resize(static_cast<size_t>(m_settings.maxPathPolys));
  m_queue.reserve(static_cast<size_t>(m_settings.maxAgents));
  m_query = dtAllocNavMeshQuery();
  m_meshBuildId = m_mesh.BuildId();
  m_meshVersion = m_mesh.Version();
  // With an invalid mesh the query stays unbound until SyncWithMesh sees a new BuildId on a valid
  // mesh.
  if (m_mesh.Valid()) m_query->init(m_mesh.Detour(), m_settings.queryNodes);
}

NavAgents::~NavAgents() { dtFreeNavMeshQuery(m_query); }

// --- slots ------------------------------------------------------------------------------

NavAgents::Slot* NavAgents::Get(NavAgentHandle h) {
  // The index is checked against the slots used so far before the slot is read, and generation 0
  // rejects default handles.
  if (h.index >= m_high || h.generation == 0) return nullptr;
  Slot& s = m_slots[h.index];
  return s.alive && s.generation == h.generation ? &s : nullptr;
}

const NavAgents::Slot* NavAgents::Get(NavAgentHandle h) const { return const_cast<NavAgents*>(this)->Get(h); }

bool NavAgents::Valid(NavAgentHandle h) const { return Get(h) != nullptr; }

// Keeps one filter per distinct mask, found by linear search. Filters are only appended, so the
// indices held in slots stay good. Each lives behind its own pointer because a sliced search keeps
// the filter's address between steps, while this vector may grow.
uint16_t NavAgents::FilterFor(int32_t mask) {
  for (size_t i = 0; i < m_filters.size(); ++i)
    if (m_filters[i].first == mask) return static_cast<uint16_t>(i);
  auto f = std::make_unique<dtQueryFilter>();
  NavMesh::FillFilter(*f, mask);
  m_filters.emplace_back(mask, std::move(f));
  return static_cast<uint16_t>(m_filters.size() - 1);
}

// Needs the slot's params and filter set beforehand. The search box grows with the agent: mesh
// extents of (0.5, 1, 0.5) with radius 0.4 and height 1.8 give (0.8, 1.8, 0.8).
void NavAgents::Snap(uint32_t i, glm::vec3 position) {
  Slot& s = m_slots[i];
  NavCorridor& c = m_corridors[i];
  const glm::vec3 mext = m_mesh.QueryExtents();
  const glm::vec3 ext{std::max(mext.x, 2.0f * s.params.radius), std::max(mext.y, s.params.height),
                      std::max(mext.z, 2.0f * s.params.radius)};
  dtPolyRef ref = 0;
  float pt[3] = {position.x, position.y, position.z};
  if (m_mesh.Valid()) m_query->findNearestPoly(&position.x, &ext.x, m_filters[s.filter].second.get(), &ref, pt);
  // Reference 0 means no polygon was found. The agent then keeps the given position, Move skips
  // it, and StartSearch fails for want of a start polygon.
  s.onMesh = ref != 0;
  s.position = s.onMesh ? V(pt) : position;
  // This drops the whole old path: the corridor becomes one polygon with its target at the agent's
  // position.
  c.Reset(ref, &s.position.x);
  s.cornersValid = false;
}

NavAgentHandle NavAgents::Add(glm::vec3 position, const NavAgentParams& params) {
  uint32_t i;
  // Freed slots go first, and their corridors are already bound to storage. Only a slot used for
  // the first time needs Init; with 128 polygons per path, slot 2 starts at element 256.
  if (!m_free.empty()) {
    i = m_free.back();
    m_free.pop_back();
  } else if (m_high < m_slots.size()) {
    i = m_high++;
    m_corridors[i].Init(&m_paths[size_t(i) * size_t(m_settings.maxPathPolys)], m_settings.maxPathPolys);
  } else {
    Log::Errorf("NavAgents::Add: all {} agent slots are in use", m_settings.maxAgents);
    return {};
  }
  Slot& s = m_slots[i];
  // Read before the slot is wiped, so that old handles stay stale. The counter skips 0 when it
  // wraps: 0xffffffff is followed by 1.
  const uint32_t gen = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s = Slot{};
  s.generation = gen;
  s.params = params;
  s.filter = FilterFor(params.areaMask);
  s.alive = true;
  Snap(i, position);
  ++m_count;
  return {i, gen};
}

bool NavAgents::Remove(NavAgentHandle h) {
  Slot* s = Get(h);
  if (!s) return false;
  // The slot's entry in m_queue stays behind; RunSearches drops it when it finds the queued flag
  // cleared. Should the slot be reused and queued again, the first entry serves it and the second
  // is skipped.
  s->alive = false;
  s->queued = false;
  if (m_searching == int64_t(h.index)) m_searching = -1;
  m_free.push_back(h.index);
  --m_count;
  return true;
}

void NavAgents::Clear() {
  // m_high and the generations are kept, so handles from before the clear do not match agents
  // added later.
  for (uint32_t i = 0; i < m_high; ++i)
    if (m_slots[i].alive) Remove({i, m_slots[i].generation});
  m_queue.clear();
  m_queueHead = 0;
}

// --- settings and reads -----------------------------------------------------------------

bool NavAgents::SetDestination(NavAgentHandle h, glm::vec3 destination) {
  Slot* s = Get(h);
  if (!s) return false;
  // Repeating the same destination costs nothing. The None test is needed because a fresh slot
  // holds destination (0,0,0) and ResetPath leaves the old one in place, so equality alone would
  // ignore a real request.
  if (s->path != NavPathState::None && s->destination == destination) return true;
  s->destination = destination;
  s->destinationMoved = true;
  // A Valid or Failed state is left alone here; UpdateDestinations decides whether a new search is
  // due.
  if (s->path == NavPathState::None) s->path = NavPathState::Pending;
  return true;
}

void NavAgents::ResetPath(NavAgentHandle h) {
  if (Slot* s = Get(h)) {
    s->path = NavPathState::None;
    s->destinationMoved = false;
    s->queued = false;
    if (m_searching == int64_t(h.index)) m_searching = -1;
    // The current polygon is kept so that the agent still knows where it stands. Velocity is
    // untouched, and Move brakes it.
    m_corridors[h.index].Reset(m_corridors[h.index].FirstPoly(), &s->position.x);
    s->cornersValid = false;
  }
}

void NavAgents::SetStopped(NavAgentHandle h, bool stopped) {
  if (Slot* s = Get(h)) s->stopped = stopped;
}

bool NavAgents::Warp(NavAgentHandle h, glm::vec3 position) {
  Slot* s = Get(h);
  if (!s) return false;
  Snap(h.index, position);
  s->velocity = glm::vec3(0.0f);
  if (s->path != NavPathState::None) s->destinationMoved = true;
  return s->onMesh;
}

void NavAgents::SetSpeed(NavAgentHandle h, float v) { if (Slot* s = Get(h)) s->params.speed = std::max(v, 0.0f); }
// The floor above zero keeps velocity able to change, and it keeps the braking distance formula in
// Move from collapsing to zero speed.
void NavAgents::SetAcceleration(NavAgentHandle h, float v) { if (Slot* s = Get(h)) s->params.acceleration = std::max(v, 1e-3f); }
void NavAgents::SetAngularSpeed(NavAgentHandle h, float v) { if (Slot* s = Get(h)) s->params.angularSpeed = std::max(v, 0.0f); }
void NavAgents::SetStoppingDistance(NavAgentHandle h, float v) { if (Slot* s = Get(h)) s->params.stoppingDistance = std::max(v, 0.0f); }
void NavAgents::SetAutoBraking(NavAgentHandle h, bool on) { if (Slot* s = Get(h)) s->params.autoBraking = on; }
void NavAgents::SetSteeringHookEnabled(NavAgentHandle h, bool on) { if (Slot* s = Get(h)) s->params.steeringHook = on; }
void NavAgents::SetUser(NavAgentHandle h, uint64_t user) { if (Slot* s = Get(h)) s->params.user = user; }
// Height comes from the surface, so y is discarded.
void NavAgents::SetVelocity(NavAgentHandle h, glm::vec3 v) { if (Slot* s = Get(h)) s->velocity = {v.x, 0.0f, v.z}; }

void NavAgents::SetAreaMask(NavAgentHandle h, int32_t mask) {
  Slot* s = Get(h);
  if (!s || s->params.areaMask == mask) return;
  s->params.areaMask = mask;
  s->filter = FilterFor(mask);
  // The old corridor is followed until the new search ends. A search already running for this
  // agent finishes with the old filter, and the queued one then replaces its result.
  if (s->path != NavPathState::None) Enqueue(h.index);
}

glm::vec3 NavAgents::Position(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->position : glm::vec3(0.0f); }
glm::vec3 NavAgents::Velocity(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->velocity : glm::vec3(0.0f); }
glm::vec3 NavAgents::Forward(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->forward : glm::vec3(0.0f); }
glm::vec3 NavAgents::Destination(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->destination : glm::vec3(0.0f); }
float NavAgents::Speed(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->params.speed : 0.0f; }
float NavAgents::RemainingDistance(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->remaining : 0.0f; }
NavPathState NavAgents::PathState(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->path : NavPathState::None; }
bool NavAgents::OnMesh(NavAgentHandle h) const { const Slot* s = Get(h); return s && s->onMesh; }
bool NavAgents::Stopped(NavAgentHandle h) const { const Slot* s = Get(h); return s && s->stopped; }
// The reference points into the slot array, which is never resized after construction. It shows
// another agent's values once the slot is reused.
const NavAgentParams& NavAgents::Params(NavAgentHandle h) const { const Slot* s = Get(h); return s ? s->params : kNoParams; }

// --- step -------------------------------------------------------------------------------

void NavAgents::Enqueue(uint32_t i) {
  Slot& s = m_slots[i];
  s.path = NavPathState::Pending;
  if (s.queued) return;
  s.queued = true;
  m_queue.push_back(i);
}

void NavAgents::SyncWithMesh() {
  if (m_mesh.BuildId() != m_meshBuildId) {
    m_meshBuildId = m_mesh.BuildId();
    m_meshVersion = m_mesh.Version();
    // Binding the query to the new mesh discards its sliced search state, so the running search is
    // abandoned first.
    m_searching = -1;
    if (m_mesh.Valid()) m_query->init(m_mesh.Detour(), m_settings.queryNodes);
    for (uint32_t i = 0; i < m_high; ++i) {
      Slot& s = m_slots[i];
      if (!s.alive) continue;
      Snap(i, s.position);
      if (s.path != NavPathState::None) {
        s.queued = false;
        Enqueue(i);
      }
    }
    return;
  }
  if (m_mesh.Version() == m_meshVersion) return;
  // Walkability changed (an area was switched): drop agents off polygons they may no longer
  // use and search again for corridors that cross such polygons.
  m_meshVersion = m_mesh.Version();
  for (uint32_t i = 0; i < m_high; ++i) {
    Slot& s = m_slots[i];
    if (!s.alive) continue;
    s.cornersValid = false;
    NavCorridor& c = m_corridors[i];
    const dtQueryFilter* f = m_filters[s.filter].second.get();
    if (!m_query->isValidPolyRef(c.FirstPoly(), f)) Snap(i, s.position);
    if (s.path != NavPathState::None && !c.IsValid(c.PathCount(), *m_query, f)) {
      // Cutting the corridor back to its first polygon stops the agent from walking on over
      // forbidden ground while it waits for the search.
      c.Reset(c.FirstPoly(), &s.position.x);
      Enqueue(i);
    }
  }
}

void NavAgents::UpdateDestinations() {
  const float replanSq = m_settings.replanDistance * m_settings.replanDistance;
  for (uint32_t i = 0; i < m_high; ++i) {
    Slot& s = m_slots[i];
    if (!s.alive || !s.destinationMoved) continue;
    // An agent off the mesh loses the flag here without a search; Warp raises it again when there
    // is a destination.
    s.destinationMoved = false;
    if (!s.onMesh || s.path == NavPathState::None) continue;
    NavCorridor& c = m_corridors[i];
    // Slide the corridor's end along the surface: for a destination that moved a little,
    // or one in plain sight of the agent, this is the whole path.
    c.MoveTargetPosition(&s.destination.x, *m_query, m_filters[s.filter].second.get());
    s.cornersValid = false;
    const bool searching = m_searching == int64_t(i);
    // Within 1 cm in xz counts as reached. Height is ignored, since sliding the target does not
    // project it onto the surface.
    if (Dist2DSq(V(c.Target()), s.destination) <= 1e-4f) {
      // Reached by sliding: any queued search is moot.
      s.queued = false;
      // Later moves are measured from here, just as if a search had aimed at this point.
      s.searchedFor = s.destination;
      // A running search will still replace the corridor, so the state is left for FinishSearch to
      // set.
      if (!searching) s.path = NavPathState::Valid;
      continue;
    }
    // A queued search reads the newest destination when it starts, and FinishSearch compares
    // destinations after a running one.
    if (s.queued || searching) continue;
    const glm::vec3 d = s.destination - s.searchedFor;
    // Measured from the last aim, not the last frame, so small moves add up. With replanDistance
    // 0.75, a shift of 0.5 gives 0.25 against 0.5625 and no search; a second such shift in line
    // gives 1.0 and one is queued.
    const bool moved = glm::dot(d, d) > replanSq;
    if (s.path == NavPathState::Pending || moved) Enqueue(i);
  }
}

bool NavAgents::StartSearch(uint32_t i) {
  Slot& s = m_slots[i];
  const dtQueryFilter* f = m_filters[s.filter].second.get();
  const glm::vec3 mext = m_mesh.QueryExtents();
  const glm::vec3 ext{std::max(mext.x, 2.0f * s.params.radius), std::max(mext.y, s.params.height),
                      std::max(mext.z, 2.0f * s.params.radius)};
  dtPolyRef targetRef = 0;
  float target[3];
  m_query->findNearestPoly(&s.destination.x, &ext.x, f, &targetRef, target);
  // Recorded before the failure tests, so an unreachable destination is not searched again for
  // every small move.
  s.searchedFor = s.destination;
  const dtPolyRef start = m_corridors[i].FirstPoly();
  if (targetRef == 0 || start == 0) {
    s.path = NavPathState::Failed;
    m_corridors[i].Reset(start, &s.position.x);
    s.cornersValid = false;
    return false;
  }
  const dtStatus st = m_query->initSlicedFindPath(start, targetRef, &s.position.x, target, f);
  if (dtStatusFailed(st)) {
    s.path = NavPathState::Failed;
    return false;
  }
  // The generation goes with the index, so a result cannot be given to a later agent in the same
  // slot.
  m_searching = i;
  m_searchingGeneration = s.generation;
  m_searchTarget = V(target);
  return true;
}

void NavAgents::FinishSearch() {
  const auto i = static_cast<uint32_t>(m_searching);
  // Cleared first, so that every return below leaves the query free for the next search.
  m_searching = -1;
  auto* path = reinterpret_cast<dtPolyRef*>(m_pathScratch.data());
  int n = 0;
  const dtStatus st = m_query->finalizeSlicedFindPath(path, &n, m_settings.maxPathPolys);
  Slot& s = m_slots[i];
  if (!s.alive || s.generation != m_searchingGeneration) return;
  ++m_stats.searchesFinished;
  if (dtStatusFailed(st) || n == 0) {
    s.path = NavPathState::Failed;
    return;
  }
  NavCorridor& c = m_corridors[i];
  // The agent may have walked on while a long search ran over several steps.
  const dtPolyRef here = c.FirstPoly();
  // Trims the part already walked. For path A B C D with the agent on C, k is 2 and C D remains.
  // If its polygon is not on the path at all, the search is repeated from where it now stands.
  if (path[0] != here) {
    int k = 1;
    while (k < n && path[k] != here) ++k;
    if (k == n) {
      Enqueue(i);
      return;
    }
    std::copy(path + k, path + n, path);
    n -= k;
  }
  glm::vec3 target = m_searchTarget;
  // A partial path ends at the reachable point nearest the destination.
  dtPolyRef last = path[n - 1];
  float probe[3] = {target.x, target.y, target.z};
  float closest[3];
  // A path that fills the buffer may have been cut short, so it is treated like a partial one: its
  // target is pulled onto the last polygon.
  if (dtStatusDetail(st, DT_PARTIAL_RESULT) || n == m_settings.maxPathPolys) {
    if (dtStatusSucceed(m_query->closestPointOnPoly(last, probe, closest, nullptr))) target = V(closest);
  }
  c.SetCorridor(&target.x, path, n);
  s.cornersValid = false;
  s.path = NavPathState::Valid;
  // The destination moved while searching: slide to it next step.
  if (Dist2DSq(s.destination, m_searchTarget) > 1e-6f) s.destinationMoved = true;
}

// Runs searches in queue order until the iteration budget is gone, resuming any left from the last
// step. With a budget of 4096, a search that takes 1000 leaves 3096 for the next.
void NavAgents::RunSearches() {
  int budget = m_settings.searchIterationsPerStep;
  while (budget > 0) {
    if (m_searching >= 0) {
      const auto i = static_cast<uint32_t>(m_searching);
      if (!m_slots[i].alive || m_slots[i].generation != m_searchingGeneration) {
        m_searching = -1;
        continue;
      }
      int done = 0;
      const dtStatus st = m_query->updateSlicedFindPath(budget, &done);
      // Charging at least 1 guarantees that the loop ends even when an update reports no
      // iterations.
      budget -= std::max(done, 1);
      m_stats.iterations += done;
      if (dtStatusInProgress(st)) break;
      FinishSearch();
      continue;
    }
    if (m_queueHead >= m_queue.size()) break;
    const uint32_t i = m_queue[m_queueHead++];
    Slot& s = m_slots[i];
    if (!s.alive || !s.queued) continue;
    // Cleared before the search starts, so that FinishSearch can queue the agent again.
    s.queued = false;
    StartSearch(i);
  }
  if (m_queueHead >= m_queue.size()) {
    m_queue.clear();
    m_queueHead = 0;
  } else if (m_queueHead > 256 && m_queueHead * 2 > m_queue.size()) {
    // Runs only when more than half the queue is spent, so fewer entries are shifted than removed:
    // head 300 of 500 erases 300 and moves 200.
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_queueHead));
    m_queueHead = 0;
  }
  m_stats.searchesQueued = static_cast<int>(m_queue.size() - m_queueHead) + (m_searching >= 0 ? 1 : 0);
}

void NavAgents::Move(uint32_t i, float dt) {
  Slot& s = m_slots[i];
  if (!s.onMesh) return;
  NavCorridor& c = m_corridors[i];
  const dtQueryFilter* f = m_filters[s.filter].second.get();
  // With no path, a failed path or a stop, direction stays zero and the agent brakes through the
  // same code as a moving one.
  const bool going = (s.path == NavPathState::Valid || s.path == NavPathState::Pending) && !s.stopped;

  glm::vec3 direction(0.0f);
  bool endInView = false;
  float remaining = 0.0f;
  if (going) {
    if (s.cornersValid) {
      // Neither the corridor nor the position changed since the corners were found (an agent
      // at rest at its end): the corners, and all that follows from them, are the same.
      direction = s.cornerDirection;
      endInView = s.cornerEndInView;
      remaining = s.cornerRemaining;
    } else {
      float cv[kMaxCorners * 3];
      unsigned char cf[kMaxCorners];
      dtPolyRef cp[kMaxCorners];
      const int n = c.FindCorners(cv, cf, cp, kMaxCorners, *m_query);
      if (n > 0) {
        // The end flag on the last corner means that the whole remaining way was seen. Otherwise
        // the sum below covers only the nearest corners.
        endInView = (cf[n - 1] & DT_STRAIGHTPATH_END) != 0;
        glm::vec3 prev = s.position;
        for (int k = 0; k < n; ++k) {
          const glm::vec3 p = V(&cv[k * 3]);
          remaining += std::sqrt(Dist2DSq(prev, p));
          prev = p;
        }
        const glm::vec3 to = V(cv) - s.position;
        const float len = Len2D(to);
        if (len > 1e-4f) direction = {to.x / len, 0.0f, to.z / len};
      } else {
        endInView = true;  // within a centimetre of the end
      }
      s.cornersValid = true;
      s.cornerDirection = direction;
      s.cornerEndInView = endInView;
      s.cornerRemaining = remaining;
    }
    if (endInView && remaining <= s.params.stoppingDistance) direction = glm::vec3(0.0f);
  }
  s.remaining = going ? remaining : 0.0f;

  glm::vec3 steering = direction;
  const bool hooked = s.params.steeringHook && m_hook;
  if (hooked) {
    NavSteer q;
    q.agent = {i, s.generation};
    q.user = s.params.user;
    q.position = s.position;
    q.velocity = s.velocity;
    q.direction = direction;
    q.steering = s.steering;
    q.speed = s.params.speed;
    q.remainingDistance = s.remaining;
    q.dt = dt;
    m_hook(q);
    steering = {q.steering.x, 0.0f, q.steering.z};
    const float l = Len2D(steering);
    if (!(l <= 1.0f)) steering = l > 1.0f ? steering / l : glm::vec3(0.0f);  // also catches NaN
  }
  // Stored after limiting, so the hook receives next step what was really used.
  s.steering = steering;

  // Braking caps speed at sqrt(2 * a * d), the speed from which deceleration a stops within d.
  // With a = 8 and 0.5 m left that is about 2.83 m/s; with 1 m left it is 4, so a top speed of 3.5
  // still rules.
  float topSpeed = s.params.speed;
  if (s.params.autoBraking && endInView)
    topSpeed = std::min(topSpeed, std::sqrt(2.0f * s.params.acceleration *
                                            std::max(0.0f, s.remaining - s.params.stoppingDistance)));
  const glm::vec3 desired = steering * topSpeed;
  s.velocity = MoveTowards(s.velocity, desired, s.params.acceleration * dt);
  s.velocity.y = 0.0f;

  const float speed = Len2D(s.velocity);
  // Returns before the divisions by dt. The position has not changed, so the cached corners stay
  // valid and a resting agent skips the corner search.
  if (speed < 1e-5f || dt <= 0.0f) {
    s.velocity = glm::vec3(0.0f);
    return;
  }
  // At 2 m/s and dt 0.1 the step is 0.2 m; with 0.05 m remaining it is scaled by 0.25 and lands on
  // the end.
  glm::vec3 delta = s.velocity * dt;
  // Without a hook the agent heads straight for the end; do not step past it.
  if (!hooked && endInView && s.remaining > 0.0f && speed * dt > s.remaining) delta *= s.remaining / (speed * dt);
  const glm::vec3 wanted = s.position + delta;
  s.cornersValid = false;
  if (c.MovePosition(&wanted.x, *m_query, f)) {
    const glm::vec3 now = V(c.Pos());
    // Velocity is taken from the distance really covered, so a wall shows in it: a 0.1 m step cut
    // to 0.04 m in 0.1 s leaves 0.4 m/s to accelerate from next step.
    s.velocity = {(now.x - s.position.x) / dt, 0.0f, (now.z - s.position.z) / dt};
    s.position = now;
  } else {
    s.velocity = glm::vec3(0.0f);
  }
  if (speed > 0.01f && s.params.angularSpeed > 0.0f)
    s.forward = RotateTowards(s.forward, s.velocity, s.params.angularSpeed * dt * 0.0174532925f);
}

void NavAgents::Step(float dt) {
  // Written as a negated test so that NaN, like a negative step, becomes 0.
  if (!(dt >= 0.0f)) dt = 0.0f;
  m_stats = NavAgentsStats{};
  m_stats.agents = m_count;
  // The order matters: corridors must match the current mesh before their ends are slid, sliding
  // decides which searches are needed, and paths found this step are already used by Move.
  SyncWithMesh();
  if (!m_mesh.Valid()) return;
  UpdateDestinations();
  RunSearches();
  for (uint32_t i = 0; i < m_high; ++i)
    if (m_slots[i].alive) Move(i, dt);
}

}  // namespace eng
