// Two players meet in a room on a real room server on loopback: from the menu's online button to
// the master's start, and the ways out of a room.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "levels/ParametreLevels.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomListEntry.h"
#include "multiplayer/LobbyTestSupport.h"

namespace skarvel::test {
namespace {

// Whether a row's text lies across the row, from its left edge, as laid out on screen now.
bool ReadsInsideRow(sk::World& w, const sk::GameObject& row, const sk::Text& text) {
    sk::UISystem::Of(w).Layout();
    const sk::UIRect r = row.GetComponent<sk::RectTransform>()->screenRect();
    const sk::UIRect t = text.GetComponent<sk::RectTransform>()->screenRect();
    // Only the horizontal extent counts, with both edges included: a text from x 10 to 90 fits a
    // row from 10 to 90, while one ending at 91 does not. A text taller than its row still passes.
    return t.min.x >= r.min.x && t.max.x <= r.max.x;
}

// A null player, or one whose flag has not arrived yet, reads as not ready. That lets the waits
// below poll this from the first frame; without the count test, at() would throw on the missing
// key.
bool ReadyOn(const sk::net::NetPlayer* p) {
    return p && p->properties.count("IsPlayerReady") && std::get<bool>(p->properties.at("IsPlayerReady"));
}

// Walks one room from meeting to launch. What one client does reaches the other only through the
// server, so the checks on the other's view come after a wait for that view to change.
TEST(RoomOnline, TwoPlayersMeetForALevelSeeEachOtherReadyAndTheMasterStartsTheRace) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    OnlineClient& b = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    EXPECT_TRUE(a.game->State().Multijoueur);
    // The online list holds the unlocked levels marked for races, in catalogue order.
    const auto& levels = a.Pun()->LevelJouableMultiplayer;
    // Stops the test here on an empty list, since front() on an empty vector is undefined.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), "A4");
    // Here a is already online and b is not; the other tests call this with neither of them
    // connected.
    ASSERT_TRUE(bench.MeetInRoom("C5", 2, a, {&b}));

    for (OnlineClient* c : {&a, &b}) {
        ASSERT_TRUE(c->game->State().Actuel_Level);
        EXPECT_EQ(c->game->State().Actuel_Level->Level, "C5");
        // Only the prefix is fixed: "C5-1234" would pass, while a room named "C5" alone would fail
        // for lack of the dash.
        EXPECT_EQ(c->net->CurrentRoom()->name.substr(0, 3), "C5-");
        EXPECT_FALSE(c->game->State().Abandonner);
        EXPECT_TRUE(c->Lobby()->InsideRoomPanel->activeSelf());
    }
    // Each sees the other's name on its row, with lives 3 and not ready yet.
    const int actorA = a.net->LocalPlayer().actorNumber;
    // The actor number is the key both devices share for a player: a finds b's row and properties
    // by b's number, and the reverse.
    const int actorB = b.net->LocalPlayer().actorNumber;
    // Waits until b's properties have reached a's copy of the player. The at() calls further down
    // would throw if they ran before that.
    ASSERT_TRUE(bench.RunUntil([&] {
        const auto* pb = a.net->FindPlayer(actorB);
        return pb && pb->properties.count("PlayerLives") && pb->properties.count("PlayerLoadedLevel");
    }));
    // Each row shows the name the room knows its player by; two players of one name are told
    // apart by a number.
    EXPECT_EQ(a.Row(actorB)->PlayerNameText->text, b.net->LocalPlayer().nickname);
    // The player who made the room keeps the plain name, so a's row on b's device must match it
    // exactly.
    EXPECT_EQ(b.Row(actorA)->PlayerNameText->text, a.game->State().NomJoueur);
    // rfind with position 0 is a prefix test: for the name "Ann", the nickname "Ann2" gives 0 and
    // "Joann" gives npos. Whatever the room adds must therefore come after b's own name.
    EXPECT_EQ(b.net->LocalPlayer().nickname.rfind(b.game->State().NomJoueur, 0), 0u);
    EXPECT_NE(a.Row(actorB)->PlayerNameText->text, b.Row(actorA)->PlayerNameText->text);
    EXPECT_TRUE(ReadsInsideRow(a.game->World(), a.Row(actorB)->gameObject(), *a.Row(actorB)->PlayerNameText));
    EXPECT_EQ(std::get<int>(a.net->FindPlayer(actorB)->properties.at("PlayerLives")), 3);
    EXPECT_FALSE(std::get<bool>(a.net->FindPlayer(actorB)->properties.at("PlayerLoadedLevel")));
    EXPECT_FALSE(a.StartShown());

