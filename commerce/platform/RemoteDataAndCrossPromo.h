/*
 * Lets callers of remote data and cross-promotion compile and run without a service behind them.
 * Lookups answer with null or empty values, which callers must test for, and actions return at
 * once. The player component still publishes itself when it awakes, so code that reaches it
 * through the static reference finds a live object.
 */
#pragma once
// Remote data sets and the cross-promotion video player in their inert form: no
// data set is ever found, no video plays, the events are never raised.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ventrix::RemoteData {

class cRemoteData {
 public:
  // The virtual destructor lets a derived set be deleted through this base and makes a
  // dynamic_cast to cRemoteAssetData possible.
  virtual ~cRemoteData() = default;
};

class cRemoteAssetData : public cRemoteData {
 public:
  void RegisterAsset(const void*) {}
  void UnregisterAllAssets() {}
};

class cRemoteDataManager {
 public:
  // Starts null and is not set here, so test it before calling through it.
  static inline cRemoteDataManager* Instance = nullptr;
  static inline eng::Event<bool> VersionUpdateIndicated;
  std::shared_ptr<cRemoteData> GetRemoteDataSetWithName(const std::string&) const { return nullptr; }
};

}  // namespace Ventrix::RemoteData

namespace Ventrix::CrossPromo {

struct cXProLocationInfo {
  int m_NumberOfGames = 0;
  int m_NumberOfLoops = 0;
};

class cCrossPromoVideoLocations {};

class cCrossPromoVideoPlayer : public eng::Component {
 public:
  using NoAdsOwnedTest = std::function<bool()>;
  using ButtonPressAction =
      std::function<void(const std::string& video, const std::string& lastActiveLocation, const std::string& storeURL)>;

  static inline eng::Ref<cCrossPromoVideoPlayer> Instance;
  static inline eng::Event<> CatalogUpdated;
  static inline eng::Event<> AvailableItemRemoved;
  static inline eng::Event<const std::string&, const std::string&> VideoShown;  // video, location

  void OnButtonPressed(const ButtonPressAction&) {}
  void PlayNextVideo(int) {}
  void StopVideos(const std::string&) {}
  void SetLastActiveLocation(const std::string&) {}
  // The ownership test is not called; the answer is false whatever it would return.
  bool CanShowAds(const NoAdsOwnedTest&) const { return false; }
  const cXProLocationInfo* GetLocationInfo(const std::string&) const { return nullptr; }
  const void* GetVideoTexture() const { return nullptr; }
  std::string GetActiveCatalogGameName() const { return {}; }

  template <class V> void Describe(V&) {}
  // With several players, the one that awakes last holds the reference.
  void Awake() override { Instance = this; }
};

}  // namespace Ventrix::CrossPromo

class cRemoteCrossPromoData {
 public:
  static inline eng::Event<> OnStartDownloadingAssets;
};
