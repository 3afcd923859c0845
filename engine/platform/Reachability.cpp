/*
 * Reports whether the device is on a network, by calling an installed probe or, when there is
 * none, by scanning the machine's interfaces.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::function<NetworkReachability()>& Probe() {
  static std::function<NetworkReachability()> p;
  return p;
}
}  // namespace

NetworkReachability Reachability::FromInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning(std::string("Reachability: cannot list the network interfaces: ") + std::strerror(errno));
    return NetworkReachability::NotReachable;
  }
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, and reading its family would crash.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
  }
  // The loop only borrows the list, so this one call frees it whether or not a match ended the
  // scan early.
  freeifaddrs(list);
  return up ? NetworkReachability::LocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachability Reachability::Current() {
  auto& p = Probe();
  return p ? p() : FromInterfaces();
}

void Reachability::SetProbe(std::function<NetworkReachability()> probe) { Probe() = std::move(probe); }

}  // namespace eng
