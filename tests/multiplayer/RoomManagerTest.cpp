// The match-status panel of the real "Room" scene, switched on over a room held by a test room:
// the status line, the cards, a room named by the level alone, and the countdown once the room
// is full, which speeds up while refreshes keep finding the room full.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "gamefixture/HeadlessGame.h"
#include "multiplayer/IdentitePlayer.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomManager.h"
#include "RaceHudRoom.h"

namespace skarvel::test {
namespace {

// Tests call Open first, then drive the panel by calling its methods directly and stepping frames.
// Results are read on two sides: the panel's own texts, cards and counters, and what the test room
// recorded, such as created, loadedForAll and roomLeaves. The panel pointer stays null until Open
// has found the canvas.
class MatchPanel : public ::testing::Test {
protected:
    // A room of `players` of at most `max`, and the panel switched on in "Room".
    void Open(int players, int max) {
        // The room is built first because the options take its raw pointer, which the game then
        // uses as its network.
        room = std::make_unique<RaceHudRoom>(players, max);
        HeadlessOptions o;
        o.network = room.get();
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"Keys", 5}, {"Level", 40}};
        game = std::make_unique<HeadlessGame>(o);
        game->RunFrames(2);
        ASSERT_TRUE(game->LoadScene("Room")) << game->World().scenes().lastError();
        game->RunFrames(2);
        sk::GameObject* canvas = nullptr;
        // The canvas is still inactive at this point, so it is looked up by name among all the
        // world's objects and only then switched on.
        for (sk::GameObject* g : game->World().AllObjects())
            if (g->name == "CanvasMatch") canvas = g;
        ASSERT_NE(canvas, nullptr);
        EXPECT_FALSE(canvas->activeSelf()) << "the lobby screen is the one shown";
        canvas->SetActive(true);
        game->RunFrames(1);
        panel = canvas->GetComponent<RoomManager>();
        ASSERT_NE(panel, nullptr);
    }
    // Ends the game while the room it was given is still alive. Members are destroyed in reverse
    // order of declaration, so room also has to stay declared above game.
    void TearDown() override { game.reset(); }
    std::string Info() { return panel->TxtInfoRoom->text; }
    // Counts the cards that are set and not marked for destruction, so a card on its way out is
    // not taken for a live one. The null test comes first because the second test reads through
    // the pointer.
    size_t LiveCards() {
        size_t n = 0;
        for (auto& c : panel->cards) n += c && !c->gameObject().destroying();
        return n;
    }
    // Steps frame by frame and notes each new text of the status line with its frame.
    std::vector<std::pair<int, std::string>> Watch(int frames, int* loadFrame = nullptr) {
        // The first entry is made on frame 1 whatever the text is, so seen[0] is the state after
        // one step, not a change. Later entries need a text different from the last one noted.
        std::vector<std::pair<int, std::string>> seen;
        for (int f = 1; f <= frames; ++f) {
            game->RunFrames(1);
            if (seen.empty() || seen.back().second != Info()) seen.emplace_back(f, Info());
            // loadFrame must come in negative, as the callers' -1 does: the first frame with a
            // recorded load overwrites it and later frames leave it alone.
            if (loadFrame && *loadFrame < 0 && !room->loadedForAll.empty()) *loadFrame = f;
        }
        return seen;
    }

    std::unique_ptr<RaceHudRoom> room;   // outlives the game
    std::unique_ptr<HeadlessGame> game;
    // Borrowed from the scene, so it must not be used once game is reset.
    RoomManager* panel = nullptr;
};

TEST_F(MatchPanel, BeforeTheFirstFrameItSearchesAndListsTheRaceLevels) {
    Open(1, 2);
    EXPECT_EQ(Info(), "Try to find a match...");
    PunManager* pun = PunManager::Instance(game->World());
    ASSERT_NE(pun, nullptr);
    // Checked before the front() calls below, which are undefined on an empty list.
    ASSERT_FALSE(pun->LevelJouableMultiplayer.empty());
    ASSERT_EQ(panel->listeLevels->options.size(), pun->LevelJouableMultiplayer.size());
    EXPECT_EQ(panel->listeLevels->options.front().text, pun->LevelJouableMultiplayer.front());
    EXPECT_EQ(panel->roomName, pun->LevelJouableMultiplayer.front()) << "the level shown names the room";
    EXPECT_EQ(panel->nombrePlayers, 2) << "the lobby's player-count picker";
}

// A text typed as the player count and the room size it must give; name becomes the suffix of the
// test's name.
struct CountCase {
    const char* name;
    const char* typed;
    int players;
};

