#pragma once
// cNavMeshSamplingManager: answers "nearest point on the navigation mesh" requests a few per
// frame, so that many AI leaders asking for a destination in the same frame do not stall it.
//
//   sampler->RequestNavMeshPosition(origin, 20.0f, kNavAllAreas,
//       [](bool found, const glm::vec3& p) { if (found) walkTo(p); }, requester);
//
// Requests are answered first in, first out, at most MaxSamplesPerFrame per frame (in this
// component's Update). The call-back is told whether a point was found: a failed sample
// carries no position, so nobody walks to the world origin by mistake. A request made on
// behalf of an object (the requester) is dropped unanswered once that object is destroyed;
// dropped requests do not count towards the frame's samples. Flush() forgets every request
// (a run restart: the characters that asked are back in their pools).

#include <cstdint>
#include <deque>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class cNavMeshSamplingManager : public eng::Component {
 public:
  static constexpr int MaxSamplesPerFrame = 10;

  using Callback = std::function<void(bool found, const glm::vec3& position)>;

  struct SamplingRequest {
    glm::vec3 origin{0.0f};
    float maxDistance = 0.0f;  // [Unit: m] [Limit: > 0]; otherwise nothing is found
    int areaMask = -1;         // -1: every area
    Callback onComplete;
    eng::Ref<eng::Object> requester;  // null with hasRequester: gone, dropped
    bool hasRequester = false;
  };

  // Enqueues a request. requester: the object it is made for, or null for none.
  void RequestNavMeshPosition(const glm::vec3& origin, float radius, int areaMask, Callback callback,
                              eng::Object* requester = nullptr);
  // The area mask of the nearest mesh point within maxSearchDistance over all areas, or -1
  // when nothing is that near.
  static int GetNavMeshAreaAtPosition(const glm::vec3& position, float maxSearchDistance);
  // Answers up to MaxSamplesPerFrame requests (Update calls it). Returns how many were sampled.
  int ProcessRequests();
  void Flush() { m_RequestQueue.clear(); }
  size_t PendingRequests() const { return m_RequestQueue.size(); }

  void Update() override { ProcessRequests(); }

  template <class V> void Describe(V&) {}

 private:
  std::deque<SamplingRequest> m_RequestQueue;
};
