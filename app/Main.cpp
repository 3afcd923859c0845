#include <malloc.h>

#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "foundation/helpers/BuildAttributes.h"

int main(int argc, char** argv) {
#ifdef M_ARENA_MAX
  // One malloc arena for every thread. The loading workers (sound decoding, navigation
  // bakes) live for a moment; each in an arena of its own would keep what it freed there,
  // out of reach of the game thread, for the rest of the run.
  mallopt(M_ARENA_MAX, 1);
#endif
  app::Options options;
  if (auto error = app::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "crowdgame: %s\n\n%s", error->c_str(), app::UsageText());
    return 2;
  }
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
