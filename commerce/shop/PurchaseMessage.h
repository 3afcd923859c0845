#pragma once
// cPurchaseMessage: the short message a completed purchase leaves over the game
// ("Purchase complete: +20 coins"), for kShownFor seconds of real time (a paused
// game shows it too). It takes no touch. One at a time: a newer one replaces it.
// The label is the UI object "PurchaseMessageText".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng { class World; }

class cPurchaseMessage : public eng::Component {
 public:
  static constexpr float kShownFor = 2.0f;  // [Unit: s, real time]
  static constexpr int kSortOrder = 20000;   // over the pages, under the purchase service's sheet

  // The text for a completed purchase of `title` that granted `coins` (0: an item).
  static std::string Text(const std::string& title, int64_t coins);
  static void Show(eng::World& world, const std::string& text);

  void Update() override;
  template <class V> void Describe(V&) {}

 private:
  double m_HideAt = 0.0;
};
