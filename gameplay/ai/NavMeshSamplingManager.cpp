/*
 * Spreads navigation mesh sampling over frames through a first-in, first-out queue that
 * ProcessRequests drains up to a fixed budget. The area lookup bypasses the queue and samples at
 * once.
 */
#include "gameplay/ai/NavMeshSamplingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshQuery.h"

ENG_COMPONENT(cNavMeshSamplingManager);

void cNavMeshSamplingManager::RequestNavMeshPosition(const glm::vec3& origin, float radius, int areaMask,
                                                     Callback callback, eng::Object* requester) {
  SamplingRequest r;
  r.origin = origin;
  r.maxDistance = radius;
  r.areaMask = areaMask;
  r.onComplete = std::move(callback);
  r.requester = requester;
  // A Ref reads null both for no requester and for a destroyed one; this flag tells the two apart
  // later.
  r.hasRequester = requester != nullptr;
  m_RequestQueue.push_back(std::move(r));
}

int cNavMeshSamplingManager::GetNavMeshAreaAtPosition(const glm::vec3& position, float maxSearchDistance) {
  eng::NavMeshHit hit;
  // Written as a negated comparison so that a NaN distance is refused too.
  if (!(maxSearchDistance > 0.0f) || !eng::NavMeshQuery::SamplePosition(position, hit, maxSearchDistance, eng::kNavAllAreas))
    return -1;
  return hit.mask;
}

// Only samples use up the budget: with 12 requests queued, 2 of them from destroyed requesters,
// one call empties the queue and returns 10, if no call-back adds more.
int cNavMeshSamplingManager::ProcessRequests() {
  int sampled = 0;
  while (sampled < MaxSamplesPerFrame && !m_RequestQueue.empty()) {
    SamplingRequest r = std::move(m_RequestQueue.front());
    m_RequestQueue.pop_front();
    // The character that asked went back to nothing: its answer has nobody to walk.
    if (r.hasRequester && !r.requester) continue;
    ++sampled;
    eng::NavMeshHit hit;
    const bool found = r.maxDistance > 0.0f && eng::NavMeshQuery::SamplePosition(r.origin, hit, r.maxDistance, r.areaMask);
    // The call-back may enqueue again; the request is already off the queue.
    if (r.onComplete) r.onComplete(found, found ? hit.position : glm::vec3(0.0f));
  }
  return sampled;
}
