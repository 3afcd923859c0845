#pragma once
// VentrixManager: the framework's runtime core, one scene component of the main
// scene that lives for the whole run. Everything it publishes is static.
//
//   At creation: build properties and the settings/asset dictionaries from `config`,
//     safe-area monitoring on displays with a cutout, the activity's "awake",
//     deferred actions queued before it existed start running.
//   At start: the components registered with AddComponentOnStart are created (after
//     which registration throws), and network reachability is polled 3 s after start
//     and every 3 s after that.
//   On quit: the display listener is unregistered.
//
// Put it first in the scene: components that read Settings() in their creation
// (cDisableOnDevice) need it inflated. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Reachability.h"
#include "foundation/runtime/VentrixConfig.h"

namespace Ventrix::Base::Runtime {

using ReachabilityState = eng::NetworkReachability;

using SettingsDictionary = std::unordered_map<std::string, std::string>;
using AssetsDictionary = std::unordered_map<std::string, std::shared_ptr<eng::Asset>>;

struct AdditionalComponent {
  std::type_index Type;
  // nullopt: onto the manager's own object; otherwise a new child of that name.
  std::optional<std::string> ChildObjectName;
  std::function<void(eng::GameObject&)> add;
};

namespace Settings {
struct ManagedSettings {
  // key, value, key, value ...: a later duplicate wins, an odd last element is ignored.
  static SettingsDictionary Inflate(const std::vector<std::string>& collected);
};
}  // namespace Settings

struct ManagedAssets {
  // keys[i] = objects[i]; a later duplicate wins. Lists of different lengths are a
  // configuration error: logged, and only the common length is paired.
  static AssetsDictionary Inflate(const std::vector<std::string>& keys,
                                  const std::vector<std::shared_ptr<eng::Asset>>& objects);
};

class VentrixManager final : public eng::Component {
 public:
  std::shared_ptr<VentrixConfig> config;  // editor-set

  template <class V>
  void Describe(V& v) { v("config", config); }

  // ---- build properties (copied from the configuration at creation)
  static const std::string& AppIdentifier();
  static void SetAppIdentifier(std::string value);
  static int P4Version();
  static void SetP4Version(int value);
  static const std::string& BuildVersion();
  static void SetBuildVersion(std::string value);
  static const std::string& BuildYear();
  static void SetBuildYear(std::string value);
  static const SettingsDictionary& Settings();
  static const AssetsDictionary& Assets();
  // The setting's value, or `fallback` when the key is absent.
  static std::string Setting(const std::string& key, const std::string& fallback = {});

  // ---- reachability
  static ReachabilityState PolledReachability();
  static void SetPolledReachability(ReachabilityState value);
  // (new value, whether the previous value was NotReachable)
  static eng::Event<ReachabilityState, bool> PolledReachabilityChanged;

  // ---- hooks of another platform (never raised here)
  static const std::string& PresentedViewControllerClassName();
  static void SetPresentedViewControllerClassName(std::string value);
  static eng::Event<const std::string&, const std::string&> PresentedViewControllerChanged;

  // Queues T for creation at the manager's start, on a new child of that name (or
  // on the manager's object for nullopt). Throws std::logic_error("VentrixManager
  // has already started") once the manager has started.
  template <class T>
  static void AddComponentOnStart(std::optional<std::string> childObjectName);
  // Runs the action one frame later, in queue order with the others of its frame.
  // An action that throws is logged; the rest of its batch still runs.
  static void DoLater(std::function<void()> action);

  static void MonitorSafeArea();
  static void MonitorViewControllerPresentation() {}

  // Back to the state at app start: empty properties and dictionaries, open
  // start-up queue, no deferred actions, no subscribers (tests).
  static void ResetStatics();
  // Components still queued for start (tests); nullopt once started.
  static std::optional<size_t> QueuedComponentCount();

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  void PollReachability();

 private:
  static void AddQueued(AdditionalComponent entry);
  static void StartWaitingActions(eng::Component& on);
  static eng::Routine PerformActionsLater();
  eng::Routine PollEvery(float firstDelay, float interval);
};

template <class T>
void VentrixManager::AddComponentOnStart(std::optional<std::string> childObjectName) {
  AddQueued(AdditionalComponent{typeid(T), std::move(childObjectName),
                                [](eng::GameObject& go) { go.AddComponent<T>(); }});
}

}  // namespace Ventrix::Base::Runtime
