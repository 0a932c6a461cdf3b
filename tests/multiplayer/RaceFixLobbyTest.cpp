// The lobby screen of a player arriving after a room was opened: the whole room list comes while
// the menu is still up, so the screen must start from what the connection manager kept.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/LobbyTestSupport.h"
#include "multiplayer/PunManager.h"

namespace skarvel::test {
namespace {

TEST(RaceFixLobby, ARoomOpenedBeforeAPlayerEntersTheLobbyShowsInItsList) {
    LobbyBench bench;
    OnlineClient& host = bench.AddClient();
    OnlineClient& late = bench.AddClient();
    ASSERT_TRUE(bench.GoOnline(host));
    LobbyMainPanel* lobby = host.Lobby();
    lobby->room_Name = "A4";
    lobby->OnCreateRoomButtonClicked(nullptr);
    ASSERT_TRUE(bench.RunUntil([&host] { return host.net->InRoom(); }));
    const std::string room = host.net->CurrentRoom()->name;
    bench.RunFor(0.3);   // past the lobby's change rounds: only the full list on joining carries it

    ASSERT_TRUE(bench.GoOnline(late));
    EXPECT_EQ(late.Pun()->cachedRoomList.count(room), 1u);
    ASSERT_TRUE(bench.RunUntil([&] { return late.Lobby()->roomListEntries.count(room) == 1; }, 2.0))
        << "the room opened earlier is missing from the list";
    EXPECT_EQ(late.Lobby()->cachedRoomList.count(room), 1u);
    EXPECT_TRUE(late.Lobby()->roomListEntries.at(room));
}

}  // namespace
}  // namespace skarvel::test
