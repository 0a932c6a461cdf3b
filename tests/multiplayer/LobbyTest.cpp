// The lobby screen against a real room server on loopback: room names, the key rule for new
// matches, ready toggles and the master's start button.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/ParametreLevels.h"
#include "multiplayer/ListLevelMulti.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/LobbyTestSupport.h"

namespace skarvel::test {
namespace {

// --- room names

struct RoomNameCase {
    const char* name;
    std::string level;
    // Differs from the level when the level itself contains a dash, since everything from the
    // first dash on is dropped.
    std::string expectedLevel;   // what a member makes current from the room name
};

class LobbyRoomName : public ::testing::TestWithParam<RoomNameCase> {};

// Runs on the scene alone, without a server: the level is put straight into room_Name and
// NewRoomName builds on it.
TEST_P(LobbyRoomName, IsTheLevelADashAndFourDigitsAndItsLevelIsCutAtTheFirstDash) {
    HeadlessOptions options;
    options.scene = "Room";
    HeadlessGame game(options);
    LobbyMainPanel* lobby = game.World().FindObjectOfType<LobbyMainPanel>();
    ASSERT_NE(lobby, nullptr);
    lobby->room_Name = GetParam().level;
    // Dashes of the level are escaped and the four digits captured, so "B-3" gives the pattern
    // B\-3-(\d{4}). Since regex_match must cover the whole name, anything before or after also
    // fails.
    const std::regex form(std::regex_replace(GetParam().level, std::regex(R"([-])"), R"(\-)") + R"(-(\d{4}))");
    // A single name could fall in the range by luck, so many are checked.
    for (int i = 0; i < 200; ++i) {
        const std::string name = lobby->NewRoomName();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, form)) << name;
        const int digits = std::stoi(m[1]);
        // The pattern alone would let a leading zero through, as in A4-0042; this bound rejects
        // it.
        EXPECT_GE(digits, 1000);
        EXPECT_LE(digits, 9999);
        // For "B-3" a name such as B-3-1234 is cut at the first dash and yields "B", whereas
        // A4-1234 yields the full "A4".
        EXPECT_EQ(PunManager::LevelOfRoom(name), GetParam().expectedLevel);
    }
}

const std::vector<RoomNameCase> kRoomNames = {
    {"plainLevel", "A4", "A4"},
    {"twoDigitLevel", "C10", "C10"},
    {"levelWithADash", "B-3", "B"},
};
// The lambda turns the case name into the test's suffix; GoogleTest wants these unique within the
// suite and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyRoomName, ::testing::ValuesIn(kRoomNames),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LobbyScene, OpensWithItsDefaultsAndTheStockOfTheGameState) {
    LobbyBench bench;
    OnlineClient& c = bench.AddClient(4);
    GestionGame& state = c.game->State();
    // Set before going online, so that the lobby finds them when it opens. With the 4 keys all
    // four amounts differ, so a label showing the wrong item would fail.
    state.Finder = 2;
    state.Turbo = 3;
    state.Magnet = 1;
    ASSERT_TRUE(bench.GoOnline(c));
    LobbyMainPanel* lobby = c.Lobby();
    EXPECT_EQ(lobby->room_Name, "A4");
    EXPECT_EQ(lobby->nb_Players, 2);
    ASSERT_TRUE(lobby->Txtkeys && lobby->Txtfinder && lobby->TxtTurbo && lobby->Txtmagnet);
    EXPECT_EQ(lobby->Txtkeys->text, "4");
    EXPECT_EQ(lobby->Txtfinder->text, "2");
    EXPECT_EQ(lobby->TxtTurbo->text, "3");
    EXPECT_EQ(lobby->Txtmagnet->text, "1");
    EXPECT_TRUE(lobby->BtnNewMatch->interactable);
    EXPECT_EQ(c.net->Nickname(), state.NomJoueur);
    // Exactly one connection manager, though both the menu and the lobby spawn one.
    int managers = 0;
    // Managers that are found but no longer Alive() are left out, so a discarded duplicate does
    // not break the count.
    for (PunManager* p : c.game->World().FindObjectsOfType<PunManager>()) managers += p->Alive() ? 1 : 0;
    EXPECT_EQ(managers, 1);
}

