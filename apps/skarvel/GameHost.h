#pragma once
// Runs the game for a command line: save, world, systems, first scene, frame loop.

#include "AppOptions.h"

namespace skarvel {

// Returns the process exit code.
int RunGame(const AppOptions& options);

}  // namespace skarvel
