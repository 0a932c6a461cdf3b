#pragma once
// The recorded-run commands of the game: playing a run back (`--replay`) and writing a level's
// best run to a file another player can replay or race as a ghost (`--export-replay`).

#include <string>

#include "AppOptions.h"

namespace skarvel {

class WindowedHost;

// Plays `o.replay` back on the assets of `assets`, the save of `folder` left untouched; returns
// the exit code.
int RunReplay(const AppOptions& o, const std::string& folder, const std::string& assets);
// Writes the best run of o.exportReplay[0] to o.exportReplay[1]; returns the exit code.
int ExportReplay(const AppOptions& o, const std::string& folder);

}  // namespace skarvel
