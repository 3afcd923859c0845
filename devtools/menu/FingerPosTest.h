#pragma once
// cFingerPosTest: a marker that sits under the finger. While enabled it is the
// input manager's receiver; on a tap down and every frame the finger stays, the
// finger's screen point becomes its anchored position in its parent rectangle.
// One finger at a time; on release it stays where the finger was last seen.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/ReceiveInput.h"

namespace eng { class RectTransform; }

class cFingerPosTest : public eng::Component, public IReceiveInput {
 public:
  eng::RectTransform* m_rectTransform = nullptr;

  bool AllowMultitouch() override { return false; }
  int GetRequiredFingerIndex() override { return -1; }
  bool TouchCancelsUI() override { return false; }
  bool UICancelsTouch() override { return false; }
  float GetMinimumSwipeLength() override { return 1.0f; }
  void ProcessTapDown(int touchID, glm::vec2 position) override { Follow(position); (void)touchID; }
  void ProcessTapStay(int touchID, glm::vec2 position) override { Follow(position); (void)touchID; }
  void ProcessTapUp(int, glm::vec2, glm::vec2) override {}
  void ProcessSwipe(int, glm::vec2, glm::vec2) override {}
  void ProcessTapCancel(int, glm::vec2) override {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  template <class V> void Describe(V&) {}

 private:
  void Follow(glm::vec2 screen);
};