    a.OwnRow()->OnReadyButtonClicked();
    b.OwnRow()->OnReadyButtonClicked();
    // The two ready flags travel separately, so the wait covers both directions as well as the
    // master's start button. The checks on the ready images depend on all of this having arrived.
    ASSERT_TRUE(bench.RunUntil([&] {
        return ReadyOn(a.net->FindPlayer(actorB)) && ReadyOn(b.net->FindPlayer(actorA)) && a.StartShown();
    }));
    EXPECT_TRUE(a.Row(actorB)->PlayerReadyImage->gameObject().activeSelf());
    EXPECT_TRUE(b.Row(actorA)->PlayerReadyImage->gameObject().activeSelf());
    // b has seen both players ready as well, yet gets no start button: it belongs to the master
    // alone.
    EXPECT_FALSE(b.StartShown());
    EXPECT_EQ(a.Lobby()->txtPlayers->text, "Players : 2/2");

    sk::Button* start = a.Lobby()->StartGameButton.get();
    a.Lobby()->OnStartGameButtonClicked(start);
    // Checked before any further frame runs, so the click itself must hide the button, which rules
    // out a second press during loading.
    EXPECT_FALSE(start->gameObject().activeSelf());
    // Only a clicked, so b reaching the race scene shows that the start was passed on to it.
    ASSERT_TRUE(bench.RunUntil([&] { return a.game->IsLoaded("MainGame") && b.game->IsLoaded("MainGame"); }));
}

TEST(RoomOnline, LeavingARoomGoesBackToTheSelectionAndTheOtherLosesTheRow) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    OnlineClient& b = bench.AddClient();
    ASSERT_TRUE(bench.MeetInRoom("A4", 2, a, {&b}));
    // Taken while b is still in the room, because this is the number a's row for b was keyed by.
    const int actorB = b.net->LocalPlayer().actorNumber;

    b.Lobby()->OnLeaveGameButtonClicked(nullptr);
    ASSERT_TRUE(bench.RunUntil([&] { return !b.net->InRoom() && a.Lobby()->playerListEntries.size() == 1; }));
    EXPECT_EQ(a.Row(actorB), nullptr);
    // Back in the lobby, on the selection panel.
    ASSERT_TRUE(bench.RunUntil([&] {
        // The panel is looked up again on each poll, and a null one counts as not there yet, so
        // the wait does not depend on a pointer taken before the leave.
        LobbyMainPanel* l = b.Lobby();
        return b.net->InLobby() && l && l->SelectionPanel->activeSelf() && l->playerListEntries.empty();
    }));
    EXPECT_EQ(b.game->ActiveScene(), "Room");
}

TEST(RoomOnline, BackFromTheSelectionLeavesTheLobbyForTheMenu) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    a.Lobby()->OnBackButtonClicked();
    ASSERT_TRUE(bench.RunUntil([&] { return a.game->ActiveScene() == "Menu"; }));
    EXPECT_FALSE(a.net->InLobby());
}

TEST(RoomOnline, TheRoomListShowsAnOpenRoomAndItsRowJoinsIt) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    OnlineClient& b = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    ASSERT_TRUE(bench.GoOnline(b));
    // No level or name is given here, so the room's name is read back from a below and then used
    // as the key into b's list.
    a.Lobby()->OnCreateRoomButtonClicked(nullptr);
    ASSERT_TRUE(bench.RunUntil([&] { return a.net->InRoom(); }));
    const std::string room = a.net->CurrentRoom()->name;

    b.Lobby()->OnRoomListButtonClicked();
    ASSERT_TRUE(bench.RunUntil([&] { return b.Lobby()->roomListEntries.count(room) == 1; }));
    EXPECT_TRUE(b.Lobby()->RoomListPanel->activeSelf());
    EXPECT_EQ(b.Info(), "List Match Updated");
    sk::GameObject* row = b.Lobby()->roomListEntries.at(room).get();
    ASSERT_NE(row, nullptr);
    auto* entry = row->GetComponent<RoomListEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->RoomNameText->text, room);
    // One player inside, a, out of two places; b is only looking at the list.
    EXPECT_EQ(entry->RoomPlayersText->text, "1 / 2");
    EXPECT_TRUE(ReadsInsideRow(b.game->World(), *row, *entry->RoomNameText)) << "the list's clip would hide it";
    sk::Button* join = nullptr;
    // Keeps the last button found, so the row is expected to hold just one. A row without any
    // leaves the pointer null for the assert below.
    for (sk::Button* btn : row->GetComponentsInChildren<sk::Button>(true)) join = btn;
    ASSERT_NE(join, nullptr);
    // Pressed through the button rather than by calling a join method, so the row's own click
    // wiring is tested too.
    EXPECT_TRUE(join->Press());
    ASSERT_TRUE(bench.RunUntil([&] { return b.net->InRoom() && a.Lobby()->playerListEntries.size() == 2; }))
        << b.Info() << " / " << b.game->ActiveScene();
    EXPECT_EQ(b.net->CurrentRoom()->name, room);
    EXPECT_EQ(b.game->ActiveScene(), "Room");
}

