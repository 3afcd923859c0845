#pragma once
// BackgroundWriter: crash-safe file writes (WriteFileAtomically: temporary file,
// fsync, rename, folder fsync, optional ".bak") on one thread of its own, so a
// frame never waits for the disk.
//
//   eng::BackgroundWriter::Submit({{path, bytes, true}, ...},
//                                 [](size_t failed, std::error_code ec) { ... });
//
// Batches are written in the order they were submitted, and the files of a
// batch in their order; a file that fails ends its batch (later files of that
// batch are not written, later batches are). Each batch's call-back runs on the
// main thread once the batch is done: at the next frame (through MainThread) or
// in Poll()/Flush(). Flush() is the synchronous form, for the save at quit and
// for anyone who must read what was written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace eng {

struct BackgroundWriter {
  struct Job {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    bool keepBackup = true;  // keep the replaced file as "<path>.bak"
  };
  // `failed` is the index of the job that failed (jobs.size() when all were
  // written) and `error` its error (empty when all were written).
  using Done = std::function<void(size_t failed, std::error_code error)>;

  // Any thread may submit; `done` runs on the main thread. An empty batch
  // still calls back, in order.
  static void Submit(std::vector<Job> jobs, Done done);
  // Main thread: runs the call-backs of the batches finished so far, in order.
  // Returns how many ran.
  static size_t Poll();
  // Main thread: waits until every batch submitted so far is written, then
  // runs their call-backs.
  static void Flush();
  // Batches submitted and not yet called back.
  static size_t Pending();
};

}  // namespace eng
