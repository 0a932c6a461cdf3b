/*
 * Opens the level selection on saves of different progress and checks the strip of tiles, the star
 * total, the floor arrows and indicators, the swipe and the start of a level. The saved level
 * index decides which floor is shown and how many tiles it gets; the saved stars then feed each
 * tile and the floor total. The menu holds the strip and its texts, while the selection manager
 * keeps the current floor and the running star sum. Tiles must be fetched after the selection has
 * opened, and again after a floor change.
 */
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/ui/Button.h"
#include "levels/ContentTypeStage.h"
#include "services/GestionneurMusique.h"

namespace skarvel::test {
namespace {

// Denied clips are one-shots on the music source: count them.
size_t OneShots(HeadlessGame& g) {
    // Without a music manager or source the count is 0. It covers only sounds playing at this
    // moment, so callers compare it with a count taken just before the action.
    auto* music = g.World().FindObjectOfType<GestionneurMusique>(true);
    return music && music->As ? music->As->oneShotsPlaying() : 0;
}

// One save and what the selection should show for it. The name becomes part of the test name, so
// it must be unique and hold only letters, digits or underscores.
struct StarTotalCase {
    const char* name;
    int indexLevel;
    std::vector<std::pair<std::string, int>> stars;
    size_t tiles;
    const char* total;
    bool green;
    bool secondRow;
};

class FloorStarTotal : public ::testing::TestWithParam<StarTotalCase> {};

TEST_P(FloorStarTotal, ShowsTheTilesStarsOverTheFloorMaximum) {
    const auto& c = GetParam();
    HeadlessGame game(SaveWith(c.indexLevel, c.stars));
    game.RunFrames(1);
    OpenSelection(game);
    EXPECT_EQ(Tiles(game).size(), c.tiles);
    EXPECT_EQ(StarTotal(game), c.total);
    Menu& m = TheMenu(game);
    // Comparing two booleans checks both directions: the text must be green on a full total and
    // must not be green otherwise.
    EXPECT_EQ(m.TxtNbEtoiles->color == sk::Color::Green(), c.green);
    EXPECT_EQ(m.ContentEtoile2->activeSelf(), c.secondRow);
    // atoi stops at the slash, so "6/15" gives 6, the number of star images that must be lit.
    EXPECT_EQ(StarImagesShown(game), std::atoi(c.total));
}

// Level indexes start at 0, so index 4 gives five tiles. Up to five tiles the maximum is 5 x 3 =
// 15; from the sixth it is 30 and the second star row appears. In the second case 3 + 2 + 1 gives
// "6/15". Stored values outside 0 to 3, such as 5 or -1, add nothing.
const std::vector<StarTotalCase> kStarTotals = {
    {"firstLaunchOneTile", 0, {}, 1, "0/15", false, false},
    {"fiveTilesUseFifteen", 4, {{"A1", 3}, {"A2", 2}, {"A3", 1}}, 5, "6/15", false, false},
    {"sixTilesUseThirty", 5, {{"A1", 1}, {"A2", 1}, {"A3", 1}, {"A4", 1}, {"A5", 1}, {"A6", 1}}, 6, "6/30", false, true},
    {"everyStarIsGreen", 4, {{"A1", 3}, {"A2", 3}, {"A3", 3}, {"A4", 3}, {"A5", 3}}, 5, "15/15", true, false},
    {"oddStoredValueCountsNothing", 1, {{"A1", 5}, {"A2", -1}}, 2, "0/15", false, false},
};

INSTANTIATE_TEST_SUITE_P(Selection, FloorStarTotal, ::testing::ValuesIn(kStarTotals),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Selection, OpeningTwiceDoesNotDoubleTheTotal) {
    HeadlessGame game(SaveWith(2, {{"A1", 3}, {"A2", 1}}));
    game.RunFrames(1);
    OpenSelection(game);
    EXPECT_EQ(StarTotal(game), "4/15");
    TheMenu(game).LoadMenu();
    // Leaving clears the total at once. If the sum were carried over, the second opening would
    // show 8 instead of 3 + 1 = 4.
    EXPECT_EQ(StarTotal(game), "");
    game.RunFrames(1);
    OpenSelection(game);
    EXPECT_EQ(StarTotal(game), "4/15");
    // Three tiles, not six: those of the first opening must be gone or on their way out.
    EXPECT_EQ(Tiles(game).size(), 3u);
}

TEST(Selection, ShowsTheFurthestFloorWithItsFurthestTileMarked) {
    // Catalogue position 12 is B3.
    HeadlessGame game(SaveWith(12));
    game.RunFrames(1);
    OpenSelection(game);
    EXPECT_EQ(Selection(game).nomEtage, "B");
    EXPECT_EQ(Selection(game).maxLevel, "B3");
    // Floor A takes positions 0 to 9, so position 12 is index 2 on floor B, and the strip stops
    // there.
    EXPECT_EQ(TileNames(game), (std::vector<std::string>{"B1", "B2", "B3"}));
    std::vector<Level*> tiles = Tiles(game);
    EXPECT_FALSE(tiles[0]->isDernierLevel);
    EXPECT_TRUE(tiles[2]->isDernierLevel);
    EXPECT_EQ(tiles[2]->Bordure1->color, tiles[2]->clrDenierlvl);
    EXPECT_EQ(tiles[2]->TxtLvl->text, "B3");
    // Unlocking stops at the furthest level.
    LevelGame* cat = Selection(game).Catalogue();
    EXPECT_TRUE(cat->TousLesLevels[12]->disponible);
    EXPECT_FALSE(cat->TousLesLevels[13]->disponible);
    EXPECT_EQ(cat->LevelActuel, cat->TousLesLevels[12]);
}

TEST(Selection, FloorArrowsMoveBetweenUnlockedFloorsOnly) {
    // A10 won: B1 (position 10) is the furthest level.
    HeadlessGame game(SaveWith(10));
    game.RunFrames(1);
    OpenSelection(game);
    GestionNiveau& niv = Selection(game);
    Menu& m = TheMenu(game);
    EXPECT_EQ(niv.nomEtage, "B");

    m.GoDown();
    game.RunFrames(1);
    EXPECT_EQ(niv.nomEtage, "A");
    // A floor below the furthest one shows all its tiles, here the full ten.
    EXPECT_EQ(Tiles(game).size(), 10u);
    EXPECT_EQ(TileNames(game).back(), "A10");

    // The baseline is taken right before the refused move, so the extra sound can only come from
    // it.
    size_t before = OneShots(game);
    m.GoDown();
    game.RunFrames(1);
    EXPECT_EQ(niv.nomEtage, "A");
    EXPECT_GT(OneShots(game), before);

    m.GoUp();
    game.RunFrames(1);
    EXPECT_EQ(niv.nomEtage, "B");
    EXPECT_EQ(TileNames(game), (std::vector<std::string>{"B1"}));
    EXPECT_TRUE(Tiles(game)[0]->isDernierLevel);

    // Counted anew, since the earlier refusal's sound may have ended or may still be playing. B is
    // the furthest floor, so going up must change neither the floor nor the strip.
    before = OneShots(game);
    m.GoUp();
    game.RunFrames(1);
    EXPECT_EQ(niv.nomEtage, "B");
    EXPECT_EQ(TileNames(game), (std::vector<std::string>{"B1"}));
    EXPECT_GT(OneShots(game), before);
}

TEST(Selection, IndicatorsFollowTheShownFloor) {
    HeadlessGame game(SaveWith(10));
    game.RunFrames(1);
    OpenSelection(game);
    GestionNiveau& niv = Selection(game);
    // Index 0 stands for floor A and index 1 for floor B.
    auto colorOf = [&](int k) { return niv.indicateur[k]->GetComponent<sk::Image>()->color; };
    auto shine = [&](int k) { return niv.indicateur[k]->transform.Find("Shine")->gameObject().activeSelf(); };
    EXPECT_EQ(colorOf(1), niv.clrActive);
    EXPECT_TRUE(shine(1));
    // The fading is not symmetric: with B shown, A drops to 0.35 alpha, but with A shown, B keeps
    // full alpha and only loses its shine.
    EXPECT_NEAR(colorOf(0).a, 0.35f, 1e-5f);
    // No frame is run after this call, so the indicators must be updated within the call itself.
    TheMenu(game).GoDown();
    EXPECT_EQ(colorOf(0), niv.clrActive);
    EXPECT_TRUE(shine(0));
    EXPECT_FALSE(shine(1));
    EXPECT_NEAR(colorOf(1).a, 1.0f, 1e-5f);
}

TEST(Selection, ComingSoonFloorShowsItsMarker) {
    // Every playable level won: the coming-soon entry is the furthest one.
    HeadlessGame game(SaveWith(45));
    game.RunFrames(1);
    OpenSelection(game);
    EXPECT_EQ(Selection(game).nomEtage, "G");
    EXPECT_EQ(TileNames(game), (std::vector<std::string>{"G1"}));
    EXPECT_TRUE(TheMenu(game).LvlComingSoon->activeSelf());
    TheMenu(game).LoadMenu();
    EXPECT_FALSE(TheMenu(game).LvlComingSoon->activeSelf());
}

// Icons of a tile: picture names in spawn order, and the quantity texts.
std::vector<std::string> IconPictures(Level& tile) {
    std::vector<std::string> out;
    // Children are read in order, and those being destroyed are not filtered out, so a tile that
    // has just been emptied needs a frame before its icons are read again.
    for (sk::Transform* t : tile.Parent->transform.children())
        if (auto* img = t->gameObject().GetComponent<sk::Image>()) out.push_back(img->sprite.name);
    return out;
}

TEST(Selection, TileIconsFollowTheLevelsFeaturesThenLives) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    GestionNiveau& niv = Selection(game);
    auto level = std::make_shared<ParametreLevels>();
    level->Level = "A1";
    level->CR_PA_Stars = true;
    level->StarsLvl = true;
    level->ChronoLvl = true;
    level->Nb_LifeLvl = 2;
    // The tile is placed by hand, without opening the selection, so that SetLevel can be given
    // invented feature sets.
    sk::GameObject* go = game.World().Instantiate(niv.PrefabLevel, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &m.position->transform);
    ASSERT_NE(go, nullptr);
    Level& tile = *go->GetComponent<Level>();
    tile.SetLevel(&game.State(), level, "A1", &niv);
    // The order belongs to the tile, not to the assignments above: CR_PA_Stars is set first, yet
    // the clock leads. Two lives give one heart with the quantity "2", not two hearts.
    EXPECT_EQ(IconPictures(tile), (std::vector<std::string>{"clock", "star", "flag", "heart"}));
    auto icons = tile.Parent->transform.children();
    EXPECT_EQ(icons.back()->gameObject().GetComponent<ContentTypeStage>()->txtQuantite->text, "2");
    EXPECT_EQ(icons.front()->gameObject().GetComponent<ContentTypeStage>()->txtQuantite->text, "");

