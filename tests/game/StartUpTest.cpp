// Start-up: the first-run state, the generated name and whose it is, the second character and the rate prompt.

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"

namespace skarvel::test {
namespace {

// A negative level leaves "Level" out of the save altogether, which is how a first launch looks;
// zero or more is written before the game starts, so SavedLevel(0) is a save that holds 0. The
// scene is empty, so each test adds its own state with BuildGestionneur.
HeadlessOptions SavedLevel(int level) {
    HeadlessOptions o;
    o.scene = "";
    if (level >= 0) o.savedInts = {{"Level", level}};
    return o;
}

TEST(StartUp, FirstLaunchStartsFromNothingWithAGeneratedName) {
    HeadlessGame game(SavedLevel(-1));
    GestionGame& state = BuildGestionneur(game);
    // Runs past the 3 s mark where the rate prompt is requested, so the zero requests below mean
    // that no prompt is due, not that it is still to come.
    game.RunFor(3.5);
    EXPECT_EQ(state.indexLevel, 0);
    const std::vector<int> counters = {state.Keys,   state.PieceTotal,   state.Turbo,     state.Magnet,
                                       state.Finder, state.CristalDeVie, state.CubeMagic, state.nb_essai};
    EXPECT_EQ(counters, std::vector<int>(8, 0));
    // The number runs from 1000 to 9999: four digits, no leading zero.
    EXPECT_TRUE(std::regex_match(state.NomJoueur, std::regex("Player[1-9][0-9]{3}"))) << state.NomJoueur;
    EXPECT_FALSE(game.Store().HasKey("NomPlayer")) << "the generated name is never stored";
    EXPECT_EQ(state.ratePromptRequests(), 0);
    EXPECT_EQ(state.grade, "Beginner");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(state.All_etages[i].Nom, static_cast<char16_t>(u'A' + i));
}

// The fallback name is the save's own: drawn once from the machine (never the game's seed, which
// every device shares), kept in the save for the next launch, and different from save to save.
TEST(StartUp, TheGeneratedNameBelongsToTheSave) {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        HeadlessGame game(SavedLevel(-1));
        GestionGame& state = BuildGestionneur(game);
        game.RunFrames(1);
        const int number = game.Store().GetInt("NumeroPlayer");
        EXPECT_EQ(state.NomJoueur, "Player" + std::to_string(number));
        EXPECT_FALSE(state.NameChosen()) << "the name prompt still asks";
        names.push_back(state.NomJoueur);
    }
    // Two equal names among the five are allowed; only five equal ones fail. All five games run on
    // the same default seed, so a number drawn from the game's own generator would repeat every
    // time and be caught here.
    EXPECT_NE(std::count(names.begin(), names.end(), names[0]), 5) << "five fresh saves, one name: " << names[0];

    HeadlessOptions again = SavedLevel(-1);
    again.savedInts = {{"NumeroPlayer", 4321}};
    HeadlessGame game(again);
    GestionGame& state = BuildGestionneur(game);
    game.RunFrames(1);
    EXPECT_EQ(state.NomJoueur, "Player4321") << "the next launch of the save keeps its number";
}

TEST(StartUp, AStoredNameIsKept) {
    HeadlessOptions o = SavedLevel(-1);
    HeadlessGame game(o);
    // Written before the state is built, because the state has a single frame to pick the name up
    // before the check.
    game.Store().SetString("NomPlayer", "Lou");
    GestionGame& state = BuildGestionneur(game);
    game.RunFrames(1);
    EXPECT_EQ(state.NomJoueur, "Lou");
}

// Levels count from 0, so the 36th level is index 35.
struct UnlockCase {
    int level;
    int unlocked;
};

class SecondCharacter : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(SecondCharacter, UnlocksWhenThe36thLevelIsReached) {
    HeadlessGame game(SavedLevel(GetParam().level));
    GestionGame& state = BuildGestionneur(game);
    game.RunFrames(1);
    EXPECT_EQ(state.indexPersonnageDebloquer, GetParam().unlocked);
}

// 34 and 35 sit on either side of the threshold; 44 shows that the character stays unlocked
// further on.
INSTANTIATE_TEST_SUITE_P(StartUp, SecondCharacter,
                         ::testing::Values(UnlockCase{0, 0}, UnlockCase{34, 0}, UnlockCase{35, 1}, UnlockCase{44, 1}),
                         [](const auto& i) { return "level" + std::to_string(i.param.level); });

struct RateCase {
    int level;
    bool prompt;
};

class RatePromptAtLaunch : public ::testing::TestWithParam<RateCase> {};

// The three runs add up: checks fall at 2.9 s, 3.2 s and 13.2 s. The request at 3 s lands between
// the first two, and the last one catches a prompt that repeats.
TEST_P(RatePromptAtLaunch, ShownThreeSecondsAfterStartOnlyAtMilestones) {
    HeadlessGame game(SavedLevel(GetParam().level));
    GestionGame& state = BuildGestionneur(game);
    game.RunFor(2.9);
    EXPECT_EQ(state.ratePromptRequests(), 0) << "not before 3 s";
    game.RunFor(0.3);
    EXPECT_EQ(state.ratePromptRequests(), GetParam().prompt ? 1 : 0);
    game.RunFor(10.0);
    EXPECT_EQ(state.ratePromptRequests(), GetParam().prompt ? 1 : 0) << "once per launch";
}

// 14 and 31 are neighbours of the milestones 15 and 30 and must stay silent. Level 0 is a multiple
// of 15 too, yet the first-launch test expects no prompt there.
INSTANTIATE_TEST_SUITE_P(StartUp, RatePromptAtLaunch,
                         ::testing::Values(RateCase{14, false}, RateCase{15, true}, RateCase{30, true},
                                           RateCase{31, false}, RateCase{45, true}),
                         [](const auto& i) { return "level" + std::to_string(i.param.level); });

TEST(StartUp, MenuRefreshRereadsTheSaveHalfASecondLater) {
    HeadlessGame game(SavedLevel(-1));
    GestionGame& state = BuildGestionneur(game);
    game.RunFrames(1);
    // These writes go straight to the store, so the state keeps its old values until the refresh
    // reads them. At 0.4 s Keys is still 0; at 0.6 s it is 25 and the grade has followed.
    game.Store().SetInt("Keys", 25);
    game.Store().SetInt("Personnage", 1);
    // Raised by hand so that the refresh has something to clear.
    state.stageCubeMagic = true;
    state.ActualiseAfterBack();
    game.RunFor(0.4);
    EXPECT_EQ(state.Keys, 0);
    game.RunFor(0.2);
    EXPECT_EQ(state.Keys, 25);
    EXPECT_EQ(state.grade, "Amateur");
    EXPECT_EQ(state.Index_joueur, 1);
    EXPECT_FALSE(state.stageCubeMagic);
}

TEST(StartUp, ASecondGameStateDiscardsItself) {
    HeadlessGame game(SavedLevel(-1));
    GestionGame& first = BuildGestionneur(game);
    game.RunFrames(1);
    sk::GameObject* copy = game.World().CreateObject("Gestionneur");
    copy->AddComponent<GestionGame>();
    game.RunFrames(1);
    EXPECT_EQ(game.World().FindObjectsOfType<GestionGame>(true).size(), 1u);
    // The count alone would also pass if the newcomer had replaced the first state, so the
    // survivor's identity is checked as well.
    EXPECT_EQ(GestionGame::Instance(), &first);
}

}  // namespace
}  // namespace skarvel::test
