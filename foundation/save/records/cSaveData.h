#pragma once
// cSaveData: the base of every save record.
//
// A record resets itself to its defaults in its constructor. After a load the
// owner calls FixSaveData(), which puts back anything an older or damaged file
// left out (containers, array lengths) so the rest of the game never meets a
// half-built record.

namespace Quorvin::SaveData {

class cSaveData {
 public:
  virtual ~cSaveData() = default;
  virtual void ResetToDefault() {}
  virtual void FixSaveData() {}

 protected:
  cSaveData() = default;
  cSaveData(const cSaveData&) = default;
  cSaveData& operator=(const cSaveData&) = default;
};

}  // namespace Quorvin::SaveData
