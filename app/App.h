#pragma once
// The app: start-up from the command line, the loop drivers, and the exit summary.

#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/World.h"

namespace eng { class CanvasRender; }

namespace app {

class cBot;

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
  bool BotDone() const;
  void Quit();
  std::string SummaryJson() const;
  uint64_t StateHash() const;

  Options m_options;
  std::unique_ptr<eng::World> m_world;
  std::unique_ptr<eng::CanvasRender> m_canvasRender;
  std::unique_ptr<cBot> m_bot;
  std::vector<std::string> m_progression;  // "Start:Level_01", "Complete:Level_01", ...
  long m_frames = 0;
  double m_msTotal = 0.0;
  double m_msMax = 0.0;
  double m_cpuMsMax = 0.0;  // the game thread's own CPU time per frame: waits and other processes left out
  long m_msMaxFrame = -1;     // the frame (counted from 0) of each maximum
  long m_cpuMsMaxFrame = -1;
};

// `--tool NAME`: a developer command over the assets folder's page templates
// (devtools/tools/PageTemplateTools.h); its exit code.
int RunTool(const Options& options);

}  // namespace app
