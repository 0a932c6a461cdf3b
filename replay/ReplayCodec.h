#pragma once
// Reads and writes recorded runs: a small JSON header (what the run is, where it starts, what it
// gave) and the frames and ghost track as compressed binary, behind a magic and a format version.

#include <string>

#include "replay/ReplayRun.h"

namespace skarvel {

class ReplayCodec {
public:
    // The bytes of a run.
    static std::string Encode(const ReplayRun& run);
    // False with `error` for bytes that are no recording, a recording of another format version,
    // or a damaged one; `run` is then left as it was.
    static bool Decode(const std::string& bytes, ReplayRun& run, std::string& error);

    // The same, on a file: errors name the file.
    static bool Write(const std::string& path, const ReplayRun& run, std::string& error);
    static bool Read(const std::string& path, ReplayRun& run, std::string& error);
    // Only what the run is and gave (no frames, no ghost track): for best times on screen.
    static bool ReadHeader(const std::string& path, ReplayRun& run, std::string& error);

private:
    static bool DecodeParts(const std::string& bytes, ReplayRun& run, std::string& error, bool frames);
    static bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
};

}  // namespace skarvel
