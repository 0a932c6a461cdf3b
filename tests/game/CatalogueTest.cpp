// The level catalogue: its contents, the star keys and the errors of a broken file.

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/data/AssetLibrary.h"
#include "engine/store/SettingsStore.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"

namespace skarvel::test {
namespace {

// Loads the game's own catalogue for each test. The constructor uses EXPECT because the ASSERT
// macros return from the function, which a constructor does not allow; after a failed load the
// tests still run.
class Catalogue : public ::testing::Test {
protected:
    Catalogue() : game(Options()) {
        std::string error;
        EXPECT_TRUE(LoadCatalogue(sk::AssetLibrary::DefaultRoot() + "/catalogue/levels.json", levels, error,
                                  &game.World()))
            << error;
    }
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    // Takes a pointer to a bool member, so one loop can count the levels that have any given flag.
    int Count(bool ParametreLevels::*flag) const {
        int n = 0;
        for (auto& l : levels) n += (*l).*flag ? 1 : 0;
        return n;
    }
    HeadlessGame game;
    std::vector<LevelPtr> levels;
};

TEST_F(Catalogue, HoldsTheSixFloorsThenAComingSoonEntry) {
    // 10 + 5 + 10 + 10 + 5 + 5 = 45 playable levels, plus the closing entry.
    ASSERT_EQ(levels.size(), 46u);
    std::map<char, int> perFloor;
    // Stops one short of the end, because the last entry is the coming-soon one and belongs to no
    // floor counted here.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        EXPECT_FALSE(levels[i]->isComingSoon) << levels[i]->Level;
        ++perFloor[levels[i]->Level[0]];
    }
    EXPECT_EQ(perFloor, (std::map<char, int>{{'A', 10}, {'B', 5}, {'C', 10}, {'D', 10}, {'E', 5}, {'F', 5}}));
    EXPECT_EQ(levels.front()->Level, "A1");
    // Levels are ordered by number and not as text, where "A10" would come right after "A1".
    EXPECT_EQ(levels[9]->Level, "A10");
    EXPECT_EQ(levels.back()->Level, "G1");
    EXPECT_TRUE(levels.back()->isComingSoon);
}

TEST_F(Catalogue, CoversEveryChallengeAndFeature) {
    for (auto flag : {&ParametreLevels::Point_arriver, &ParametreLevels::stars, &ParametreLevels::CR_PA,
                      &ParametreLevels::CR_Stars, &ParametreLevels::PA_Stars, &ParametreLevels::CR_PA_Stars,
                      &ParametreLevels::ChronoLvl, &ParametreLevels::piecesLvl, &ParametreLevels::Animal,
                      &ParametreLevels::Cars, &ParametreLevels::SpawnLife, &ParametreLevels::SpawnTime,
                      &ParametreLevels::Music})
        EXPECT_GT(Count(flag), 0);
    // Each flag collects over all basket levels whether at least one of its kind exists: apples
    // only, bananas only, both, or a basket with no other goal.
    bool appleOnly = false, bananaOnly = false, both = false, pureFruit = false;
    for (auto& l : levels) {
        if (!l->Panier) continue;
        appleOnly |= l->Pomme && !l->Banane;
        bananaOnly |= l->Banane && !l->Pomme;
        both |= l->Pomme && l->Banane;
        // True for a basket level that sets none of the six arrival and star goals.
        pureFruit |= !(l->Point_arriver || l->stars || l->CR_PA || l->CR_Stars || l->PA_Stars || l->CR_PA_Stars);
        EXPECT_GT(l->nombrePanier, 0) << l->Level;
    }
    EXPECT_TRUE(appleOnly && bananaOnly && both && pureFruit);
    for (auto& l : levels) {
        // A level with any star goal must also say how many stars it has, just as a basket level
        // above needs a positive fruit count.
        if (l->stars || l->CR_Stars || l->PA_Stars || l->CR_PA_Stars) {
            EXPECT_GT(l->_NbStars, 0) << l->Level;
        }
    }
}

TEST_F(Catalogue, OffersA4AndFourMoreForOnlineRaces) {
    int races = 0;
    for (auto& l : levels) races += l->Multijoueur ? 1 : 0;
    LevelGame lookup;
    // Find() works on a list filled in by hand, so the lookup needs no running level scene.
    lookup.TousLesLevels = levels;
    ASSERT_TRUE(lookup.Find("A4"));
    EXPECT_TRUE(lookup.Find("A4")->Multijoueur);
    // A4 itself plus four more makes five.
    EXPECT_GE(races, 5);
}

TEST_F(Catalogue, StarsAreReadUnderTheLevelsFullName) {
    LevelGame lookup;
    lookup.TousLesLevels = levels;
    game.Store().SetInt("A10", 3);
    // "A1" gets a different value on purpose: if "A10" were read under a shortened key, it would
    // show 1 instead of 3.
    game.Store().SetInt("A1", 1);
    lookup.Find("A10")->GetEtoile(game.Store());
    // Nothing was stored for "A2", so its count must come out as 0.
    lookup.Find("A2")->GetEtoile(game.Store());
    EXPECT_EQ(lookup.Find("A10")->Etoile, 3);
    EXPECT_EQ(lookup.Find("A2")->Etoile, 0) << "never won: no stars";
}

struct BrokenCase {
    const char* name;
    const char* levels;        // the "levels" list of the file
    const char* mustMention;   // part of the error
};

// The base fixture still loads the real catalogue first; the broken file is read into a separate
// list.
class BrokenCatalogue : public Catalogue, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCatalogue, IsRefusedWithFileLevelAndField) {
    const std::string path = game.folder() + "/broken.json";
    std::ofstream(path) << "{\"levels\": " << GetParam().levels << "}";
    std::vector<LevelPtr> out;
    std::string error;
    EXPECT_FALSE(LoadCatalogue(path, out, error, &game.World()));
    // Nothing is handed over on failure, even where one of the file's levels is valid.
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mustMention), std::string::npos) << error;
}

// Where a list ends with an "A2" marked isComingSoon, that entry meets the rule for the last
// level, so the fault under test is the one reported. "noComingSoonAtTheEnd" leaves the mark out
// to break that very rule. "disponible" is refused like a misspelt field, since it may not be set
// from the file.
const std::vector<BrokenCase> kBrokenCases = {
    {"wrongType", R"([{"Level":"A1","decompte":"long"},{"Level":"A2","isComingSoon":true}])",
     "level 'A1': field 'decompte'"},
    {"unknownField", R"([{"Level":"A1","Speed":3},{"Level":"A2","isComingSoon":true}])", "unknown field 'Speed'"},
    {"derivedFieldFromData", R"([{"Level":"A1","disponible":true},{"Level":"A2","isComingSoon":true}])",
     "unknown field 'disponible'"},
    {"badName", R"([{"Level":"K1"},{"Level":"A2","isComingSoon":true}])", "level 'K1': field 'Level'"},
    {"nameUsedTwice", R"([{"Level":"A1"},{"Level":"A1","isComingSoon":true}])", "used twice"},
    {"noComingSoonAtTheEnd", R"([{"Level":"A1"},{"Level":"A2"}])", "isComingSoon"},
    {"missingName", R"([{"stars":true}])", "field 'Level'"},
    {"unknownClip", R"([{"Level":"A1","Music":true,"MusicLevel":"nope"},{"Level":"A2","isComingSoon":true}])",
     "field 'MusicLevel'"},
};
INSTANTIATE_TEST_SUITE_P(Catalogue, BrokenCatalogue, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