TEST(LobbyScene, ThePickersSetTheLevelAndThePlayerCountOfANewRoom) {
    LobbyBench bench;
    OnlineClient& c = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(c));
    auto* pickers = c.game->World().FindObjectOfType<ListLevelMulti>();
    ASSERT_TRUE(pickers && pickers->listLvl && pickers->txtPlayers);
    std::vector<std::string> shown;
    for (const auto& o : pickers->listLvl->options) shown.push_back(o.text);
    // The order must match too, as the picker is driven by index below and the result compared
    // with shown[2].
    EXPECT_EQ(shown, c.Pun()->LevelJouableMultiplayer);
    ASSERT_GE(shown.size(), 3u);

    pickers->listLvl->SetValue(2);
    EXPECT_EQ(c.Lobby()->room_Name, shown[2]);
    // The dropdown sits on the parent of the text object, so it is reached through the text's
    // transform.
    auto* count = pickers->txtPlayers->gameObject().transform.parent()->gameObject().GetComponent<sk::Dropdown>();
    ASSERT_NE(count, nullptr);
    // SetValue takes an index, not a number of players: index 2 is the entry for four.
    count->SetValue(2);   // "4"
    EXPECT_EQ(c.Pun()->maxPlayers, 4);
    EXPECT_EQ(c.Lobby()->nb_Players, 4);

    // Neither picker is touched again, so the room must take both its level and its size from what
    // they stored. Entering the room depends on the server's reply, hence the wait.
    c.Lobby()->OnCreateRoomButtonClicked(nullptr);
    ASSERT_TRUE(bench.RunUntil([&c] { return c.net->InRoom(); }));
    EXPECT_EQ(c.net->CurrentRoom()->maxPlayers, 4);
    EXPECT_EQ(PunManager::LevelOfRoom(c.net->CurrentRoom()->name), shown[2]);
    EXPECT_EQ(c.game->State().Actuel_Level->Level, shown[2]);
}

TEST(LobbyScene, ADoublePressIsBlockedForTwoSeconds) {
    HeadlessOptions options;
    options.scene = "Room";
    HeadlessGame game(options);
    game.RunFrames(1);
    LobbyMainPanel* lobby = game.World().FindObjectOfType<LobbyMainPanel>();
    ASSERT_TRUE(lobby && lobby->BtnNewMatch);
    sk::Button* button = lobby->BtnNewMatch.get();
    lobby->SetPanelCreateRoomActive(button);
    EXPECT_FALSE(button->interactable);
    // The two checks bracket the limit: still blocked at 1.9 seconds, free again by 2.1.
    game.RunFor(1.9);
    EXPECT_FALSE(button->interactable);
    game.RunFor(0.2);
    EXPECT_TRUE(button->interactable);
}

// --- the key rule for new matches

struct KeysCase {
    const char* name;
    int keys;
    bool newMatchEnabled;
    bool randomJoinCreatesARoom;   // else it returns to the menu
};

class LobbyKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(LobbyKeys, ANewMatchNeedsAKey) {
    LobbyBench bench;
    OnlineClient& c = bench.AddClient(GetParam().keys);
    ASSERT_TRUE(bench.GoOnline(c));
    LobbyMainPanel* lobby = c.Lobby();
    EXPECT_EQ(lobby->BtnNewMatch->interactable, GetParam().newMatchEnabled);
    // The greyed button says why, on the shipped lobby.
    ASSERT_TRUE(lobby->NeedKey);
    // The hint and the button are opposites: with 0 keys the hint shows and the button is grey,
    // with 1 key the reverse.
    EXPECT_EQ(lobby->NeedKey->activeInHierarchy(), !GetParam().newMatchEnabled);
    EXPECT_EQ(lobby->NeedKey->GetComponent<sk::Text>()->text, "You need a key");
    EXPECT_EQ(c.Info(), "Connected");

    // This client is alone on the bench, so the random join must fail, and the key count decides
    // what follows. The room opened then has the lobby's defaults, level A4 and two players, as no
    // picker was used.
    lobby->OnJoinRandomRoomButtonClicked(nullptr);   // no room is open
    if (GetParam().randomJoinCreatesARoom) {
        ASSERT_TRUE(bench.RunUntil([&c] { return c.net->InRoom(); }));
        EXPECT_TRUE(std::regex_match(c.net->CurrentRoom()->name, std::regex(R"(A4-\d{4})")));
        EXPECT_EQ(c.net->CurrentRoom()->maxPlayers, 2);
        EXPECT_EQ(c.Info(), "No room found: a new one was opened") << "a quick match says it found none";
    } else {
        ASSERT_TRUE(bench.RunUntil([&c] { return c.game->ActiveScene() == "Menu"; }));
        EXPECT_FALSE(c.net->InRoom());
    }
}

const std::vector<KeysCase> kKeys = {
    {"noKey", 0, false, false},
    {"oneKey", 1, true, true},
};
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& i) { return std::string(i.param.name); });

// --- the start button of a room of three

struct StartCase {
    const char* name;
    int members;                 // players in the room of three
    // Needs one entry per member, because the loop reads it by client index. An extra true would
    // raise readyCount beyond what the rows can show, and the wait would fail.
    std::vector<bool> ready;     // who marks ready, in join order
    bool startShown;
};

class LobbyStartButton : public ::testing::TestWithParam<StartCase> {};

