#pragma once
// PurchaseSheet: the simulated purchase service's own sheet, drawn over the game
// as a platform store draws its payment sheet: the product, its price, Buy and
// Cancel. It is not a page of the game: the service shows it for every
// real-money purchase, whichever button started it, on an overlay canvas of its
// own above every page, with a dim that takes every touch meant for the game.
//
//   PurchaseSheet::Install();   // the app, once: the service shows sheets from then on
//
// The buttons are UI objects named "PurchaseSheetBuy" and "PurchaseSheetCancel".
// Cancel, the back key and a world that goes away answer "cancel"; Buy lets the
// service go on to its outcome. The back key that closed a sheet is not also a
// back press for the page below (HoldsBackKey).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/services/PurchaseService.h"

namespace eng {
class World;
}

namespace eng::purchasing {

class PurchaseSheet : public Component {
 public:
  static constexpr int kSortOrder = 30000;  // above every canvas of the game
  static constexpr const char* kBuyName = "PurchaseSheetBuy";
  static constexpr const char* kCancelName = "PurchaseSheetCancel";

  // Makes the purchase service show a sheet in the current world (none without one).
  static void Install();
  static void Uninstall();
  // Builds a sheet for `product` in `world`; `answer` is called once.
  static PurchaseSheet* Show(World& world, const Product& product, std::function<void(bool buy)> answer);
  // A sheet is up, or one was closed by the back key in this frame.
  static bool HoldsBackKey();
  static bool Showing() { return s_open > 0; }

  void Answer(bool buy);
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V&) {}

 private:
  std::function<void(bool)> m_answer;
  static inline int s_open = 0;
  static inline int64_t s_backTakenFrame = -1;
};

}  // namespace eng::purchasing
