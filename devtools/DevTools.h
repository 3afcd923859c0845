#pragma once
// The developer tools' front for the app: the debug bar, its key, the router's
// debug buttons and the tap record of the action history.
//
//   devtools::Install();                 once, before the scene (router handlers)
//   devtools::Tick();                    every drawn frame (a flag test while closed)
//   devtools::OnGui();                   inside the frame's ImGui pass
//   devtools::OnKey(SDLK_F1)             toggles the bar

#include "devtools/debugbar/DebugBar.h"

namespace devtools {

// The key that opens and closes the bar.
constexpr int kToggleKey = 0x4000003A;  // SDLK_F1

void Install();
cIMGUIBar& Bar();
// True when the key was the bar's.
bool OnKey(int sdlKey);
// Samples the open window with the real time since the last call.
void Tick();
void OnGui();

}  // namespace devtools
