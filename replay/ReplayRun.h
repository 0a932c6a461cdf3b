#pragma once
// One recorded single-player run: everything a fresh game needs to play the same run again (the
// save as it was when the level was started, the clock and the random generator at that moment,
// the level's catalogue record, the input of every frame) and what the run gave (its result line
// and a hash of the runner's positions), plus a coarse track of the runner for the ghost.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/InputFrame.h"

namespace skarvel {

// Bumped whenever the bytes or the meaning of a recording change: a recording of another version
// is refused rather than played wrongly.
constexpr uint32_t kReplayFormatVersion = 1;

struct ReplayFrame {
    float dt = 1.0f / 60.0f;   // the frame's wall seconds, as the window or the headless driver gave
    sk::InputFrame input;
    // An advert on screen was closed by a direct call as this frame began (the autopilot closes
    // adverts that way; a person's click on Close is in the input).
    bool closeAdvert = false;
    // Buttons pressed by a call as this frame began (the autopilot's), by their object's path.
    std::vector<std::string> presses;
};

struct ReplayStoreEntry {
    std::string key, type, value;   // as the store dumps them
};

// Where the runner was, every kGhostPeriod seconds of game time from the moment it stood on the course (paused
// time does not count, so a ghost keeps pace with the clock a runner races against).
struct GhostSample {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;   // degrees about the vertical
};
constexpr double kGhostPeriod = 0.1;

struct ReplayRun {
    uint32_t version = kReplayFormatVersion;
    std::string level;              // "A1"
    uint64_t seed = 0;              // the command line's seed, for the record
    int character = 0;              // the runner chosen when the level started
    std::string ads;                // the --ads mode it was played with ("" : the save's setting)
    std::string catalogue;          // the level's catalogue record (JSON text) in effect
    std::vector<ReplayStoreEntry> save;   // every key of the save when the level was started

    // The clock and the random generator when the level was started.
    sk::World::ClockState clock;
    uint32_t random[4] = {0, 0, 0, 0};
    // The generator as the level's scene woke: what the screen left behind consumed before it
    // (a result screen's effects, the menu's) does not follow the run.
    uint32_t levelRandom[4] = {0, 0, 0, 0};
    bool pressedInFrame = false;    // the level was started from inside a frame (a click, the bot)
    float pressDt = 0.0f;           // that frame's wall seconds

    std::vector<ReplayFrame> frames;   // from the frame after the start to the level's end

    // What the run gave.
    std::string resultLine;         // "A1 won stars=3 coins=42 lives=3 game_s=61.25"
    bool won = false;
    int stars = 0;
    double seconds = 0.0;           // game seconds from the start to the level's end
    uint64_t positionHash = 0;      // of the runner's position in every frame of the run
    std::vector<GhostSample> ghost;
};

}  // namespace skarvel
