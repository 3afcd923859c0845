#pragma once
// The consumer interfaces that VentrixMain's outlets hand over: a remote
// configuration service, an app-instance identifier and incoming app links. No
// code of this game provides or consumes them yet.

#include <any>
#include <map>
#include <string>

namespace Ventrix::Base::Runtime {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual bool TryGetValue(const std::string& strKey, int& result) const = 0;
  virtual bool TryGetValue(const std::string& strKey, bool& result) const = 0;
};

class IAppInstanceIdConsumer {
 public:
  virtual ~IAppInstanceIdConsumer() = default;
  virtual void Refresh(const std::string& appInstanceId) = 0;
  virtual void RefreshFailed() = 0;
};

class IAppLinkConsumer {
 public:
  virtual ~IAppLinkConsumer() = default;
  virtual void Refresh(const std::string& urlString) = 0;
};

class IRemoteConfigConsumer {
 public:
  virtual ~IRemoteConfigConsumer() = default;
  virtual const std::map<std::string, std::any>& Defaults() const = 0;
  virtual void Refresh(const IRemoteConfig& config) = 0;
};

}  // namespace Ventrix::Base::Runtime
