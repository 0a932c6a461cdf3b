// The character in a real level: spawned by the level, launched, run with the keyboard.

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"
#include "player/CameraPlayer.h"
#include "player/Deplacement.h"

namespace skarvel::test {
namespace {

// Starts level "A1" through the launch request, waits until the character is spawned, launched and
// past its idle, then holds the up arrow until the finish scene opens. The first two seconds check
// distance and chase camera; the remaining run checks that the level can be won.
TEST(MovementLevel, TheFirstLevelIsRunToTheFlagWithTheArrowKey) {
    HeadlessGame game;
    ASSERT_TRUE(game.loadError().empty()) << game.loadError();
    game.RunFrames(1);
    GestionGame& state = game.State();
    // An empty character list is filled here, before the launch request is made.
    if (state.personnage.empty()) state.personnage = {{"Personnage0"}, {"Personnage1"}};
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    Deplacement* move = nullptr;
    // The search is repeated on every try, so move can be used only after this has succeeded.
    ASSERT_TRUE(game.RunUntil([&] {
        move = game.World().FindObjectOfType<Deplacement>();
        return move && move->PartieLancer && move->parametreIdle;
    }, 15.0)) << "active scene: " << game.ActiveScene();
    sk::GameObject& hero = move->gameObject();
    EXPECT_EQ(hero.tag, "Player");
    auto* cams = hero.GetComponent<CameraPlayer>();
    ASSERT_NE(cams, nullptr);
    ASSERT_EQ(cams->CameraPlayers.size(), 4u) << "the level's four cameras are bound to the character";
    EXPECT_TRUE(cams->CameraPlayers[0]->activeSelf());
    const glm::vec3 start = hero.transform.position();
    game.Input()->Press(sk::Key::Up);
    game.RunFor(2.0);
    game.Input()->Release(sk::Key::Up);
    // The bound is 1.6 - 0.4 = 1.2 times vitesse, against 2 times for two seconds at full speed,
    // which leaves room for the key to ramp up.
    EXPECT_GT(hero.transform.position().z - start.z, 0.8f * 2.0f * move->vitesse - move->vitesse * 0.4f);
    EXPECT_GT(hero.transform.position().y, -1.0f) << "on the floor";
    // The chase camera has come along behind and above.
    const glm::vec3 cam = cams->CameraPlayers[0]->transform.position();
    EXPECT_GT(cam.z, start.z - 60.0f);
    EXPECT_LT(cam.z, hero.transform.position().z);
    EXPECT_GT(cam.y, hero.transform.position().y + 5.0f);
    game.Input()->Press(sk::Key::Up);
    // Held forward, the character makes the flag well inside the level's time.
    EXPECT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "FinishLevel"; }, 60.0));
    EXPECT_TRUE(state.PlayerWinner);
}

}  // namespace
}  // namespace skarvel::test