    auto fruit = std::make_shared<ParametreLevels>();
    fruit->Level = "A2";
    fruit->piecesLvl = true;
    fruit->Panier = true;
    fruit->Nb_LifeLvl = 3;
    // A tile must be emptied before it is reused, and the frame that follows lets the old icons
    // go; otherwise they would be listed with the new ones.
    tile.VideContent();
    game.RunFrames(1);
    tile.SetLevel(&game.State(), fruit, "A2", &niv);
    EXPECT_EQ(IconPictures(tile), (std::vector<std::string>{"coin", "apple", "heart"}));
}

// The stored star count of a single level, which of the three stars light up, and what the tile
// adds to the floor's sum.
struct TileStarCase {
    int stored;
    bool e1, e2, e3;
    int added;
};

class TileStars : public ::testing::TestWithParam<TileStarCase> {};

TEST_P(TileStars, ShowTheBestStoredStars) {
    const auto& c = GetParam();
    HeadlessGame game(SaveWith(0, {{"A1", c.stored}}));
    game.RunFrames(1);
    OpenSelection(game);
    ASSERT_EQ(Tiles(game).size(), 1u);
    Level& tile = *Tiles(game)[0];
    EXPECT_EQ(tile.Etoile1->gameObject().activeSelf(), c.e1);
    EXPECT_EQ(tile.Etoile2->gameObject().activeSelf(), c.e2);
    EXPECT_EQ(tile.Etoile3->gameObject().activeSelf(), c.e3);
    // With only one tile in the strip, the running sum is exactly that tile's contribution.
    EXPECT_EQ(Selection(game).etoileCumuler, c.added);
}

// A stored 4 is treated as no stars rather than lowered to 3, and it adds 0.
INSTANTIATE_TEST_SUITE_P(Selection, TileStars,
                         ::testing::Values(TileStarCase{0, false, false, false, 0}, TileStarCase{1, true, false, false, 1},
                                           TileStarCase{2, true, true, false, 2}, TileStarCase{3, true, true, true, 3},
                                           TileStarCase{4, false, false, false, 0}));

TEST(Selection, SwipeSnapsToTheNearestTileAndScalesIt) {
    HeadlessGame game(SaveWith(4));
    game.RunFrames(1);
    OpenSelection(game);
    Menu& m = TheMenu(game);
    swipe* s = m.position->GetComponent<swipe>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->enabled());
    ASSERT_TRUE(s->scrollbar);
    // Dragged to 0.3 and released: the anchors are 0, .25, .5, .75, 1, so it glides to 0.25.
    s->pointerHeld = true;
    // The value is set while the pointer counts as held, so snapping starts only after the
    // release. From 0.3, the anchor at 0.25 is 0.05 away and the one at 0.5 is 0.2 away.
    s->scrollbar->SetValue(0.3f);
    game.RunFrames(1);
    s->pointerHeld = false;
    game.RunFor(2.0);
    EXPECT_NEAR(s->scrollbar->value(), 0.25f, 0.01f);
    std::vector<Level*> tiles = Tiles(game);
    EXPECT_NEAR(tiles[1]->transform().localScale.x, 1.0f, 0.02f);
    EXPECT_NEAR(tiles[0]->transform().localScale.x, 0.5f, 0.02f);
    // Scaling a tile leaves its z at 0, whereas the lone tile in the last test keeps 1 on all
    // axes.
    EXPECT_EQ(tiles[0]->transform().localScale.z, 0.0f);
}

