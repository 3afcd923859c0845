// Fuzz target for the save reader: every input is tried as each record, plain
// and encrypted. Any outcome but a clean SaveError is a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/SaveDataAchievements.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/save/records/SaveDataStats.h"

namespace {
template <class T> void Try(std::span<const uint8_t> in, bool encrypt) {
  auto r = save::SaveFormat::ReadRecord<T>(in, encrypt);
  if (r) r.record->FixSaveData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::Log::SetStderrLevel(eng::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  std::span<const uint8_t> in(data, size);
  for (bool encrypt : {false, true}) {
    Try<cSaveDataPlayer>(in, encrypt);
    Try<cSaveDataStats>(in, encrypt);
    Try<Quorvin::SaveData::cSaveDataAchievements>(in, encrypt);
  }
  return 0;
}
