// Encode and decode of a full player record: 100 level records, 50 resources,
// 20 unlocks, plain and encrypted; and of one stream holding 10,000 small
// records (a player record whose level list has 10,000 entries, plain).
// items_per_second counts streams.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>

#include "foundation/save/format/SaveFormat.h"
#include "foundation/save/records/SaveDataPlayer.h"

namespace {

// Builds the record that Encode and Decode time and that main writes as player.bin. The numbers
// follow from the loop index: resource_3, for instance, carries 3 * 1.5 = 4.5.
cSaveDataPlayer FullPlayer() {
  cSaveDataPlayer p{save::ForLoading{}};
  // The returned pointer is used at once, so this relies on GetLevelData yielding a record for an
  // id the list does not hold yet.
  for (int i = 0; i < 100; ++i) p.GetLevelData("level_" + std::to_string(i))->m_LevelPlayedCount = i;
  for (int i = 0; i < 50; ++i) p.AddResource(std::make_shared<cSaveDataResource>("resource_" + std::to_string(i), i * 1.5f));
  for (int i = 0; i < 20; ++i) p.m_StoreItemSaves.push_back(std::make_shared<cStoreUnlockSaveData>("unlock_" + std::to_string(i)));
  p.CreateFirstSessionTimeStamp();
  // Names one of the twenty unlocks added above, so the current item refers to an entry that
  // exists.
  p.m_sCurrentStoreUnlockItem = "unlock_3";
  return p;
}

// Fills the level list directly instead of through GetLevelData, so no lookup by id runs for each
// of the 10,000 entries. The ids stay unique because each is made from its index.
cSaveDataPlayer ManyRecords() {
  cSaveDataPlayer p{save::ForLoading{}};
  p.m_LevelSaveData.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    auto l = std::make_shared<cSaveDataLevel>();
    l->m_LevelID = "level_" + std::to_string(i);
    l->m_LevelPlayedCount = i;
    p.m_LevelSaveData.push_back(std::move(l));
  }
  return p;
}

void EncodeMany(benchmark::State& state) {
  cSaveDataPlayer p = ManyRecords();
  size_t bytes = 0;
  for (auto _ : state) {
    // The same unchanged record is encoded each time, so the size kept from the last pass can
    // stand for every pass in the byte count below.
    auto out = save::SaveFormat::WriteRecord(p, false);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetLabel("10000 records");
}

void DecodeMany(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  auto bytes = save::SaveFormat::WriteRecord(ManyRecords(), false);
  for (auto _ : state) {
    // The decoded record is destroyed at the end of each pass, so freeing its 10,000 levels counts
    // towards the time.
    auto r = save::SaveFormat::DecodeRecord<cSaveDataPlayer>(bytes, false);
    benchmark::DoNotOptimize(r.m_LevelSaveData.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel("10000 records");
}

void Encode(benchmark::State& state) {
  const bool encrypt = state.range(0) != 0;
  cSaveDataPlayer p = FullPlayer();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = save::SaveFormat::WriteRecord(p, encrypt);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetLabel(encrypt ? "encrypted" : "plain");
}

void Decode(benchmark::State& state) {
  const bool encrypt = state.range(0) != 0;
  // The flag used here must match the one given to DecodeRecord below.
  auto bytes = save::SaveFormat::WriteRecord(FullPlayer(), encrypt);
  for (auto _ : state) {
    auto r = save::SaveFormat::DecodeRecord<cSaveDataPlayer>(bytes, encrypt);
    benchmark::DoNotOptimize(r.m_LevelSaveData.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(encrypt ? "encrypted" : "plain");
}

}  // namespace

// Argument 0 runs the plain case and 1 the encrypted one.
BENCHMARK(Encode)->Arg(0)->Arg(1);
BENCHMARK(Decode)->Arg(0)->Arg(1);
BENCHMARK(EncodeMany);
BENCHMARK(DecodeMany);
// `--write-streams DIR` writes the two plain streams (player.bin, many.bin) for
// the .NET peer (MonoPeerBench.cs) and exits.
int main(int argc, char** argv) {
  // Checked before benchmark::Initialize, since the library does not know this option and
  // ReportUnrecognizedArguments would end the run with 1.
  if (argc == 3 && std::strcmp(argv[1], "--write-streams") == 0) {
    const std::string dir = argv[2];
    // The names begin with a slash, so DIR is given without one: "out" becomes "out/player.bin".
    for (auto [name, record] : {std::pair{"/player.bin", FullPlayer()}, std::pair{"/many.bin", ManyRecords()}}) {
      auto bytes = save::SaveFormat::WriteRecord(record, false);
      std::ofstream(dir + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
