#pragma once
// Local notifications, in the inert form of a build without a notification
// service: nothing is scheduled, authorisation is never needed, alerts are off.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Ventrix::LocalNotifications {

enum class Importance : int { HIGH = 0, DEFAULT = 1, LOW = 2 };

class IChannel {
 public:
  virtual ~IChannel() = default;
  virtual std::string Id() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  virtual Importance GetImportance() const = 0;
};

struct NotificationText {
  std::string Title;
  std::string Subtitle;
  std::string Body;
  bool AnyNullOrEmpty() const { return Title.empty() || Subtitle.empty() || Body.empty(); }
};

class Notification {
 public:
  NotificationText Text;
  std::chrono::system_clock::time_point FireTime{};
  std::string ChannelId;
  int ApplicationIconBadgeNumber = 0;

  // The one shared empty notification.
  static const std::shared_ptr<Notification>& Nothing();
  bool IsNothing() const { return this == Nothing().get(); }
  std::string DebugLogText() const { return {}; }

  static bool AuthorizationNewlyRequired() { return false; }
  static bool AlertsEnabled() { return false; }
  // A resumable request in a build with a service; here there is none to wait for.
  static std::nullptr_t RequestAuthorization() { return nullptr; }
  static void CancelAll() {}
  void ScheduleSelf() {}
  template <class TChannel> static void InitialiseChannels(const std::vector<TChannel>&) {}
};

class NotificationTimer {
 public:
  NotificationTimer(std::shared_ptr<Notification>, float /*speedUpFactor*/) {}
  void FromNow(double /*seconds*/) {}
  void FromTimeOfDay(int /*hour*/, int /*minute*/, int /*seconds*/) {}
};

}  // namespace Ventrix::LocalNotifications
