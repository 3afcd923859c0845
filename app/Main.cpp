#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto error = app::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "crowdgame: %s\n\n%s", error->c_str(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (!options.tool.empty()) return app::RunTool(options);
  app::App game(std::move(options));
  return game.Run();
}