TEST(Selection, TileStartsItsLevelSpendingAnAttempt) {
    HeadlessGame game(SaveWith(2, {{"NbEssai", 3}}));
    game.RunFrames(1);
    OpenSelection(game);
    // The save reaches A3, so the second tile is an already passed level and playingMaxLevel must
    // stay false.
    Level& tile = *Tiles(game)[1];
    ASSERT_EQ(tile.NomLevel, "A2");
    tile.LancerLevel();
    EXPECT_EQ(game.State().nb_essai, 2);
    EXPECT_EQ(game.State().Actuel_Level->Level, "A2");
    EXPECT_FALSE(game.State().playingMaxLevel);
    // Starting a level needs both the main scene and the floor's own scene. Loading may take
    // several frames, so it is polled for up to five seconds.
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }, 5.0));
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// With n tiles the anchors lie 1 / (n - 1) apart, which has no value for a single tile. The strip
// must then stay untouched, so the comparisons are exact.
TEST(Selection, SingleTileNeitherSnapsNorScales) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    OpenSelection(game);
    game.RunFor(1.0);
    std::vector<Level*> tiles = Tiles(game);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(TheMenu(game).position->GetComponent<swipe>()->scrollbar->value(), 0.0f);
}

}  // namespace
}  // namespace skarvel::test