TEST_P(LobbyStartButton, ShowsOnlyToTheMasterOfAFullRoomWhereEveryoneIsReady) {
    LobbyBench bench;
    std::vector<OnlineClient*> clients;
    for (int i = 0; i < GetParam().members; ++i) clients.push_back(&bench.AddClient());
    // The first client is left out because it is handed to MeetInRoom separately, as the master.
    std::vector<OnlineClient*> others(clients.begin() + 1, clients.end());
    ASSERT_TRUE(bench.MeetInRoom("B3", 3, *clients[0], others));

    for (size_t i = 0; i < clients.size(); ++i)
        if (GetParam().ready[i]) clients[i]->OwnRow()->OnReadyButtonClicked();
    const int readyCount = static_cast<int>(std::count(GetParam().ready.begin(), GetParam().ready.end(), true));
    // Every member sees every ready state before the button is judged.
    ASSERT_TRUE(bench.RunUntil([&] {
        // Each client is judged by its own rows: in thirdNotReady all three must show exactly two
        // ready images. A row not yet built counts as not ready, so the wait simply goes on.
        for (OnlineClient* c : clients) {
            int shown = 0;
            for (const auto& p : c->net->Players()) {
                PlayerListEntry* row = c->Row(p.actorNumber);
                if (row && row->PlayerReadyImage && row->PlayerReadyImage->gameObject().activeSelf()) ++shown;
            }
            if (shown != readyCount) return false;
        }
        return true;
    }));
    // A hidden button is also what a late update looks like, so some extra time passes before its
    // absence is believed.
    bench.RunFor(0.2);
    EXPECT_EQ(clients[0]->StartShown(), GetParam().startShown);
    for (OnlineClient* o : others) EXPECT_FALSE(o->StartShown());
    const std::string players = "Players : " + std::to_string(GetParam().members) + "/3";
    EXPECT_EQ(clients[0]->Lobby()->txtPlayers->text, players);
}

// The first two cases each break one condition: a seat is empty though everyone present is ready,
// or the room is full but one player is not ready.
const std::vector<StartCase> kStart = {
    {"twoOfThreeReady", 2, {true, true}, false},
    {"thirdNotReady", 3, {true, true, false}, false},
    {"allThreeReady", 3, {true, true, true}, true},
};
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyStartButton, ::testing::ValuesIn(kStart),
                         [](const auto& i) { return std::string(i.param.name); });

// --- ready toggles

struct ToggleCase {
    const char* name;
    int presses;
    bool ready;
};

class LobbyReadyToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(LobbyReadyToggle, FlipsTheStateEveryMemberSeesAndTheStartButtonFollows) {
    LobbyBench bench;
    OnlineClient& master = bench.AddClient();
    OnlineClient& guest = bench.AddClient();
    ASSERT_TRUE(bench.MeetInRoom("A4", 2, master, {&guest}));
    // With the guest ready and the room of two full, only the master's own state still decides
    // whether the start button shows.
    guest.OwnRow()->OnReadyButtonClicked();
    ASSERT_TRUE(bench.RunUntil([&] {
        const auto* p = master.net->FindPlayer(guest.net->LocalPlayer().actorNumber);
        // The property is looked up before it is read, because at() throws on a missing key.
        return p && p->properties.count("IsPlayerReady") && std::get<bool>(p->properties.at("IsPlayerReady"));
    }));

    PlayerListEntry* own = master.OwnRow();
    for (int i = 0; i < GetParam().presses; ++i) {
        own->OnReadyButtonClicked();
        // Frames run between presses, so each toggle is handled before the next one.
        bench.RunFor(0.1);
    }
    const int masterActor = master.net->LocalPlayer().actorNumber;
    // A missing property does not pass for "not ready". After two presses the expected false may
    // already match an earlier state, so the pause below lets late updates arrive before the
    // checks.
    ASSERT_TRUE(bench.RunUntil([&] {
        const auto* p = guest.net->FindPlayer(masterActor);
        return p && p->properties.count("IsPlayerReady") &&
               std::get<bool>(p->properties.at("IsPlayerReady")) == GetParam().ready;
    }));
    bench.RunFor(0.2);
    EXPECT_EQ(own->isPlayerReady, GetParam().ready);
    const auto* label = own->PlayerReadyButton->GetComponentInChildren<sk::Text>(true);
    EXPECT_EQ(label->text, GetParam().ready ? "Ready!" : "Ready?");
    // The master's row as the guest's screen draws it, as opposed to own, which is the master's
    // view of itself.
    PlayerListEntry* seen = guest.Row(masterActor);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->PlayerReadyImage->gameObject().activeSelf(), GetParam().ready);
    EXPECT_FALSE(seen->PlayerReadyButton->gameObject().activeSelf());   // only one's own row toggles
    EXPECT_EQ(master.StartShown(), GetParam().ready);
}

// An odd number of presses ends ready, an even number not ready; three presses show that the
// toggle still works after going back.
const std::vector<ToggleCase> kToggles = {
    {"once", 1, true},
    {"twice", 2, false},
    {"threeTimes", 3, true},
};
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyReadyToggle, ::testing::ValuesIn(kToggles),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
