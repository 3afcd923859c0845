#pragma once
// The advert page (AD_LOCATION_SCREEN) in the canvas: it builds its layout the
// first time it wakes and shows, each frame, what cDebugAdLocationScreen and
// cAdsTestScreen on the same object hold: the side shown (toggle button), the
// last location and reason, the location rows and the once-a-second read-out.

#include <vector>

#include "devtools/adverts/AdDiagnostics.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng { class Label; }
class cButton;

class cDebugAdvertsPage : public eng::Component {
 public:
  // Rows of each side: one per location the game names, set up when the page
  // is built.
  std::vector<cDebugAdLocationItem> m_InterstitialRows, m_VideoRows;

  void Awake() override;
  void Update() override;
  template <class V> void Describe(V&) {}

  // The labels, in the order Title, Button, LastLocation, LastReason, Rows,
  // Interstitials, Videos, Banners (tests read them).
  enum eLabel { TITLE, BUTTON, LAST_LOCATION, LAST_REASON, ROWS, INTERSTITIALS, VIDEOS, BANNERS, COUNT };
  eng::Label* Label(eLabel which) const { return m_Labels[which].Get(); }

 private:
  void Build();
  eng::Ref<eng::Label> m_Labels[COUNT];
};
