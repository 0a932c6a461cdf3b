// Inventory operations: floors at 0, the key-change lock, and every write reaching the disk.

#include <functional>

#include <gtest/gtest.h>

#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/GestionneurJobs.h"

namespace skarvel::test {
namespace {

// An empty scene name makes the fixture skip loading a first scene, so the world starts with just
// the objects that BuildGestionneur adds.
HeadlessOptions NoScene() {
    HeadlessOptions o;
    o.scene = "";
    return o;
}

class Inventory : public ::testing::Test {
protected:
    // One frame passes before each test body, so the tests act on a state that has already been
    // through its first update.
    Inventory() : game(NoScene()), state(BuildGestionneur(game)) { game.RunFrames(1); }
    // Must stay declared before `state`: members are initialised in declaration order, and `state`
    // is built inside this game's world. A restart destroys that world and leaves the reference
    // dangling.
    HeadlessGame game;
    GestionGame& state;
};

// A key change: +n adds, -n removes; each is followed by `gap` seconds of play.
struct KeyLockCase {
    const char* name;
    int startKeys;
    std::vector<int> changes;
    double gap;
    int expected;
};

class KeyLock : public Inventory, public ::testing::WithParamInterface<KeyLockCase> {};

TEST_P(KeyLock, OnlyTheFirstChangeWithinThreeSecondsCounts) {
    const auto& c = GetParam();
    state.Keys = c.startKeys;
    for (int n : c.changes) {
        // A change of 0 takes the add path. RemoveKeys expects a positive amount, so the sign is
        // flipped here.
        if (n >= 0) state.AddKeys(n);
        else state.RemoveKeys(-n);
        // The gap also runs after the last change, so the final value is read with that much play
        // behind it.
        game.RunFor(c.gap);
    }
    EXPECT_EQ(state.Keys, c.expected);
    EXPECT_EQ(game.Store().GetInt("Keys"), c.expected);
}

// With a gap of 1.0 s, +5 takes the lock and +2 is refused, leaving 5; with 3.1 s the lock has
// expired and 5 + 2 = 7. In the three-change case the calls fall at 0, 1 and 2 s, so 10 loses just
// one key. Removing from 0 keys must not take the lock, which is why the +4 that follows 0.1 s
// later counts.
const std::vector<KeyLockCase> kKeyLockCases = {
    {"addTwiceWithin3s", 0, {5, 2}, 1.0, 5},
    {"addTwiceAfter3s", 0, {5, 2}, 3.1, 7},
    {"addThenRemoveWithin3s", 4, {5, -2}, 2.9, 9},
    {"removeMoreThanOwnedStoresZero", 1, {-3}, 0.1, 0},
    {"removeWithNoKeysStartsNoTimer", 0, {-1, 4}, 0.1, 4},
    {"threeChangesOnlyTheFirstInTheWindow", 10, {-1, -1, -1}, 1.0, 9},
};
INSTANTIATE_TEST_SUITE_P(GameState, KeyLock, ::testing::ValuesIn(kKeyLockCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Inventory, LockIsReleasedByTheFirstTimerEvenAfterLaterChanges) {
    state.AddKeys(1);            // takes the lock, timer A
    game.RunFor(2.0);
    state.AddKeys(1);            // refused, timer B (due at 5 s)
    game.RunFor(1.1);            // timer A frees the lock at 3 s
    // This comes at 3.1 s. If the refused change had extended the lock to 5 s, it would be refused
    // too and Keys would stay at 1.
    state.AddKeys(1);
    EXPECT_EQ(state.Keys, 2);
}

struct FloorCase {
    const char* name;
    std::function<void(GestionGame&, int)> op;
    // A pointer to member lets one test body set and read whichever counter the case is about.
    int GestionGame::*field;
    const char* key;
    int start;
    int change;
    int expected;
};

class InventoryFloor : public Inventory, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(InventoryFloor, NeverBelowZeroAndFlushedAtOnce) {
    const auto& c = GetParam();
    // This plain assignment does not touch the store, so the stored value checked below has to
    // come from the operation itself.
    state.*c.field = c.start;
    c.op(state, c.change);
    EXPECT_EQ(state.*c.field, c.expected);
    EXPECT_EQ(game.Store().GetInt(c.key), c.expected);
    // No frame runs between the operation and this check, so the flush has to happen inside the
    // call.
    EXPECT_EQ(game.Store().pendingChanges(), 0u) << "every write of the game state is flushed";
}

// The change is passed on with its sign: ActualiseTurbo(-3) from 1 would give -2 and is floored to
// 0, while RemovePieces takes a positive amount, so 25 from 10 is floored to 0 and 4 from 10
// leaves 6.
const std::vector<FloorCase> kFloorCases = {
    {"turboMinus3From1", [](GestionGame& g, int n) { g.ActualiseTurbo(n); }, &GestionGame::Turbo, "Turbo", 1, -3, 0},
    {"turboPlus2", [](GestionGame& g, int n) { g.ActualiseTurbo(n); }, &GestionGame::Turbo, "Turbo", 1, 2, 3},
    {"magnetBelowZero", [](GestionGame& g, int n) { g.ActualiseMagnet(n); }, &GestionGame::Magnet, "Magnet", 2, -5, 0},
    {"finderBelowZero", [](GestionGame& g, int n) { g.ActualiseFind(n); }, &GestionGame::Finder, "Finder", 0, -1, 0},
    {"cubeBelowZero", [](GestionGame& g, int n) { g.ActualiseCubeMagic(n); }, &GestionGame::CubeMagic, "CubeMagic", 1, -2, 0},
    {"removePiecesBelowZero", [](GestionGame& g, int n) { g.RemovePieces(n); }, &GestionGame::PieceTotal, "Pieces", 10, 25, 0},
    {"removePieces", [](GestionGame& g, int n) { g.RemovePieces(n); }, &GestionGame::PieceTotal, "Pieces", 10, 4, 6},
    // Adding coins has no lower bound: a negative amount is taken as given.
    {"addNegativePieces", [](GestionGame& g, int n) { g.AddPieces(n); }, &GestionGame::PieceTotal, "Pieces", 3, -5, -2},
};
INSTANTIATE_TEST_SUITE_P(GameState, InventoryFloor, ::testing::ValuesIn(kFloorCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Inventory, SaveWithNothingChangedWritesNoInventoryKeyButSavesJobs) {
    // The job counter is stored under the job's name, "Jumps", as set up in BuildGestionneur.
    state.jobs->Jb_jump = 4;
    state.SauvegardeGame(false, true, false);
    // HasKey tells a key that was not written from one written as 0, which GetInt alone might not
    // show.
    for (const char* key : {"Keys", "Pieces", "Turbo", "Life", "Magnet", "Finder", "CubeMagic", "Level"})
        EXPECT_FALSE(game.Store().HasKey(key)) << key;
    EXPECT_EQ(game.Store().GetInt("Jumps"), 4);
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
}

TEST_F(Inventory, SaveWritesOnlyWhatChangedAndTheLevelWhenAsked) {
    state.Turbo = 3;
    state.indexLevel = 7;
    // With the last argument false, the level must stay out of the save even though it has changed
    // to 7; the second call passes true and writes it.
    state.SauvegardeGame(false, true, false);
    EXPECT_EQ(game.Store().GetInt("Turbo"), 3);
    EXPECT_FALSE(game.Store().HasKey("Magnet"));
    EXPECT_FALSE(game.Store().HasKey("Level"));
    state.SauvegardeGame(false, true, true);
    EXPECT_EQ(game.Store().GetInt("Level"), 7);
}

TEST_F(Inventory, BoosterSaveLeavesKeysAndLevelAlone) {
    // Keys and level are changed first, so their absence from the store shows that this save skips
    // them, not that they had nothing to write.
    state.Keys = 9;
    state.indexLevel = 3;
    state.nb_essai = 2;
    state.SauvegardeBooster();
    EXPECT_FALSE(game.Store().HasKey("Keys"));
    EXPECT_FALSE(game.Store().HasKey("Level"));
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 2);
}

TEST_F(Inventory, InventorySurvivesARestart) {
    state.ActualiseTurbo(4);
    state.AddKeys(6);
    state.Nameplayer("Ada");
    // From here `state` refers to a destroyed object. The new state must be built and read through
    // `again`, and its values can come only from the file.
    game.Restart();
    GestionGame& again = BuildGestionneur(game);
    game.RunFrames(1);
    EXPECT_EQ(again.Turbo, 4);
    EXPECT_EQ(again.Keys, 6);
    EXPECT_EQ(again.NomJoueur, "Ada");
}

}  // namespace
}  // namespace skarvel::test
