#pragma once
// The menu side's small page scripts.
//
//   cTitleScreen   Main::TitleScreen: shows the remove-adverts holder only while advert
//                  removal is not owned, and opens the upgrade page from its button.
//   cTapToPlay     a tap anywhere on the title (away from its buttons and from the top
//                  and bottom sixteenths of the screen) starts a level.
//   cFTUEScreen    Main::FTUEScreen: the two first-time hints (nothing switches them).
//
// Advert removal is sold by the store, a higher room: it reports ownership through
// cAdvertRemovalLink. Without a store nothing is for sale, so the holder stays hidden.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"
#include "ui/pages/PageId.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

class cTitleScreen : public eng::Component, public IAwake {
 public:
  // ---- editor-set
  eng::Ref<eng::GameObject> m_NoAdsHolder;
  eng::Ref<eng::Button> m_UpgradesButton;  // opens UPGRADES_SCREEN

  void OnAwake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Refresh();

  template <class V> void Describe(V& v) {
    v("m_NoAdsHolder", m_NoAdsHolder);
    v("m_UpgradesButton", m_UpgradesButton);
  }

 private:
  eng::EventToken m_NoAdsToken = 0;
  eng::EventToken m_UpgradesToken = 0;
};

class cTapToPlay : public eng::Component {
 public:
  // ---- editor-set
  std::vector<ePage> m_Pages;
  float m_fInputDelayTime = 0.5f;  // [Unit: s, real time] taps ignored after enabling

  // ---- run time
  float m_fDelayTimer = 0.0f;
  glm::vec2 m_InputStart{0.0f};  // where the latest touch began [Unit: px from the bottom-left]
  int m_nPageCount = 0;
  std::vector<eng::Ref<eng::RectTransform>> m_Buttons;
  bool m_ButtonsCollected = false;

  void OnEnable() override;
  void Update() override;
  bool InputTriggered();
  bool TappedToPlay(glm::vec2 inputPos);

  // The band at the top and bottom where a touch may not begin. [Unit: px]
  static int EdgeBand(int screenHeight) { return screenHeight / 16; }

  template <class V> void Describe(V& v) {
    v("m_Pages", m_Pages);
    v("m_fInputDelayTime", m_fInputDelayTime);
  }
};

class cFTUEScreen : public eng::Component, public IAwake {
 public:
  eng::Ref<eng::GameObject> m_TapToStart;
  eng::Ref<eng::GameObject> m_TapToRetry;

  void OnAwake() override;
  void OnDestroy() override;
  void SetTapToStartActive(bool bActive);
  void SetTapToRetryActive(bool bActive);

  template <class V> void Describe(V& v) {
    v("m_TapToStart", m_TapToStart);
    v("m_TapToRetry", m_TapToRetry);
  }
};
