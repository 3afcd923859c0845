#pragma once
// cSaveDataComponent_Stats: the save component of the float statistics (all time,
// this session, this run). Only the all-time values survive a restart: after every
// load the session and run scopes are cleared.

#include "foundation/save/SaveDataComponent.h"
#include "foundation/save/records/SaveDataStats.h"

class cSaveDataComponent_Stats : public tSaveDataComponent<::cSaveDataStats> {
 public:
  using cSaveDataStats = ::cSaveDataStats;
  using eStats = cSaveDataStats::eStats;
  using eStatType = cSaveDataStats::eStatType;

  cSaveDataStats* GetSaveData() const { return GetRecord(); }

  void Awake() override;
  void BeforeSave() override {}
  // Repairs the arrays to full length (a short or missing one from an older or
  // damaged file would otherwise be read past its end), then clears the session
  // and run scopes.
  void AfterLoad() override;
  void BeforeDelete() override;
  void AfterDelete() override {}

  template <class V> void Describe(V& v) { DescribeSaveFields(v); }
};
