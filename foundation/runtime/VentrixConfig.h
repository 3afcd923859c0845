#pragma once
// VentrixConfig: the framework's configuration asset (assets/config/VentrixConfig.json).
//
//   { "type": "VentrixConfig", "appIdentifier": "com.quorvin.crowdgame", "p4Version": 1,
//     "buildVersion": "1.0.0", "buildYear": "2024",
//     "settings": ["BuildType", "Store", ...],      // key, value, key, value ...
//     "assetKeys": ["Tuning"], "assetReferences": ["config/Gameplay.json"] }
//
// No behaviour: VentrixManager copies it into its static build properties.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace Ventrix::Base::Runtime {

class VentrixConfig final : public eng::Asset {
 public:
  std::string appIdentifier;
  int p4Version = 0;
  std::string buildVersion;
  std::string buildYear;
  std::vector<std::string> settings;
  std::vector<std::string> assetKeys;
  // Parallel to assetKeys; any registered asset type.
  std::vector<std::shared_ptr<eng::Asset>> assetReferences;

  template <class V>
  void Describe(V& v) {
    v("appIdentifier", appIdentifier);
    v("p4Version", p4Version);
    v("buildVersion", buildVersion);
    v("buildYear", buildYear);
    v("settings", settings);
    v("assetKeys", assetKeys);
    v("assetReferences", assetReferences);
  }
};

}  // namespace Ventrix::Base::Runtime