// MatchPanel already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PlayerCount : public MatchPanel, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PlayerCount, ATypedCountMakesRoomsForThatManyNamedByTheLevelAlone) {
    Open(1, 2);
    panel->SetRoomName("C5");
    panel->SetPlayerCount(GetParam().typed);
    panel->CreateRoom();
    ASSERT_EQ(room->created.size(), 1u);
    EXPECT_EQ(room->created.back().name, "C5");
    EXPECT_EQ(room->created.back().options.maxPlayers, GetParam().players);
    EXPECT_EQ(Info(), "Creating a match...");
    EXPECT_EQ(PunManager::Instance(game->World())->nameRoom, "C5");
}

// An empty text and "0" both end as a room for 1, while "3" and "4" pass through unchanged.
const std::vector<CountCase> kCounts = {
    {"zeroMeansOne", "0", 1}, {"three", "3", 3}, {"nothingTypedMeansOne", "", 1}, {"four", "4", 4}};

INSTANTIATE_TEST_SUITE_P(MatchPanel, PlayerCount, ::testing::ValuesIn(kCounts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MatchPanel, StartingShowsOneCardPerPlayerAndTheWaitingLine) {
    // Two of three places are taken, so the room is not full and the status line stays on waiting
    // instead of counting down.
    Open(2, 3);
    panel->Starting();
    EXPECT_EQ(Info(), "Waiting players...");
    EXPECT_EQ(panel->TxtInfoPlayersRoom->text, "2/3");
    EXPECT_EQ(panel->TxtNameRoom->text, "A4");
    EXPECT_FALSE(panel->BtnRefresh->gameObject().activeSelf());
    EXPECT_TRUE(panel->isCreateRoom);
    ASSERT_EQ(panel->cards.size(), 2u);
    EXPECT_EQ(panel->cards[0]->id, "user-1");
    EXPECT_EQ(panel->cards[1]->id, "user-2");
    EXPECT_EQ(panel->cards[1]->TxtGrade->text, "2") << "a card shows the room's head count";
    EXPECT_EQ(panel->cards[0]->transform().parent(), &panel->content->transform);
}

// The counter starts at 3 and the first text seen is already "2", so 3 itself never shows. At 60
// frames a second that gives "2" on frame 1, "1" near 61, "0" near 121 and the load near 241,
// inside the 300 frames watched.
TEST_F(MatchPanel, AFullRoomCountsTwoOneZeroASecondApartAndLoadsTheRaceTwoSecondsAfterZero) {
    Open(2, 2);
    ASSERT_EQ(panel->compteurBeforeLoadGame, 3);
    panel->isCreateRoom = true;
    panel->oldCount = 2;   // the cards are up to date: this refresh only finds the room full
    panel->ActualisePlayers();
    EXPECT_EQ(Info(), "Loading Game...");
    EXPECT_EQ(panel->TxtInfoPlayersRoom->color, panel->greenColor);
    EXPECT_FALSE(panel->BtnRefresh->gameObject().activeSelf());
    EXPECT_FALSE(panel->BtnQuitte->gameObject().activeSelf());

    int loadFrame = -1;
    const auto seen = Watch(300, &loadFrame);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].second, "2");
    EXPECT_EQ(seen[1].second, "1");
    EXPECT_EQ(seen[2].second, "0");
    EXPECT_NEAR(seen[1].first - seen[0].first, 60, 1);
    EXPECT_NEAR(seen[2].first - seen[1].first, 60, 1);
    EXPECT_NEAR(loadFrame - seen[2].first, 120, 1);
    EXPECT_EQ(room->loadedForAll, std::vector<std::string>{"MainGame"});
}

TEST_F(MatchPanel, RefreshesThatKeepFindingTheRoomFullSpeedTheCountdownUpAndTheRaceLoadsOnce) {
    Open(2, 2);
    panel->Starting();
    int loadFrame = -1;
    // Eight seconds run well past zero, so a second load caused by a later tick would show as a
    // second entry in loadedForAll.
    const auto seen = Watch(8 * 60, &loadFrame);
    int zeroFrame = -1;
    for (auto& [f, text] : seen)
        if (text == "0" && zeroFrame < 0) zeroFrame = f;
    ASSERT_GT(zeroFrame, 0);
    // One tick a second would reach zero only near frame 121, as in the test above, so the limit
    // of 90 fails unless the ticks come faster.
    EXPECT_LT(zeroFrame, 90) << "two refreshes found the room full: two ticks a second";
    EXPECT_GT(loadFrame, zeroFrame);
    EXPECT_EQ(room->loadedForAll, std::vector<std::string>{"MainGame"}) << "later zero ticks load nothing more";
}

