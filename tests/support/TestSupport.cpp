/*
 * Gives tests throwaway folders, the asset and fixture locations, whole-file reads and writes, and
 * one call that puts global state back. Static GlobalResets objects in other source files add
 * their callbacks to one shared list as they are constructed; ResetGlobals then walks that list
 * from the highest order to the lowest.
 */
#include "tests/support/TestSupport.h"

#include "tests/support/Globals.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto candidate = base / ("crowdtest-" + std::to_string(rd()));
    // False means the name is already taken, so another number is tried; other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

// The build tells where the source tree is; an environment variable may point
// elsewhere (a copy of the assets, say).
static std::filesystem::path FromEnv(const char* name, const char* inSource) {
  if (const char* v = std::getenv(name); v && *v) return v;
  return std::filesystem::path(CROWD_SOURCE_DIR) / inSource;
}

std::filesystem::path AssetsDir() { return FromEnv("CROWD_ASSETS", "assets"); }
std::filesystem::path FixturesDir() { return FromEnv("CROWD_FIXTURES", "tests/fixtures"); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
// Function-local, so the list exists when a static in another source file registers, whatever the
// initialisation order.
std::vector<std::pair<int, void (*)()>>& Resets() {
  static std::vector<std::pair<int, void (*)()>> resets;
  return resets;
}
}  // namespace

GlobalResets::GlobalResets(int order, void (*reset)()) {
  auto& r = Resets();
  r.emplace_back(order, reset);
  // Highest first: order 13 runs before 12, and 0 comes last; equal orders keep their registration
  // order.
  std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

void ResetGlobals() {
  for (const auto& [order, reset] : Resets()) reset();
}

}  // namespace test
