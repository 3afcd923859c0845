#pragma once
// VentrixMain: process-wide facts of the framework runtime.
//
// Holds the text form of the save-file key and answers the per-install
// identifier. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Ventrix::Base::Runtime {

class VentrixMain {
 public:
  // The save-file key as 44 characters of standard Base64. Built on first use
  // from eng::Application::BundleIdentifier(), then kept for the run.
  static const std::string& GetUniqueGameID();

  // Builds the key text from a bundle identifier and keeps it: the CRC-32 of the
  // identifier's bytes seeds std::mt19937; the low byte of each of 32 successive
  // outputs is one key byte. Depends only on the identifier.
  static void SetUniqueGameIDFor(const std::string& bundleIdentifier);

  // The 32 key bytes (GetUniqueGameID() decoded). Never written to disk.
  static std::vector<uint8_t> GetEncryptionKey();

  // The per-install identifier kept in <data folder>/qauid.txt: a GUID in the
  // 8-4-4-4-12 lowercase hexadecimal form. A missing or unparsable file is
  // replaced by a new random GUID; file-system failures are logged as warnings
  // and the identifier is still returned (a fresh one when unreadable).
  static std::string GetUniqueIdentifier();

 private:
  static std::string _uniqueGameID;
};

// eng::EncodeBase64 and eng::DecodeBase64 (engine/platform/Base64.h) in the save
// files' terms: decoding throws save::SaveError on bad text.
std::string EncodeBase64(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> DecodeBase64(const std::string& text);

}  // namespace Ventrix::Base::Runtime

// ---- consumer outlets
// The framework's hand-over points for a remote-configuration service, an
// app-instance identifier and incoming app links; no code of this game sets a
// consumer yet. Kept beside VentrixMain rather than inside it so this file's
// save-key part stays untouched; they are reached as VentrixMainOutlets::...

#include "foundation/runtime/Consumers.h"
#include "foundation/runtime/Outlet.h"

namespace Ventrix::Base::Runtime {

struct VentrixMainOutlets {
  static inline Outlet<IAppInstanceIdConsumer> AppInstanceIdOutlet;
  static inline Outlet<IRemoteConfigConsumer> RemoteConfigOutlet;
  static inline Outlet<IAppLinkConsumer> AppLinkOutlet;
};

}  // namespace Ventrix::Base::Runtime
