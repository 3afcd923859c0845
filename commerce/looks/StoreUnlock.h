#pragma once
// cStoreUnlock: one cosmetic entry of the unlock store (a JSON asset). It is sold
// for soft currency, a number of rewarded-video views or a visit to the makers'
// page on a social network; equipped, it dresses the player's leader (hat and
// colours).
//
// The hash of the id finds an entry from the saved equipped id. It is computed
// from the id when the asset loads (FNV-1a, the same in every build); a stored
// hash that disagrees is reported and replaced.

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

enum class eUnlockMethod : int { InGameCurrency = 0, FacebookLike = 1, InstgramLike = 2, TwitterLike = 3, VideoWatches = 4 };

ENG_ENUM_NAMES(eUnlockMethod, {{eUnlockMethod::InGameCurrency, "InGameCurrency"},
                               {eUnlockMethod::FacebookLike, "FacebookLike"},
                               {eUnlockMethod::InstgramLike, "InstgramLike"},
                               {eUnlockMethod::TwitterLike, "TwitterLike"},
                               {eUnlockMethod::VideoWatches, "VideoWatches"}});

class cStoreUnlock : public eng::Asset {
 public:
  eUnlockMethod m_eUnlockMethod = eUnlockMethod::InGameCurrency;
  int m_iVideoWatchesRequired = 5;
  int m_iCurrencyPrice = 100;
  int m_iHash = 0;
  std::string m_sID;
  std::shared_ptr<eng::Sprite> m_StoreFullImage;
  // What the entry puts on the leader. An empty hat shape takes the hat off;
  // a colour with alpha 0 leaves that colour as it was.
  std::string m_sDisplayName;
  std::string m_HatShape;
  glm::vec4 m_HatColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 m_BodyColour{0.0f, 0.0f, 0.0f, 0.0f};

  bool GetIsSocialMediaUnlock() const {
    return m_eUnlockMethod == eUnlockMethod::FacebookLike || m_eUnlockMethod == eUnlockMethod::InstgramLike ||
           m_eUnlockMethod == eUnlockMethod::TwitterLike;
  }
  static int HashID(std::string_view id);
  static std::string MethodName(eUnlockMethod method);

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_eUnlockMethod", m_eUnlockMethod);
    v("m_iVideoWatchesRequired", m_iVideoWatchesRequired);
    v("m_iCurrencyPrice", m_iCurrencyPrice);
    v("m_iHash", m_iHash);
    v("m_sID", m_sID);
    v("m_StoreFullImage", m_StoreFullImage);
    v("m_sDisplayName", m_sDisplayName);
    v("m_HatShape", m_HatShape);
    v("m_HatColour", m_HatColour);
    v("m_BodyColour", m_BodyColour);
  }
};
