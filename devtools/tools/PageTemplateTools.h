#pragma once
// Developer commands over the page templates, run as `crowdgame --tool NAME`
// (with --assets DIR for another assets folder). They rewrite the page template
// files the main scene's page list names, in place, and print one line per file
// they changed. The files are input: one that does not parse is reported and left
// alone.
//
//   DisableAllNonEssencialRaycastTargetsSmart
//     every image and label stops taking touches, except those a control needs:
//     a selectable's own graphic (or, without one, the first graphic below it,
//     which becomes its target graphic), a scroll view's own graphic (or the first
//     below it) and every graphic on an object tagged "KeepRaycastTarget";
//     invisible touch targets (NonDrawingGraphic) are left as they are. The page
//     root's animator is removed (pages install theirs from m_AnimatorController).
//     Positions' depth, Euler angles and scales within 0.00051 of 0 (or of 1, for
//     scales) are snapped to 0 (1).

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace devtools::tools {

// The tools by name, for the command line's help and its check.
const std::vector<std::string>& ToolNames();

// Applies the tool to one page template (its root object); false when it
// changed nothing.
bool DisableAllNonEssencialRaycastTargetsSmart(eng::Json& page);

// Runs a tool over the page templates of the assets folder's main scene; the exit
// code: 0 done, 2 an unknown tool, 3 a file that could not be read or written.
int RunTool(const std::string& name);

}  // namespace devtools::tools
