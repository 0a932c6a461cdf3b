// What the shipped menu shows and does: the welcome box in the middle of the screen, the solo /
// multi toggles, the grade's status tint, the online loader and the screen kept awake.

#include <gtest/gtest.h>

#include "engine/core/ScreenSleep.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/Menu.h"
#include "multiplayer/PunManager.h"
#include "progression/GradeJoueur.h"

namespace skarvel::test {
namespace {

// Checks the shipped menu scene by acting on it and then looking up the objects that should have
// changed. The games start from a save whose first launch, welcome box and calendar are already
// marked as done, so those do not disturb the checks. The number of keys is the one value a test
// may vary, and it decides the grade. Some tests act through the game state or the multiplayer
// manager, others through taps at screen positions, and frames are run where the scene needs time
// to respond.
HeadlessOptions ReturningPlayer(int keys = 0) {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"Keys", keys}, {"CalendarShow", 1}};
    return o;
}

TEST(MenuWiring, TheWelcomeBoxOpensAtTheCalendarsCentreAnchor) {
    HeadlessGame game(ReturningPlayer());
    game.RunFrames(2);
    // The save already marks the box as shown, so the flag is raised by hand to make the refresh
    // open it again.
    game.State().premierAffiche = true;
    game.State().ActualiseAfterBack();
    game.RunFor(0.6);
    sk::GameObject* anchor = game.World().Find("CanvasUI/centerOfScreen");
    ASSERT_NE(anchor, nullptr);
    // The full path is the point of the check: a panel opened under another parent would not be
    // found here.
    sk::GameObject* panel = game.World().Find("CanvasUI/centerOfScreen/WelcomePanel");
    EXPECT_NE(panel, nullptr) << "the welcome panel sits under the centre anchor";
}

// A finger on the middle of a UI object, through the hit test.
void TapOn(HeadlessGame& game, const sk::GameObject& o) {
    auto& ui = sk::UISystem::Of(game.World());
    glm::vec2 min, max;
    // A failed ASSERT leaves only this helper; the calling test carries on without the tap and
    // fails at its own checks too.
    ASSERT_TRUE(ui.ScreenAreaOf(o, min, max)) << o.name << " is not laid out";
    // The midpoint of the two corners: (100, 40) and (300, 80) give a tap at (200, 60).
    ui.Tap((min + max) * 0.5f);
}

TEST(MenuWiring, TheSoloAndMultiTogglesSetTheModeThroughAFinger) {
    HeadlessGame game(ReturningPlayer());
    game.RunFrames(2);
    sk::GameObject* multi = game.World().Find("CanvasMenu/ModeJeu/TogMulti");
    sk::GameObject* solo = game.World().Find("CanvasMenu/ModeJeu/TogSolo");
    ASSERT_TRUE(multi && solo);
    TapOn(game, *multi);
    game.RunFrames(1);
    EXPECT_TRUE(game.State().Multijoueur);
    // The solo toggle was not touched, so it must have been switched off by the multi one.
    EXPECT_FALSE(solo->GetComponent<sk::Toggle>()->isOn());
    TapOn(game, *solo);
    game.RunFrames(1);
    EXPECT_FALSE(game.State().Multijoueur);
}

struct TintCase {
    const char* name;
    int keys;
    // A pointer to member names which tint field to read; the value comes from the scene's own
    // GradeJoueur once the game runs.
    sk::Color GradeJoueur::*tint;
};

class GradeTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(GradeTint, TheStatusPanelTakesTheGradesTint) {
    HeadlessGame game(ReturningPlayer(GetParam().keys));
    game.RunFor(0.6);
    auto* grade = game.World().FindObjectOfType<GradeJoueur>(true);
    sk::GameObject* statut = game.World().Find("PanelStatut");
    ASSERT_TRUE(grade && statut);
    EXPECT_EQ(statut->GetComponent<sk::Image>()->color, grade->*GetParam().tint);
    // Equality alone would also pass if the panel and the tint were both plain white, so an unset
    // tint is ruled out here.
    EXPECT_NE(grade->*GetParam().tint, sk::Color::White()) << "the scene sets the tint";
}

// One key count for each grade: 3, 120 and 1500 must land in three different grades, each with its
// own tint field.
INSTANTIATE_TEST_SUITE_P(MenuWiring, GradeTint,
                         ::testing::Values(TintCase{"beginner", 3, &GradeJoueur::ClrDebutant},
                                           TintCase{"pro", 120, &GradeJoueur::ClrPro},
                                           TintCase{"elite", 1500, &GradeJoueur::ClrElite}),
                         [](auto& i) { return i.param.name; });

TEST(MenuWiring, GoingOnlineShowsTheLoaderAndTheScreenStaysAwake) {
    HeadlessGame game(ReturningPlayer());
    game.RunFrames(2);
    auto* sleep = game.World().Get<sk::ScreenSleep>();
    ASSERT_NE(sleep, nullptr);
    EXPECT_TRUE(sleep->neverSleep);
    auto* pun = game.World().FindObjectOfType<PunManager>(true);
    ASSERT_NE(pun, nullptr);
    // No frame runs between this call and the checks, so the loader has to be showing as soon as
    // connection() returns.
    pun->connection();
    sk::GameObject* loader = pun->loaderAnime.get();
    ASSERT_NE(loader, nullptr) << "the menu carries the loader";
    EXPECT_EQ(loader->name, "LoaderAnime");
    EXPECT_TRUE(loader->activeInHierarchy());
}

}  // namespace
}  // namespace skarvel::test
