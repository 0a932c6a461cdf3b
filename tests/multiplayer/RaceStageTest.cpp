// The race manager in the real "MainGame": switched on by the stage set-up in a race, it gets its
// level, and the floor's report that it has loaded starts the room's countdown once every racer
// has loaded.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "player/GestionneurOnePlayer.h"
#include "RaceRoom.h"

namespace skarvel::test {
namespace {

TEST(RaceStage, TheStageSwitchesTheRaceManagerOnAndAllLoadedStartsTheCountdown) {
    RaceRoom room(2, 1);   // outlives the game
    HeadlessOptions o;
    o.network = &room;
    HeadlessGame game(o);
    game.RunFrames(2);
    GestionGame& state = game.State();
    ASSERT_TRUE(state.TousLesLevels);
    state.TousLesLevels->SetLevelActuel("A1");
    state.Actuel_Level = state.TousLesLevels->LevelActuel;
    ASSERT_TRUE(state.Actuel_Level);
    state.Multijoueur = true;
    ASSERT_TRUE(game.LoadScene("MainGame"));
    game.RunFrames(30);

    sk::GameObject* host = game.World().Find("GestionneurMultiplayer");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->activeSelf());
    auto* race = host->GetComponent<GestionneurMultiplayer>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->LevelActuel);
    EXPECT_EQ(race->LevelActuel->Level, "A1");
    EXPECT_EQ(race->vie, race->LevelActuel->Nb_LifeLvl);
    sk::GameObject* single = game.World().Find("GestionneurOnePlayer");
    EXPECT_TRUE(!single || !single->activeSelf()) << "one play manager at a time";

    ASSERT_TRUE(room.LocalPlayer().properties.contains("PlayerLoadedLevel")) << "the floor reported in";
    EXPECT_TRUE(room.roomProperties.empty()) << "the other racer is still loading";
    room.PlayerChanged(2, {{"PlayerLoadedLevel", true}});
    ASSERT_EQ(room.roomProperties.size(), 1u);
    EXPECT_TRUE(room.roomProperties.front().contains("StartTime"));
    state.Multijoueur = false;
}

}  // namespace
}  // namespace skarvel::test
