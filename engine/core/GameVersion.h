#pragma once
// The game's version, set once in the top CMakeLists.txt (project(... VERSION x.y.z), through the
// generated SkarvelVersion.h), for code that compares versions: the save records the version that
// last wrote it and refuses one written by a newer game.

#include <string>

namespace sk {

// "x.y.z" of this build.
const char* GameVersion();

// Orders two "x.y.z" versions part by part as numbers (missing parts count as 0, anything after
// the digits of a part is ignored): <0 when a is older than b, 0 when equal, >0 when newer.
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace sk
