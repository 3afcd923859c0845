#pragma once
// The app: start-up from the command line, the loop drivers, and the exit summary.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

class App {
 public:
  explicit App(Options options);
  ~App();
  // Returns the process exit code.
  int Run();

 private:
  bool Setup();
  int RunHeadless();
  int RunWindowed();
  void Frame(float dt);
  void Quit();
  std::string SummaryJson() const;

  Options m_options;
  std::unique_ptr<eng::World> m_world;
  long m_frames = 0;
  double m_msTotal = 0.0;
  double m_msMax = 0.0;
};

}  // namespace app
