#pragma once
// cStoreCTAHandler: the badge on the title's looks button that shows when a
// locked look has become affordable, until the looks page has been seen. It
// refreshes each time its object is enabled (the title page opening). A look
// that becomes affordable while another already was shows it again, so the
// badge is not spent on the free look for good.
//
// The looks store lives in a room above the interface; it answers the one
// question the badge asks through CanAffordAnyLockedStoreItem, which it sets
// while it exists. Without it nothing is affordable.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

namespace eng { class GameObject; }

class cStoreCTAHandler : public eng::Component, public IAwake {
 public:
  eng::Ref<eng::GameObject> m_StoreCTAHolder;
  bool m_bCouldAffordStoreItemLastTime = false;
  bool m_bFirstDisplay = true;
  std::vector<std::string> m_AffordableLastTime;

  // Whether the player can buy a locked look with currency now (set by the store).
  static inline std::function<bool()> CanAffordAnyLockedStoreItem;
  // Which locked looks the currency affords now (set by the store).
  static inline std::function<std::vector<std::string>()> AffordableLockedStoreItems;

  void RefreshStoreCTAs();

  template <class V> void Describe(V& v) { v("m_StoreCTAHolder", m_StoreCTAHolder); }
  void OnAwake() override;
  void OnEnable() override { RefreshStoreCTAs(); }
  void OnDestroy() override;
};
