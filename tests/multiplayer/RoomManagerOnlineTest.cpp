// The match-status panel between two players on a real room server on loopback: one makes a
// room named by the level alone, the other finds it from the lobby, both see the cards, and the
// countdown of the full room takes both into the race.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "multiplayer/IdentitePlayer.h"
#include "multiplayer/LobbyTestSupport.h"
#include "multiplayer/RoomManager.h"

namespace skarvel::test {
namespace {

RoomManager* SwitchOn(OnlineClient& c) {
    sk::GameObject* canvas = nullptr;
    for (sk::GameObject* g : c.game->World().AllObjects())
        if (g->name == "CanvasMatch" && !g->destroying()) canvas = g;
    if (!canvas) return nullptr;
    auto* panel = canvas->GetComponent<RoomManager>();
    canvas->SetActive(true);
    return panel;
}

TEST(MatchPanelOnline, ARoomNamedByTheLevelFillsCountsDownAndTakesBothIntoTheRace) {
    LobbyBench bench;
    OnlineClient& a = bench.AddClient();
    OnlineClient& b = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(a));
    ASSERT_TRUE(bench.GoOnline(b));
    RoomManager* pa = SwitchOn(a);
    RoomManager* pb = SwitchOn(b);
    ASSERT_TRUE(pa && pb);
    bench.RunFor(0.1);
    EXPECT_EQ(pb->TxtInfoRoom->text, "Try to find a match...");

    pa->SetRoomName("A4");
    pa->SetPlayerCount("2");
    pa->CreateRoom();
    EXPECT_EQ(pa->TxtInfoRoom->text, "Creating a match...");
    ASSERT_TRUE(bench.RunUntil([&] { return a.net->InRoom(); }));
    EXPECT_EQ(a.net->CurrentRoom()->name, "A4");
    EXPECT_EQ(a.net->CurrentRoom()->maxPlayers, 2);
    ASSERT_TRUE(bench.RunUntil([&] { return pa->TxtInfoRoom->text == "Waiting players..."; }));
    EXPECT_EQ(pa->TxtNameRoom->text, "A4");

    pb->Rafresh();   // from the lobby: any open room
    ASSERT_TRUE(bench.RunUntil([&] { return b.net->InRoom(); }));
    ASSERT_TRUE(bench.RunUntil([&] { return pa->cards.size() == 2 && pb->cards.size() == 2; }));
    for (RoomManager* p : {pa, pb}) {
        EXPECT_EQ(p->TxtInfoPlayersRoom->text, "2/2");
        EXPECT_EQ(p->cards[0]->id, a.net->LocalPlayer().userId);
        EXPECT_EQ(p->cards[1]->id, b.net->LocalPlayer().userId);
    }
    ASSERT_TRUE(bench.RunUntil([&] { return a.game->IsLoaded("MainGame") && b.game->IsLoaded("MainGame"); }, 15.0));
    for (OnlineClient* c : {&a, &b}) {
        ASSERT_TRUE(c->game->State().Actuel_Level);
        EXPECT_EQ(c->game->State().Actuel_Level->Level, "A4");
    }
}

}  // namespace
}  // namespace skarvel::test
