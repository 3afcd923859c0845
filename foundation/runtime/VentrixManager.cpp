#include "foundation/runtime/VentrixManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/MainThread.h"
#include "foundation/platform/PlatformUtils.h"

namespace Ventrix::Base::Runtime {

ENG_ASSET(VentrixConfig);
ENG_COMPONENT(VentrixManager);

namespace {
// Function-local so that registration from other files' static initialisation
// (before main) finds the lists in place.
struct Statics {
  std::string appIdentifier;
  int p4Version = 0;
  std::string buildVersion;
  std::string buildYear;
  SettingsDictionary settings;
  AssetsDictionary assets;
  ReachabilityState polledReachability = ReachabilityState::NotReachable;
  std::string presentedViewControllerClassName;
  std::optional<std::vector<AdditionalComponent>> componentsToAddOnStart{std::in_place};
  std::vector<std::function<void()>> actionsToPerformLater;
  std::vector<std::function<void()>> actionsToPerformLaterSwap;
  eng::Ref<eng::Component> behaviourToPerformWaitingActions;
};
Statics& S() {
  static Statics s;
  return s;
}
}  // namespace

eng::Event<ReachabilityState, bool> VentrixManager::PolledReachabilityChanged;
eng::Event<const std::string&, const std::string&> VentrixManager::PresentedViewControllerChanged;

// ============================================================== dictionaries

SettingsDictionary Settings::ManagedSettings::Inflate(const std::vector<std::string>& collected) {
  SettingsDictionary d;
  d.reserve(collected.size() / 2);
  for (size_t i = 1; i < collected.size(); i += 2) d[collected[i - 1]] = collected[i];
  return d;
}

AssetsDictionary ManagedAssets::Inflate(const std::vector<std::string>& keys,
                                        const std::vector<std::shared_ptr<eng::Asset>>& objects) {
  if (keys.size() != objects.size())
    eng::Log::Error(fmt::format("VentrixConfig: {} asset keys but {} asset references; only the first {} are paired",
                                keys.size(), objects.size(), std::min(keys.size(), objects.size())));
  AssetsDictionary d;
  const size_t n = std::min(keys.size(), objects.size());
  d.reserve(n);
  for (size_t i = 0; i < n; ++i) d[keys[i]] = objects[i];
  return d;
}

// ============================================================== static members

const std::string& VentrixManager::AppIdentifier() { return S().appIdentifier; }
void VentrixManager::SetAppIdentifier(std::string value) { S().appIdentifier = std::move(value); }
int VentrixManager::P4Version() { return S().p4Version; }
void VentrixManager::SetP4Version(int value) { S().p4Version = value; }
const std::string& VentrixManager::BuildVersion() { return S().buildVersion; }
void VentrixManager::SetBuildVersion(std::string value) { S().buildVersion = std::move(value); }
const std::string& VentrixManager::BuildYear() { return S().buildYear; }
void VentrixManager::SetBuildYear(std::string value) { S().buildYear = std::move(value); }
const SettingsDictionary& VentrixManager::Settings() { return S().settings; }
const AssetsDictionary& VentrixManager::Assets() { return S().assets; }
std::string VentrixManager::Setting(const std::string& key, const std::string& fallback) {
  auto it = S().settings.find(key);
  return it == S().settings.end() ? fallback : it->second;
}
ReachabilityState VentrixManager::PolledReachability() { return S().polledReachability; }
void VentrixManager::SetPolledReachability(ReachabilityState value) { S().polledReachability = value; }
const std::string& VentrixManager::PresentedViewControllerClassName() { return S().presentedViewControllerClassName; }
void VentrixManager::SetPresentedViewControllerClassName(std::string value) {
  S().presentedViewControllerClassName = std::move(value);
}

void VentrixManager::ResetStatics() {
  S() = Statics{};
  PolledReachabilityChanged.Clear();
  PresentedViewControllerChanged.Clear();
}

std::optional<size_t> VentrixManager::QueuedComponentCount() {
  const auto& q = S().componentsToAddOnStart;
  return q ? std::optional<size_t>(q->size()) : std::nullopt;
}

void VentrixManager::AddQueued(AdditionalComponent entry) {
  auto& q = S().componentsToAddOnStart;
  if (!q) throw std::logic_error("VentrixManager has already started");
  q->push_back(std::move(entry));
}

// ============================================================== deferred actions

void VentrixManager::DoLater(std::function<void()> action) {
  Statics& s = S();
  s.actionsToPerformLater.push_back(std::move(action));
  if (s.actionsToPerformLater.size() == 1)
    if (eng::Component* c = s.behaviourToPerformWaitingActions.Get()) StartWaitingActions(*c);
}

void VentrixManager::StartWaitingActions(eng::Component& on) { on.StartRoutine(PerformActionsLater()); }

eng::Routine VentrixManager::PerformActionsLater() {
  co_await eng::WaitFrames{1};
  Statics& s = S();
  // Swapped first so that actions queued by this batch land in the (now empty)
  // pending list and start a routine of their own.
  std::swap(s.actionsToPerformLater, s.actionsToPerformLaterSwap);
  std::vector<std::function<void()>>& batch = s.actionsToPerformLaterSwap;
  const size_t count = batch.size();
  for (size_t i = 0; i < count; ++i) {
    // One failing action must not strand the rest: an uncleared batch would be
    // swapped back as the pending list, which then never goes from empty to one
    // entry again, and no later deferral would ever run.
    try {
      if (batch[i]) batch[i]();
    } catch (const std::exception& e) {
      eng::Log::Exception(std::string("VentrixManager.DoLater: a deferred action failed: ") + e.what());
    } catch (...) {
      eng::Log::Exception("VentrixManager.DoLater: a deferred action failed with an unknown error");
    }
  }
  batch.clear();
}

// ============================================================== life cycle

void VentrixManager::MonitorSafeArea() {
  if (!PlatformUtils::DisplayHasCutout()) return;
  eng::AndroidActivity::Current().SetAutorotateToPortraitUpsideDown(false);
  PlatformUtils::SafeAreaDisplayListener::Register();
  PlatformUtils::RefreshSafeArea();
}

void VentrixManager::Awake() {
  // Display-change notifications and alert answers are handed to the main thread
  // through the dispatcher; make sure this world drains it.
  eng::MainThread::Install(GetGameObject().GetWorld());
  Statics& s = S();
  if (!config) {
    eng::Log::Error(ToString() + ": no VentrixConfig set; build properties stay empty");
    config = std::make_shared<VentrixConfig>();
  }
  s.appIdentifier = config->appIdentifier;
  s.p4Version = config->p4Version;
  s.buildVersion = config->buildVersion;
  s.buildYear = config->buildYear;
  s.settings = Settings::ManagedSettings::Inflate(config->settings);
  s.assets = ManagedAssets::Inflate(config->assetKeys, config->assetReferences);
  MonitorSafeArea();
  try {
    eng::AndroidActivity::Current().Call("awake");
  } catch (const eng::AndroidJavaException&) {
    // What the activity does when it wakes is its own business.
  }
  s.behaviourToPerformWaitingActions = this;
  if (!s.actionsToPerformLater.empty()) StartWaitingActions(*this);
}

void VentrixManager::Start() {
  Statics& s = S();
  // The queue closes whatever happens below, so later registrations fail loudly
  // instead of waiting for a start that has passed.
  auto queue = std::move(s.componentsToAddOnStart);
  s.componentsToAddOnStart.reset();
  if (queue) {
    for (auto& entry : *queue) {
      eng::GameObject* target = &GetGameObject();
      if (entry.ChildObjectName)
        target = GetGameObject().GetWorld().CreateGameObject(*entry.ChildObjectName, &GetTransform());
      entry.add(*target);
    }
  }
  s.polledReachability = ReachabilityState::NotReachable;
  StartRoutine(PollEvery(3.0f, 3.0f));
}

eng::Routine VentrixManager::PollEvery(float firstDelay, float interval) {
  // Deadlines from the start time rather than waits from each poll, so the
  // polls do not drift by a frame each time.
  double next = eng::Time::TimeSinceStart() + firstDelay;
  for (;;) {
    co_await eng::WaitUntil{[next] { return eng::Time::TimeSinceStart() >= next; }};
    PollReachability();
    next += interval;
  }
}

void VentrixManager::PollReachability() {
  const ReachabilityState now = eng::Reachability::Current();
  Statics& s = S();
  if (now == s.polledReachability) return;
  const bool wasNotReachable = s.polledReachability == ReachabilityState::NotReachable;
  s.polledReachability = now;
  PolledReachabilityChanged.Raise(now, wasNotReachable);
}

void VentrixManager::OnApplicationQuit() { PlatformUtils::SafeAreaDisplayListener::Unregister(); }

}  // namespace Ventrix::Base::Runtime
