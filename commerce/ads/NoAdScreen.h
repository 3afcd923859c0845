#pragma once
// cNoAdScreen (Main::NoAdScreen): the script of the no-advert pop-up. It finds
// its labels and panels by name under the NO_ADVERTS_SCREEN page when the page
// system has made it. The fallback countdown has no behaviour: nothing in this
// build starts a fallback.

#include <string>

#include "commerce/ads/VideoAdsManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/pages/IAwake.h"

namespace eng { class Label; class GameObject; class RectTransform; }

class cNoAdScreen : public eng::Component, public IAwake {
 public:
  // Found under the page; any may be missing (then it is skipped).
  eng::Ref<eng::Label> m_AltDescriptionText;
  eng::Ref<eng::Label> m_DescriptionText;
  eng::Ref<eng::Label> m_TimerText;
  eng::Ref<eng::Label> m_SkipCost;
  eng::Ref<eng::RectTransform> m_TimerBarSprite;
  eng::Ref<eng::RectTransform> m_TimerBarMask;
  eng::Ref<eng::GameObject> m_TimerPanel;
  eng::Ref<eng::GameObject> m_NoTimerPanel;
  cVideoAdsManager::eAdType m_AdType = cVideoAdsManager::eAdType::NONE;
  float m_fTime = 0.0f;

  static constexpr const char* kUnavailableTerm = "UI/Video/UnavailableDescription";
  static constexpr const char* kUnavailableText = "No video is available right now";

  void SetupPopup(cVideoAdsManager::eAdType adType, const std::string& description);
  void AttemptToGiveReward() {}
  void GiveReward() {}

  template <class V> void Describe(V&) {}
  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindParts();
};