TEST_F(MatchPanel, ALeaverTurnsTheCountRedAndRebuildsTheCardsWhileTheCountdownRuns) {
    Open(3, 3);
    // Starting from 12 keeps the count above zero through the 1.0 and 2.2 seconds run below; from
    // 3, the sped-up countdown could be over before the leaver is noticed.
    panel->compteurBeforeLoadGame = 12;
    panel->Starting();
    game->RunFor(1.0);
    ASSERT_EQ(LiveCards(), 3u);
    EXPECT_EQ(panel->TxtInfoPlayersRoom->color, panel->greenColor);
    const int before = panel->compteurBeforeLoadGame;
    ASSERT_GT(before, 0);
    room->Leave(3);
    game->RunFor(2.2);   // the next refresh
    EXPECT_EQ(panel->TxtInfoPlayersRoom->text, "2/3");
    EXPECT_EQ(panel->TxtInfoPlayersRoom->color, panel->redColor);
    EXPECT_EQ(LiveCards(), 2u);
    const int after = panel->compteurBeforeLoadGame;
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0);
    game->RunFor(1.5);
    EXPECT_LT(panel->compteurBeforeLoadGame, after) << "the countdown already started keeps running";
    // The room now holds 2 of 3, yet the countdown runs to its end and loads the race once: a
    // leaver does not cancel it.
    ASSERT_TRUE(game->RunUntil([&] { return !room->loadedForAll.empty(); }, 15.0));
    EXPECT_EQ(room->loadedForAll, std::vector<std::string>{"MainGame"});
}

// Cards and players are compared place by place. After player 2 leaves, the players are 1 and 3
// and the cards are still 1, 2 and 3: place 0 matches, place 1 sets player 3 against card 2, and
// place 2 has no player left, so only the first card is marked.
TEST_F(MatchPanel, ReadyMarksTheCardsWhosePlayerIsStillAtTheSamePlace) {
    Open(3, 4);
    panel->Starting();
    room->Leave(2);   // before the refresh: the cards are those of three players
    panel->SetReady();
    ASSERT_EQ(panel->cards.size(), 3u);
    EXPECT_EQ(panel->cards[0]->TxtReady->text, "ready");
    EXPECT_EQ(panel->cards[1]->TxtReady->text, "") << "player 3 now stands where player 2 was";
    EXPECT_EQ(panel->cards[2]->TxtReady->text, "");
}

TEST_F(MatchPanel, DisconnectingFromARoomClearsTheCardsAndStopsTheRefresh) {
    Open(2, 3);
    // Given a value first, so that finding it empty after Deconnect shows that it was cleared.
    PunManager::Instance(game->World())->nameRoom = "A4";
    panel->Starting();
    game->RunFrames(3);
    panel->Deconnect();
    EXPECT_EQ(room->roomLeaves, 1);
    EXPECT_EQ(Info(), "Disconnecting...");
    EXPECT_EQ(panel->TxtNameRoom->text, "");
    EXPECT_EQ(PunManager::Instance(game->World())->nameRoom, "");
    EXPECT_FALSE(panel->isCreateRoom);
    EXPECT_TRUE(panel->BtnRefresh->gameObject().activeSelf());
    // Back in the room, a refresh still running would have players to make cards for. Four seconds
    // is well beyond the 2.2 in which the leaver test sees its next refresh.
    room->Join();
    game->RunFor(4.0);
    EXPECT_EQ(LiveCards(), 0u) << "no refresh rebuilds them";
    EXPECT_TRUE(panel->cards.empty());
}

TEST_F(MatchPanel, DisconnectingFromTheLobbyLeavesIt) {
    Open(1, 2);
    // The flags are set by hand so that Deconnect finds the player in the lobby and not in a room;
    // the two counters below tell which way out it took.
    room->inRoom = false;
    room->inLobby = true;
    panel->Deconnect();
    EXPECT_EQ(room->lobbyLeaves, 1);
    EXPECT_EQ(room->roomLeaves, 0);
}

class Refresh : public MatchPanel, public ::testing::WithParamInterface<bool> {};

// The parameter is whether the player is in the lobby when Rafresh is called; in both cases the
// player is outside any room.
TEST_P(Refresh, InTheLobbyItJoinsAnyRoomElseItGoesBackToTheLobby) {
    Open(1, 2);
    room->inRoom = false;
    room->inLobby = GetParam();
    panel->Rafresh();
    if (GetParam()) {
        EXPECT_EQ(room->randomJoins, 1);
        EXPECT_EQ(Info(), "Try to find a match...");
        return;
    }
    EXPECT_EQ(room->lobbyJoins, 1);
    EXPECT_EQ(Info(), "...");
    // The two runs bracket a delay of about one second: the dots still stand after 0.9 s and have
    // given way by 1.1 s.
    game->RunFor(0.9);
    EXPECT_EQ(Info(), "...");
    game->RunFor(0.2);
    EXPECT_EQ(Info(), "Try to find a match...");
}

INSTANTIATE_TEST_SUITE_P(MatchPanel, Refresh, ::testing::Bool());

}  // namespace
}  // namespace skarvel::test
