// Two games in one process race on a real room server on loopback and one of them leaves: the
// racer left alone in the room wins instead of racing on for ever.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/GestionGame.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/LobbyTestSupport.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/PlayerListEntry.h"

namespace skarvel::test {
namespace {

GestionneurMultiplayer* Race(OnlineClient& c) { return c.game->World().FindObjectOfType<GestionneurMultiplayer>(); }

size_t Racers(OnlineClient& c) {
    size_t n = 0;
    for (sk::GameObject* go : c.game->World().FindGameObjectsWithTag("Player"))
        n += go->GetComponent<PersonnageMultiplayer>() != nullptr && !go->destroying();
    return n;
}

class RaceFixLeave : public ::testing::Test {
protected:
    // Steps both games at the pace of the room's clock, which runs on real time; only a bound on
    // the wait, nothing asserts on speed.
    bool Paced(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            a.game->RunFrames(1);
            b.game->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        return done();
    }

    LobbyBench bench;
    OnlineClient& a = bench.AddClient();   // creates the room: the master client
    OnlineClient& b = bench.AddClient();
};

TEST_F(RaceFixLeave, TheRacerLeftAloneWinsTheRace) {
    ASSERT_TRUE(bench.MeetInRoom("E4", 2, a, {&b}));
    a.OwnRow()->OnReadyButtonClicked();
    b.OwnRow()->OnReadyButtonClicked();
    ASSERT_TRUE(Paced([&] { return a.StartShown(); }, 10.0));
    a.Lobby()->OnStartGameButtonClicked(a.Lobby()->StartGameButton.get());
    ASSERT_TRUE(Paced([&] { return Race(a) && Race(b) && Race(a)->PartieLancer && Race(b)->PartieLancer && Racers(a) == 2; },
                      30.0));
    EXPECT_FALSE(a.game->State().PlayerWinner);

    Race(b)->AbandonnerGame();
    ASSERT_TRUE(Paced([&] { return a.game->IsLoaded("FinishLevel"); }, 15.0))
        << "the race of the one racer left never ended";
    EXPECT_TRUE(a.game->State().PlayerWinner);
    EXPECT_EQ(a.game->State().positionFinishMulti, 1);
    EXPECT_FALSE(a.game->State().Abandonner);
}

}  // namespace
}  // namespace skarvel::test
