#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skarvel {

struct AppOptions {
    bool headless = false;
    int frames = -1;             // -1: run until quit (window) — headless needs --frames or a task
    std::string dataDir;
    uint64_t seed = 1;
    bool dumpSave = false;
    bool resetSave = false;
    std::string scene = "Menu";
    std::string assets;          // asset folder override
    std::string screenshot;      // write the last frame as PNG and exit
    std::string play;            // a level to start once the menu is up ("" : none)
    std::string quality;         // low, medium or high for this run ("" : from the GL renderer)
    std::string ads;             // house-ads mode: always, never, interstitial, rewarded ("" : the setting)
    std::string server;          // room server HOST:PORT for online races ("" : the stored setting)
    bool bot = false;            // the autopilot plays the --play level (one result line, then quit)
    bool campaign = false;       // with --bot: play on from level to level as a player would
    bool online = false;         // with --bot: race --room LEVEL online with --players N
    std::string room;            // the level of the online race
    int players = 0;             // players of the online race's room (2 to 4)
    std::string nickname;        // the name shown to the other racers ("" : the game's own)
    bool giveUp = false;         // online bot: run into the water until out (the loser's path)
    int raceAgain = 0;           // online bot: races again from the result this many times
    double timeout = 0.0;        // online bot: wall seconds before it gives up (0: its own limits)
    bool checkAssets = false;    // load every shipped scene group and template, list the problems, exit 0 when none
    std::string audioLog;        // one line per clip started: seconds<TAB>source<TAB>clip<TAB>volume
    std::string trace;           // online bot: every frame's character positions to this file
    std::string replay;          // a recorded run to play back: a file, or a level's last run
    std::vector<std::string> exportReplay;   // LEVEL FILE: write the level's best run to a file
    std::string ghost;           // race this recorded run as the ghost instead of the level's best
    bool noGhost = false;        // no ghost runner this time
};

// A --seed value: a whole number that fits 64 bits unsigned, nothing else.
std::optional<uint64_t> ParseSeed(const std::string& text);

// Parses argv; returns an exit code >= 0 when the program should stop (help, bad flags).
int ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace skarvel
