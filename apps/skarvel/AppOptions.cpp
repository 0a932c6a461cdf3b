/*
 * Turns the command line into an AppOptions and decides whether the program goes on. CLI11 writes
 * most values straight into the caller's struct and checks them one by one; the seed makes a
 * detour as text through ParseSeed, which serves both as its check and as its conversion. Rules
 * that span several flags follow once parsing has succeeded, and the first one broken prints its
 * reason to standard error and returns 2. They recognise a flag that was not given by its default
 * value, so the defaults in AppOptions and the ranges allowed here have to stay in step.
 */
#include "AppOptions.h"

#include <cstdio>

#include <CLI/CLI.hpp>

#include "SkarvelVersion.h"
#include "engine/render/RenderQuality.h"
#include "services/ads/AdsMode.h"

namespace skarvel {

// An empty optional means bad text, which keeps 0 usable as a seed. The largest value has 20
// digits, so longer text is refused before any arithmetic, even when the extra digits are leading
// zeros.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    // Digits only: strtoull would take a sign (and wrap -1 round) and saturate past the top.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161, a last digit 5 gives the limit 1844674407370955161 and passes,
        // making the largest value; a 6 gives the limit 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// A return of -1 means carry on; other codes end the program, and 0 among them is success, as
// after --help. On such a return o may already hold some of the flags.
int ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Skarvel - a 3D obstacle-course runner"};
    app.set_version_flag("--version", "skarvel " SKARVEL_VERSION, "Print the game's version and exit");
    app.add_flag("--headless", o.headless, "Run without a window or sound device, at a fixed 1/60 s frame time");
    // Negative numbers are refused, which leaves the default -1 to mean that no count was given; 0
    // is a valid count.
    app.add_option("--frames", o.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.dataDir, "Folder of the save (default $XDG_DATA_HOME/skarvel or ~/.local/share/skarvel)");
    std::string seed;
    // CLI11 takes an empty string from a check as acceptance and other text as the error to show.
    app.add_option("--seed", seed, "Seed of the random generator (0 to 18446744073709551615)")
        ->check([](const std::string& v) { return ParseSeed(v) ? std::string() : "expected a whole number from 0 to 18446744073709551615"; });
    app.add_flag("--dump-save", o.dumpSave, "Print every key of the save as key<TAB>type<TAB>value and exit");
    app.add_flag("--reset-save", o.resetSave, "Move a damaged save aside (renamed with a timestamp) and start fresh");
    app.add_option("--scene", o.scene, "Scene to open (default Menu)");
    app.add_option("--assets", o.assets, "Asset folder (default: $SKARVEL_ASSETS, else ../share/skarvel beside the executable)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file and exit (with --frames)");
    app.add_option("--play", o.play, "Start this level (e.g. A1) once the menu is up, as its tile would");
    app.add_flag("--bot", o.bot,
                 "Let the autopilot play the --play level to its result screen; prints "
                 "'LEVEL won|lost stars=N coins=N lives=N game_s=X wall_s=Y'");
    app.add_flag("--campaign", o.campaign,
                 "With --bot: Next after a win, Replay after a loss, the furthest level from the menu; "
                 "one line per level, until the coming-soon entry or no attempt is left");
    app.add_flag("--online", o.online,
                 "With --bot: go online, create or join a room for --room LEVEL with --players N, mark ready, "
                 "start it when master, race it; prints 'RACE LEVEL won|placed|lost place=N keys_won=N keys=N' and the standings");
    app.add_option("--room", o.room, "With --online: the level to race (one the lobby offers)");
    // A typed value is at least 2, so 0 can stand for "not given" in the tests below.
    app.add_option("--players", o.players, "With --online: players of the room (2 to 4)")->check(CLI::Range(2, 4));
    app.add_option("--nickname", o.nickname, "With --online: the name the other racers see");
    app.add_flag("--give-up", o.giveUp, "With --online: the bot runs into the water until it is out of the race");
    app.add_option("--race-again", o.raceAgain, "With --online: after the result, press Race again this many times")
        ->check(CLI::Range(0, 10));
    app.add_option("--timeout", o.timeout, "With --online: wall seconds before the bot gives up (default: its own limits)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", o.trace,
                   "With --online: write each frame's character positions to this file "
                   "('seconds view mine x y z', seconds on the monotonic clock), for the race benchmark");
    app.add_option("--server", o.server,
                   "Room server for online races, HOST:PORT (else the stored ServerAddress, else 127.0.0.1:27960; "
                   "a loopback address with no server there starts one inside the game)");
    app.add_flag("--check-assets", o.checkAssets,
                 "Load every shipped scene (each floor inside MainGame, as play does) and template, print every "
                 "problem (unset required references, unknown templates or clips, cues with no clip); exit 0 when none");
    app.add_option("--audio-log", o.audioLog,
                   "Write one line per clip started to this file: seconds<TAB>source<TAB>clip<TAB>volume");
    app.add_option("--quality", o.quality, "Look for this run: low (no shadows), medium or high (default: from the graphics driver)")
        ->check([](const std::string& v) { return sk::ParseRenderQuality(v) ? std::string() : "expected low, medium or high"; });
    app.add_option("--ads", o.ads, "Which house ads are on offer: always, never, interstitial or rewarded")
        ->check([](const std::string& v) {
            return ParseAdsMode(v) ? std::string() : "expected always, never, interstitial or rewarded";
        });
    app.add_option("--replay", o.replay,
                   "Play a recorded run back (a file, or a level such as A1 for its last run); headless it prints "
                   "the run's result line and exits 0 only when the replay gives what was recorded");
    // Other than two values is a parse error, so a non-empty list has both entries that
    // ExportReplay reads.
    app.add_option("--export-replay", o.exportReplay, "LEVEL FILE: write the level's best run to FILE")
        ->expected(2);
    app.add_option("--ghost", o.ghost, "Race this recorded run's ghost instead of the level's best run");
    app.add_flag("--no-ghost", o.noGhost, "No ghost runner in the levels this time");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // --version arrives here too: CLI11 throws it as a kind of ParseError, and exit() prints
        // the text and returns 0 for it.
        return app.exit(e);
    }
    // The check has already accepted this text, so the optional holds a value. Without --seed the
    // default in o stays.
    if (!seed.empty()) o.seed = *ParseSeed(seed);
    if (o.online) {
        if (!o.bot) {
            std::fprintf(stderr, "skarvel: --online needs --bot\n");
            return 2;
        }
        if (o.room.empty() || o.players == 0) {
            std::fprintf(stderr, "skarvel: --online needs --room LEVEL and --players N\n");
            return 2;
        }
        if (!o.play.empty() || o.campaign) {
            std::fprintf(stderr, "skarvel: --online races its --room; it takes neither --play nor --campaign\n");
            return 2;
        }
    } else if (!o.room.empty() || o.players != 0 || !o.nickname.empty() || o.giveUp || o.raceAgain > 0 || o.timeout > 0.0 ||
               !o.trace.empty()) {
        // --race-again 0 equals its default, so it passes this test even without --online.
        std::fprintf(stderr, "skarvel: --room, --players, --nickname, --give-up, --race-again, --timeout and --trace need --online\n");
        return 2;
    }
    // An online bot is exempt: it takes its level from --room, and --play was refused for it
    // above.
    if (o.bot && !o.online && o.play.empty()) {
        std::fprintf(stderr, "skarvel: --bot needs --play LEVEL\n");
        return 2;
    }
    if (!o.replay.empty() && (o.bot || o.online || !o.play.empty())) {
        std::fprintf(stderr, "skarvel: --replay plays its recording; it takes neither --bot, --online nor --play\n");
        return 2;
    }
    // --campaign together with --online has already been turned away, so this concerns offline
    // runs alone.
    if (o.campaign && !o.bot) {
        std::fprintf(stderr, "skarvel: --campaign needs --bot\n");
        return 2;
    }
    return -1;
}

}  // namespace skarvel
