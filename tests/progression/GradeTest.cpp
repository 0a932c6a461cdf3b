// Grades: the ladder by key count and the status-panel tint.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/GradeJoueur.h"

namespace skarvel::test {
namespace {

// Pins the grade names around the edges of the key ranges, then checks how a grade reaches the
// game state and the panel. The ladder calls a static function alone, while the fixture builds the
// manager, its tints and a panel by hand. The grade is worked out from stored keys when the save
// is loaded, so a test writes the store before that load.
struct GradeCase {
    int keys;
    const char* grade;
};

class GradeLadder : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeLadder, FollowsTheKeyCount) { EXPECT_STREQ(GradeJoueur::GradeForKeys(GetParam().keys), GetParam().grade); }

// Each threshold is tried at its value and just below it, such as 19 and 20. Adding 10 in the test
// name keeps a minus sign out of it: -4 becomes "keys6".
INSTANTIATE_TEST_SUITE_P(Grades, GradeLadder,
                         ::testing::Values(GradeCase{-4, "Beginner"}, GradeCase{0, "Beginner"}, GradeCase{19, "Beginner"},
                                           GradeCase{20, "Amateur"}, GradeCase{49, "Amateur"}, GradeCase{50, "Confirmed"},
                                           GradeCase{99, "Confirmed"}, GradeCase{100, "Pro"}, GradeCase{249, "Pro"},
                                           GradeCase{250, "Master"}, GradeCase{999, "Master"}, GradeCase{1000, "Elite"}),
                         [](const auto& i) { return "keys" + std::to_string(i.param.keys + 10); });

class GradePanel : public ::testing::Test {
protected:
    GradePanel() : game(Options()), state(BuildGestionneur(game)) {
        grade = state.GetComponent<GradeJoueur>();
        // The tints differ from each other and from the panel's red, so the panel's colour tells
        // which grade set it.
        grade->ClrAmateur = sk::Color{0.1f, 0.2f, 0.3f, 1.0f};
        grade->ClrConfirmer = sk::Color{0.4f, 0.5f, 0.6f, 1.0f};
        panel = game.World().CreateObject("PanelStatut")->AddComponent<sk::Image>();
        panel->color = sk::Color::Red();
    }
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    // Must stay declared before state: members are built in declaration order, and
    // BuildGestionneur needs a finished game.
    HeadlessGame game;
    GestionGame& state;
    GradeJoueur* grade = nullptr;
    sk::Image* panel = nullptr;
};

TEST_F(GradePanel, BeforeAnyGradeThePanelKeepsItsColour) {
    grade->SetColorPanel();
    EXPECT_EQ(panel->color, sk::Color::Red());
}

TEST_F(GradePanel, TintsThePanelForTheGradeOfTheSavedKeys) {
    game.Store().SetInt("Keys", 25);
    game.RunFrames(1);   // start-up loads the save and refreshes
    EXPECT_EQ(state.grade, "Amateur");
    EXPECT_EQ(panel->color, grade->ClrAmateur);
}

TEST_F(GradePanel, SpendingKeysLowersTheGradeAtTheNextLoad) {
    game.Store().SetInt("Keys", 60);
    game.RunFrames(1);
    EXPECT_EQ(state.grade, "Confirmed");
    // 60 - 20 leaves 40 keys, which is in the Amateur range of 20 to 49, yet the grade text
    // changes only with the reload below.
    state.RemoveKeys(20);
    EXPECT_EQ(state.grade, "Confirmed") << "the grade follows the save, read at the next load";
    state.LoadSauvegarde();
    EXPECT_EQ(state.grade, "Amateur");
}

}  // namespace
}  // namespace skarvel::test