// One way of leaving: the name becomes the test's suffix, and the flag is copied into the game
// state before b leaves.
struct LeaveCase {
    const char* name;
    bool abandoned;
};

class RoomLeave : public ::testing::TestWithParam<LeaveCase> {};

// Reads the lobby's status line the moment the room is left (it is added after the lobby, so it
// hears the news second).
struct InfoAtLeave : sk::net::NetworkCallbacks {
    // Must be set before the probe is registered, since the callback dereferences it unchecked.
    OnlineClient* client = nullptr;
    std::string info;
    bool left = false;
    void OnLeftRoom() override {
        // Copied at once, because joining the lobby again afterwards may change the status line.
        info = client->Info();
        left = true;
    }
};

TEST_P(RoomLeave, ShowsTheSelectionUnlessTheRaceWasAbandoned) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    OnlineClient& b = bench.AddClient();
    ASSERT_TRUE(bench.MeetInRoom("A4", 2, a, {&b}));
    // Set before the leave is asked for, so that the flag is already in place when the lobby hears
    // that the room is gone.
    b.game->State().Abandonner = GetParam().abandoned;
    LobbyMainPanel* lobby = b.Lobby();
    InfoAtLeave probe;
    probe.client = &b;
    b.net->AddCallbacks(&probe);
    lobby->OnLeaveGameButtonClicked(nullptr);
    // The moment the room is left, before the lobby is joined again.
    ASSERT_TRUE(bench.RunUntil([&] { return probe.left; }));
    // The probe is a local declared after the bench, so it is destroyed before the client that was
    // given its address; it has to be taken off the list first.
    b.net->RemoveCallbacks(&probe);
    // The panel must still be the one held since before the leave, or the checks through that
    // pointer would be meaningless.
    ASSERT_EQ(b.Lobby(), lobby);
    if (GetParam().abandoned) {
        EXPECT_TRUE(lobby->InsideRoomPanel->activeSelf());
        // After an abandoned race the lobby leaves its room view as it was, with the rows of both
        // players still there.
        EXPECT_EQ(lobby->playerListEntries.size(), 2u);
        EXPECT_NE(probe.info, "Quit match success");
    } else {
        EXPECT_TRUE(lobby->SelectionPanel->activeSelf());
        EXPECT_TRUE(lobby->playerListEntries.empty());
        EXPECT_EQ(probe.info, "Quit match success");
    }
    // Either way the player is taken back to the lobby.
    ASSERT_TRUE(bench.RunUntil([&] { return b.net->InLobby() && b.game->ActiveScene() == "Room"; }));
}

const std::vector<LeaveCase> kLeaves = {{"afterTheLobby", false}, {"afterAnAbandonedRace", true}};
// The lambda turns each case's name into the test's suffix, as in RoomLeave's "/afterTheLobby".
// GoogleTest needs these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Room, RoomLeave, ::testing::ValuesIn(kLeaves),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RoomOnline, JoiningARoomThatIsGoneSaysSoAndShowsTheSelection) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    // Opens the list panel first, so that finding the selection panel active at the end proves the
    // failed join switched back to it.
    a.Lobby()->OnRoomListButtonClicked();
    LobbyMainPanel* lobby = a.Lobby();
    a.net->JoinRoom("A4-1234");
    ASSERT_TRUE(bench.RunUntil([&] { return a.Info() == "Join match failed"; }));
    EXPECT_TRUE(lobby->SelectionPanel->activeSelf());
    EXPECT_FALSE(a.net->InRoom());
}

TEST(RoomOnline, LosingTheConnectionInTheLobbyReturnsToTheMenu) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    a.net->Disconnect();
    ASSERT_TRUE(bench.RunUntil([&] { return a.game->ActiveScene() == "Menu"; }));
}

TEST(RoomOnline, LosingTheConnectionWhileConnectingOnTheMenuGivesTheButtonsBack) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    // Held by a Ref and tested again inside the wait, since frames run in between and the menu
    // could be destroyed meanwhile.
    sk::Ref<Menu> menu(a.game->World().FindObjectOfType<Menu>());
    ASSERT_TRUE(menu && menu->PanelButton);
    menu->LoadOnline();
    // The buttons go away within the call itself, before any frame runs; this is the state the
    // lost connection must undo.
    EXPECT_FALSE(menu->PanelButton->activeSelf());
    a.net->Disconnect();   // before the server could answer
    ASSERT_TRUE(bench.RunUntil([&] { return menu && menu->PanelButton->activeSelf(); }));
    EXPECT_EQ(a.game->ActiveScene(), "Menu");
}

}  // namespace
}  // namespace skarvel::test
