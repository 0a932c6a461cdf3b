#pragma once
// The autopilot's online race: from the menu's online button to the race's result, through the
// screens' own buttons, as a player would. It is an input source, so it looks at the world at the
// start of every frame (headless or in the window):
//   - in the menu it presses the online button;
//   - in the lobby it opens the room list and joins an open room of the level for that many
//     players; with none listed it picks the level and player count on the create panel and
//     asks for a random match, which opens a room of those when no room has a place (or creates
//     the room at once after a random match led to another race); alone in a room for long it
//     leaves and looks again, so racers that opened rooms at the same moment end up together;
//   - in the room it marks itself ready and, as the master client, presses start once the start
//     button shows;
//   - in the race the steering (AutopilotSteering) runs its character; a bot that gives up runs
//     into the water until it is out instead;
//   - on the result screen, once the keys are settled, it writes one line
//       RACE LEVEL won|placed|lost place=N keys_won=N keys=N
//     (won: the first place; placed: in the race at its end, behind the first; lost: out),
//     then the standings as the screen shows them, one line a racer in place order,
//       STANDING 1st Ana 6/6 0:42.3 +2
//     and stops, or presses "Race again" and races once more while it has rematches left.
// Every step has a time limit in wall seconds: past it the bot stops with a message.
//
//   auto& bot = sk::Input::Find(world)->AddSource<OnlineAutopilot>(world, options);

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/AdvertCloser.h"
#include "autopilot/AutopilotSteering.h"
#include "engine/input/ScriptedInput.h"
#include "services/network/NetworkCallbacks.h"

namespace sk {
class World;
class GameObject;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class Finish;
class GestionneurMultiplayer;
class LobbyMainPanel;
class PersonnageMultiplayer;

struct OnlineAutopilotOptions {
    std::string level;        // the level to race
    int players = 2;          // players of its room
    std::string nickname;     // "" keeps the game's own name
    bool giveUp = false;      // run into the water until out of the race
    int raceAgain = 0;        // after a result, press "Race again" this many times
    uint64_t seed = 1;
    std::string server;       // where the room server was looked for, for messages
    double timeout = 0.0;     // wall seconds for the whole run; 0: the limits of each step
    // A file for every race frame's character positions: "seconds view mine x y z", seconds on
    // the monotonic clock (alike in every process of the machine). "" : none.
    std::string trace;
    std::function<void(const std::string&)> onLine;      // the result line
    std::function<void(const std::string&)> onMessage;   // progress, and why the run stopped
};

class OnlineAutopilot : public sk::InputSource, private sk::net::NetworkCallbacks {
public:
    // Wall seconds each step may take before the bot gives up.
    static constexpr double kConnectLimit = 20.0;
    static constexpr double kMeetLimit = 180.0;   // finding a room and waiting for it to fill
    static constexpr double kRaceSlack = 120.0;   // on top of the level's own time
    static constexpr double kResultLimit = 30.0;

    OnlineAutopilot(sk::World& world, OnlineAutopilotOptions options);
    ~OnlineAutopilot() override;
    OnlineAutopilot(const OnlineAutopilot&) = delete;
    OnlineAutopilot& operator=(const OnlineAutopilot&) = delete;

    void Sample(sk::InputFrame& frame) override;

    bool done() const { return done_; }
    // 0 after a result line; 2 when the level cannot be raced, no server answers or the
    // connection went (once the menu said so); 3 when a step ran past its time limit.
    int exitCode() const { return exitCode_; }
    const std::string& lastLine() const { return lastLine_; }
    // Whether the race itself has started (the character runs).
    bool racing() const { return racing_; }

private:
    enum class Phase { Menu, Lobby, Room, Race, Result };
    enum class LobbyStep { Wait, Browse, Pick, Pickers, Random, Joining };

    void Think();
    void InMenu();
    void InLobby(LobbyMainPanel& lobby);
    void InRoom(LobbyMainPanel& lobby);
    void InRace();
    void OnResult(Finish& finish);
    // The connection went: waits for the menu to come back and say so.
    void AfterLoss();
    void GiveUp(sk::GameObject& hero);
    bool StepOut(sk::GameObject& hero, const PersonnageMultiplayer& racer);
    void Trace();
    void CloseAdverts();
    // Sets the create panel's pickers to the race asked for; false when they are not on screen.
    bool SetPickers(LobbyMainPanel& lobby);
    void Stop(int code, const std::string& why);
    void Say(const std::string& what);
    double Now() const;      // game seconds, unscaled
    double Wall() const;     // wall seconds since the bot started
    sk::net::NetworkService* Net() const;

    // --- room service
    void OnDisconnected(sk::net::DisconnectCause cause) override;
    void OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& rooms) override;
    void OnCreateRoomFailed(sk::net::RoomFailure, const std::string& message) override;
    void OnJoinRoomFailed(sk::net::RoomFailure, const std::string& message) override;

    sk::World& world_;
    OnlineAutopilotOptions options_;
    sk::ScriptedInput script_;
    AutopilotSteering steering_;
    std::mt19937_64 rng_;
    sk::net::NetworkService* listening_ = nullptr;
    std::chrono::steady_clock::time_point wallStart_;

    Phase phase_ = Phase::Menu;
    double phaseSince_ = 0.0;     // game seconds
    double phaseWall_ = 0.0;      // wall seconds
    double stepSince_ = 0.0;
    bool nicknameSet_ = false;
    bool onlinePressed_ = false;
    LobbyStep lobbyStep_ = LobbyStep::Wait;
    bool listSeen_ = false;
    bool roomFailed_ = false;
    bool createDirect_ = false;   // a random join led to another race: make the room instead
    double meetWall_ = -1.0;      // wall seconds when the lobby was first reached
    double aloneSince_ = -1.0;
    std::string rematchRoom_;     // the room raced in before Race again: alone there, it waits
    double aloneLimit_ = 0.0;
    double readyPressed_ = -1.0;
    double startPressed_ = -1.0;
    std::string roomName_;
    AdvertCloser adverts_;
    double raceLimit_ = 0.0;
    bool racing_ = false;
    glm::vec3 lastPos_{0.0f};
    double lastMoveCheck_ = -1.0;
    glm::vec3 waterDir_{0.0f};
    glm::vec3 waterAt_{0.0f};
    float bestToWater_ = 0.0f;
    std::vector<std::pair<float, glm::vec3>> waterWays_;   // reach and direction, shortest first
    size_t waterTry_ = 0;
    double jumpAt_ = -1.0;
    double atGoalSince_ = -1.0;
    double stepOutUntil_ = -1.0;
    bool reported_ = false;
    std::FILE* trace_ = nullptr;
    double paidAt_ = -1.0;
    int racesAgain_ = 0;
    double lostWall_ = -1.0;      // wall seconds when the connection went; -1 while connected
    std::string lostWhy_;

    bool done_ = false;
    int exitCode_ = 0;
    std::string lastLine_;
};

}  // namespace skarvel
