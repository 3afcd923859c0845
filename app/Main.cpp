/*
 * Parses the command line, then takes one path: a bad option exits with 2, the printing options
 * with 0, and a tool or the game with its own code.
 */
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "foundation/helpers/BuildAttributes.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto error = app::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "crowdgame: %s\n\n%s", error->c_str(), app::UsageText());
    return 2;
  }
  // Tested first, so --version wins over --help.
  if (options.version) {
    std::printf("crowdgame %s\n", CROWD_VERSION);
    return 0;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options.buildAttributes) {
    std::puts(Ventrix::Base::Helpers::BuildAttributes::ToJson().dump(2).c_str());
    return 0;
  }
  if (!options.tool.empty()) return app::RunTool(options);
  app::App game(std::move(options));
  return game.Run();
}
