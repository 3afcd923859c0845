#pragma once
// Reachability: whether the device can reach the network, as the platform reports it.
//
// The default probe looks at the machine's interfaces: any interface that is up,
// is not a loopback and has an IPv4 or IPv6 address counts as a local area
// network. Tests replace the probe.

#include <functional>

namespace eng {

enum class NetworkReachability {
  NotReachable = 0,
  CarrierData = 1,       // through the carrier's data network
  LocalAreaNetwork = 2,  // through a local area network
};

struct Reachability {
  // Asks the probe now. Main thread.
  static NetworkReachability Current();
  // nullptr restores the interface probe.
  static void SetProbe(std::function<NetworkReachability()> probe);
  // The interface probe itself (getifaddrs).
  static NetworkReachability FromInterfaces();
};

}  // namespace eng
