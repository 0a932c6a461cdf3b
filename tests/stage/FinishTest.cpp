// The result screen on the real "FinishLevel" scene: the advert before the payout, coins x lives
// counted up at 20 a second, the best stars kept, the floor-end rewards paid once, the first-run
// welcome path and the buttons on offer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "items/CoinsManager.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "progression/GestionneurJobs.h"
#include "stage/Finish.h"

namespace skarvel::test {
namespace {

// The save of a player past the welcome: BoxWelcome is already 1, which is what sets it apart from
// FirstRunSave further down. Extra pairs are appended after these three.
HeadlessOptions Player(std::vector<std::pair<std::string, int>> more = {}) {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    for (auto& kv : more) o.savedInts.push_back(kv);
    return o;
}

// A level just ended: the game state holds its outcome, then "FinishLevel" opens.
class Result : public ::testing::Test {
protected:
    // One frame runs before the test body, so the tests change the state of a game that is already
    // running.
    explicit Result(HeadlessOptions o = Player()) : game(std::move(o)) { game.RunFrames(1); }

    // The defaults describe a plain win on A3 with no coins, so a test names only what it cares
    // about. Designated initializers must follow this declaration order: level, won, coins, lives,
    // cleanLife, cleanTime.
    struct Outcome {
        std::string level = "A3";
        bool won = true;
        int coins = 0;
        int lives = 2;
        bool cleanLife = false;
        bool cleanTime = false;
    };
    // The outcome has to be in the state before LoadScene, because the screen works from it as
    // soon as it opens. A failing ASSERT leaves only Open, not the calling test, which then goes
    // on with whatever finish held before.
    void Open(const Outcome& o) {
        GestionGame& s = game.State();
        s.Actuel_Level = s.TousLesLevels->Find(o.level);
        ASSERT_TRUE(s.Actuel_Level) << o.level;
        s.PlayerWinner = o.won;
        s.Piece_RecolterEnjeu = o.coins;
        s.viePlayerAfterStage = o.lives;
        s.CleanLife = o.cleanLife;
        s.CleanTime = o.cleanTime;
        ASSERT_TRUE(game.LoadScene("FinishLevel")) << game.World().scenes().lastError();
        finish = game.World().FindObjectOfType<Finish>(true);
        ASSERT_NE(finish, nullptr);
        // This frame lets the screen do its opening work; tests that check right after Open,
        // without running more frames, rely on it.
        game.RunFrames(1);
    }
    // Finds an object by its full path from the root and gives null when there is none. The loop
    // has no early exit, so if two objects share a path the last one listed wins.
    sk::GameObject* Obj(const std::string& path) {
        sk::GameObject* o = nullptr;
        for (sk::GameObject* g : game.World().AllObjects())
            if (PathOf(g) == path) o = g;
        return o;
    }
    static std::string PathOf(sk::GameObject* g) {
        std::string p = g->name;
        // Walks up the parents and puts each name in front: BtnNext becomes PanelBtn/BtnNext, then
        // Panel/PanelBtn/BtnNext, then CanvasFinish/Panel/PanelBtn/BtnNext.
        for (sk::Transform* t = g->transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
        return p;
    }
    // A missing object fails the test instead of counting as hidden, so EXPECT_FALSE(Shown(...))
    // can't pass on a misspelt path. An object under an inactive parent counts as not shown.
    bool Shown(const std::string& path) {
        sk::GameObject* o = Obj(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) {
        sk::GameObject* o = Obj(path);
        auto* t = o ? o->GetComponent<sk::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->text : "";
    }
    // Unlike Shown and Text, this gives null without failing the test, so callers must check the
    // result before using it.
    sk::Button* Btn(const std::string& name) {
        sk::GameObject* o = Obj("CanvasFinish/Panel/PanelBtn/" + name);
        return o ? o->GetComponent<sk::Button>() : nullptr;
    }
    int Stars() {
        int n = 0;
        // Each star adds 1 when shown and 0 when hidden; a star object missing from the scene also
        // fails the test through Shown.
        for (const char* s : {"Etoile1", "Etoile2", "Etoile3"}) n += Shown(std::string("CanvasFinish/Panel/Stars/") + s);
        return n;
    }
    bool Buttons() { return Shown("CanvasFinish/Panel/PanelBtn"); }
    bool RewardPanel() { return Shown("CanvasFinish/PanelKeysWin"); }

    HeadlessGame game;
    // Belongs to the loaded scene and is looked up again by each Open; don't use it once another
    // scene has replaced that one.
    Finish* finish = nullptr;
};

// paid is coins times lives, with lives counted as at least 1: 12 x 3 = 36, but 12 coins with 0
// lives still pay 12.
struct PayCase {
    const char* name;
    int coins;
    int lives;
    int paid;
    const char* sum;   // the payout as the screen writes it
};

class Payout : public Result, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Payout, CoinsTimesLivesCountUpAtTwentyASecondThenTheTotal) {
    game.State().PieceTotal = 100;
    Open({.coins = GetParam().coins, .lives = GetParam().lives});
    // The whole payout is already in the state and the store after the first frame, while the
    // screen has barely begun to count. What follows only animates a sum already paid: 100 + 36 =
    // 136 in the first case.
    EXPECT_EQ(finish->multiplierPieceVie(), GetParam().paid);
    EXPECT_EQ(game.State().PieceTotal, 100 + GetParam().paid);
    EXPECT_EQ(game.Store().GetInt("Pieces"), 100 + GetParam().paid) << "the payout is saved at once";
    EXPECT_FALSE(Buttons());

    game.RunFor(0.3);   // 18 frames at 20 coins a second: 6 coins counted
    EXPECT_EQ(Text("CanvasFinish/Panel/PiecesElements/TxtPiece"), "+6");
    // Twelve coins at 20 a second take 0.6 s, so about 0.3 s of counting is left here; the 2 s
    // limit only stops a count that never ends.
    ASSERT_TRUE(game.RunUntil([&] { return !finish->countingUp(); }, 2.0));
    EXPECT_EQ(Text("CanvasFinish/Panel/PiecesElements/TxtPiece"), "+" + std::to_string(GetParam().coins));
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PiecesElements/NBlife"));
    // The steps after the count come in order: the lives multiplier appears within 0.85 s, while
    // the buttons must still be hidden.
    game.RunFor(0.85);
    EXPECT_TRUE(Shown("CanvasFinish/Panel/PiecesElements/NBlife"));
    // The multiplier on screen follows the same floor as the payout: "x3" for three lives, "x1"
    // for none.
    EXPECT_EQ(Text("CanvasFinish/Panel/PiecesElements/NBlife/TxtVie"), "x" + std::to_string(std::max(1, GetParam().lives)));
    EXPECT_FALSE(Buttons());
    // By 1.55 s after the count ends, the new total and the buttons are both up.
    game.RunFor(0.7);
    EXPECT_TRUE(Buttons());
    EXPECT_TRUE(Shown("CanvasFinish/Panel/PiecesElements/Total/ImgPiece"));
    EXPECT_EQ(Text("CanvasFinish/Panel/PiecesElements/Total/TxtPieceCumuler"), std::to_string(100 + GetParam().paid));
    // Checked again at the end, since showing the total must not add the payout a second time: 136
    // must not become 172.
    EXPECT_EQ(game.State().PieceTotal, 100 + GetParam().paid) << "paid once";
    EXPECT_EQ(Text("CanvasFinish/Panel/TxtSomme"), GetParam().sum);
}

const std::vector<PayCase> kPays = {
    {"twelveCoinsThreeLives", 12, 3, 36, "12 coins \u00d7 3 hearts = 36 coins"},
    {"noLifeLeftPaysAsOne", 12, 0, 12, "12 coins \u00d7 1 heart = 12 coins"},
};
// The case name becomes the end of the test's name, so it must be unique in its list and hold only
// letters, digits or underscores. The other lists below follow the same rule.
INSTANTIATE_TEST_SUITE_P(Result, Payout, ::testing::ValuesIn(kPays), [](auto& i) { return std::string(i.param.name); });

TEST_F(Result, WithTheTotalACoinBurstFliesToTheCoinPicture) {
    Open({.coins = 2, .lives = 1});
    auto* burst = game.World().FindObjectOfType<CoinsManager>(true);
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->Lancer);
    // The burst waits for the count-up and the total, hence the wait here. Both waits are ASSERTs
    // so that the target is not compared for a burst that never ran.
    ASSERT_TRUE(game.RunUntil([&] { return burst->Lancer; }, 3.0));
    ASSERT_TRUE(game.RunUntil([&] { return burst->Coins >= 7; }, 3.0));
    const glm::vec3 picture = Obj("CanvasFinish/Panel/PiecesElements/Total/ImgPiece")->transform.position();
    EXPECT_NEAR(burst->targetPosition.x, picture.x, 1.0f);
    EXPECT_NEAR(burst->targetPosition.y, picture.y, 1.0f);
}

TEST_F(Result, NoCoinShowsTheButtonsAtOnceAndHidesTheCountUp) {
    game.State().PieceTotal = 40;
    // Three lives change nothing here, as 0 x 3 is 0. With nothing to count, the buttons are up
    // after the single frame run by Open, which other tests use by leaving coins at 0.
    Open({.coins = 0, .lives = 3});
    EXPECT_TRUE(Buttons());
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PiecesElements"));
    EXPECT_EQ(game.State().PieceTotal, 40);
}

TEST_F(Result, TheAdvertComesBeforeThePayoutAndAnAnswerGivenTwicePaysOnce) {
    // Set before Open, because the advert is asked for while the screen opens.
    game.Ads().interstitialAvailable = true;
    Open({.coins = 5, .lives = 2});
    EXPECT_EQ(game.Ads().interstitialsShown, 1);
    EXPECT_FALSE(finish->paid());
    EXPECT_EQ(game.State().PieceTotal, 0);
    game.Ads().CloseInterstitial();
    EXPECT_TRUE(finish->paid());
    // A second answer after the close has already paid 5 x 2 = 10; paying again would give 20.
    finish->Complete(true);
    EXPECT_EQ(game.State().PieceTotal, 10);
}

TEST_F(Result, AVideoWatchedOrSkippedLeadsToThePayoutWhenNoInterstitialIsReady) {
    game.Ads().rewardedAvailable = true;
    Open({.coins = 5, .lives = 1});
    EXPECT_EQ(game.Ads().videosShown, 1);
    EXPECT_FALSE(finish->paid());
    // An answer of false still releases the payout of 5 x 1; the video delays the coins but is not
    // a condition for them.
    game.Ads().FinishVideo(false);
    EXPECT_EQ(game.State().PieceTotal, 5);
}

// shown is one star for winning plus one for each clean flag; kept is the larger of shown and
// stored.
struct StarCase {
    const char* name;
    bool cleanLife, cleanTime;
    int stored;       // best count before this win
    int shown, kept;
};

class StarResult : public Result, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarResult, StarsShowTheRunAndTheBestCountIsKept) {
    const StarCase& c = GetParam();
    // For a stored count of 0 nothing is written, so the level starts without an entry, as on a
    // first win. The level's name is itself the store key.
    if (c.stored) game.Store().SetInt("A3", c.stored);
    Open({.level = "A3", .won = true, .coins = 0, .cleanLife = c.cleanLife, .cleanTime = c.cleanTime});
    EXPECT_EQ(Stars(), c.shown);
    EXPECT_EQ(game.Store().GetInt("A3"), c.kept);
    EXPECT_EQ(Text("CanvasFinish/Panel/Title"), "A3 finished !");
    EXPECT_TRUE(Shown("CanvasFinish/Panel/PanelBtn/BtnNext"));
}

// Third row: 1 + 1 + 0 shows two stars, but the stored 3 stays. Fourth row: 1 + 0 + 1 is also two,
// which replaces the stored 1.
const std::vector<StarCase> kStars = {
    {"cleanRunGivesThree", true, true, 0, 3, 3},
    {"lifeLostAndWarningGiveOne", false, false, 0, 1, 1},
    {"twoStarsKeepAStoredThree", true, false, 3, 2, 3},
    {"twoStarsBeatAStoredOne", false, true, 1, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(Result, StarResult, ::testing::ValuesIn(kStars), [](auto& i) { return std::string(i.param.name); });

TEST_F(Result, ALostLevelShowsGameOverNoStarAndNoNext) {
    // A stored count that is not zero shows that a loss neither clears nor lowers the best result.
    game.Store().SetInt("A3", 2);
    Open({.level = "A3", .won = false, .coins = 0});
    EXPECT_EQ(Text("CanvasFinish/Panel/Title"), "Game Over");
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(game.Store().GetInt("A3"), 2);
    EXPECT_TRUE(Buttons());
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PanelBtn/BtnNext"));
}

TEST_F(Result, WithNoAttemptLeftReplayIsShownButNotInteractive) {
    game.State().nb_essai = 0;
    Open({.won = false});
    ASSERT_NE(Btn("BtnReplay"), nullptr);
    EXPECT_TRUE(Shown("CanvasFinish/Panel/PanelBtn/BtnReplay"));
    // Being visible is not enough to tell, so both the flag and a real press are checked: Press
    // must report that nothing happened.
    EXPECT_FALSE(Btn("BtnReplay")->interactable);
    EXPECT_FALSE(Btn("BtnReplay")->Press());
}

TEST_F(Result, C10PaysItsRewardOnceAndTheSecondWinShowsNoPanel) {
    GestionGame& s = game.State();
    // Three different starting amounts show that the reward is added, not set: 1 + 2 = 3, 0 + 5 =
    // 5 and 2 + 5 = 7.
    s.CristalDeVie = 1;
    s.Magnet = 0;
    s.Finder = 2;
    Open({.level = "C10", .won = true});
    EXPECT_TRUE(RewardPanel());
    EXPECT_EQ(s.CristalDeVie, 3);
    EXPECT_EQ(s.Magnet, 5);
    EXPECT_EQ(s.Finder, 7);
    EXPECT_EQ(game.Store().GetInt("BoxC10"), 1);
    EXPECT_EQ(game.Store().GetInt("Magnet"), 5) << "saved with the boosters";
    EXPECT_EQ(Text("CanvasFinish/PanelKeysWin/txt3"), "+5");
    EXPECT_TRUE(Shown("CanvasFinish/PanelKeysWin/image3"));
    game.RunFor(3.5);
    game.RunFor(1.0);
    EXPECT_FALSE(RewardPanel()) << "the panel leaves after 3 s";

    // Same game and store, with BoxC10 now at 1: the win pays nothing more, so the amounts stay at
    // 3, 5 and 7.
    Open({.level = "C10", .won = true});
    EXPECT_FALSE(RewardPanel());
    EXPECT_EQ(s.CristalDeVie, 3);
    EXPECT_EQ(s.Magnet, 5);
    EXPECT_EQ(s.Finder, 7);
}

TEST_F(Result, ALostFloorEndLevelPaysNothing) {
    Open({.level = "A10", .won = false});
    EXPECT_FALSE(RewardPanel());
    // The mark must stay unset on a loss, since C10 above shows that a level already marked pays
    // nothing.
    EXPECT_EQ(game.Store().GetInt("BoxA10"), 0);
    EXPECT_EQ(game.State().Magnet, 0);
}

struct CapCase {
    const char* name;
    const char* level;
    int turbo;   // turbo added
    int coins;   // coins added
    int slots;   // reward slots shown
};

class RewardAtCap : public Result, public ::testing::WithParamInterface<CapCase> {};

TEST_P(RewardAtCap, AttemptsAtTheCapAreNotAddedButTheOtherItemsAre) {
    GestionGame& s = game.State();
    s.nb_essai = s.maxNb_essai;
    // Guards the setup: with a cap of 0 the check on attempts would prove little.
    ASSERT_GT(s.maxNb_essai, 0);
    s.PieceTotal = 10;
    s.Turbo = 1;
    Open({.level = GetParam().level, .won = true});
    EXPECT_EQ(s.nb_essai, s.maxNb_essai);
    EXPECT_EQ(s.Turbo, 1 + GetParam().turbo);
    EXPECT_EQ(s.PieceTotal, 10 + GetParam().coins);
    // The 10 was put in the state only, so finding it in the store for B5, which adds no coins,
    // shows that the total is saved on this path too. F5 gives 10 + 500 = 510.
    EXPECT_EQ(game.Store().GetInt("Pieces"), 10 + GetParam().coins);
    EXPECT_TRUE(RewardPanel());
    // The third picture must be visible for F5, with three slots, and hidden for B5, with two.
    EXPECT_EQ(Shown("CanvasFinish/PanelKeysWin/image3"), GetParam().slots == 3);
}

const std::vector<CapCase> kCaps = {
    {"B5", "B5", 5, 0, 2},
    {"F5", "F5", 25, 500, 3},
};
INSTANTIATE_TEST_SUITE_P(Result, RewardAtCap, ::testing::ValuesIn(kCaps), [](auto& i) { return std::string(i.param.name); });

TEST_F(Result, BelowTheCapB5GivesTwoAttempts) {
    GestionGame& s = game.State();
    // The counterpart of the B5 row above: starting from 0 instead of the cap, the two attempts
    // are really added.
    s.nb_essai = 0;
    Open({.level = "B5", .won = true});
    EXPECT_EQ(s.nb_essai, 2);
}

TEST_F(Result, AWonRaceShowsThePlaceAndPaysTheKeysWithNoNextOrReplay) {
    GestionGame& s = game.State();
    s.Multijoueur = true;
    s.positionFinishMulti = 1;
    s.KeysWin = 3;
    // Read before Open, because the keys are paid while the screen opens.
    const int keys = s.Keys;
    Open({.level = "A3", .won = true, .coins = 0});
    EXPECT_EQ(Text("CanvasFinish/Panel/Title"), "You finish in 1 first place ! You win 3 Keys.");
    EXPECT_EQ(s.Keys, keys + 3);
    // A race shows its keys on the same panel that floor-end rewards use.
    EXPECT_EQ(Text("CanvasFinish/PanelKeysWin/txtKeysWin"), "3");
    EXPECT_TRUE(Shown("CanvasFinish/Panel/Counters/PanelKeys"));
    EXPECT_FALSE(Shown("CanvasFinish/Panel/Counters/PanelCube"));
    EXPECT_TRUE(Buttons());
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PanelBtn/BtnNext"));
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PanelBtn/BtnReplay"));
    EXPECT_EQ(game.Store().GetInt("A3"), 0) << "a race keeps no stars";
    s.Multijoueur = false;
}

class FirstRun : public Result {
protected:
    FirstRun() : Result(FirstRunSave()) {}
    // Player's save without BoxWelcome, so the welcome is still to come. It is static because the
    // constructor calls it before the Result base exists.
    static HeadlessOptions FirstRunSave() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"NbEssai", 3}};
        return o;
    }
};

TEST_F(FirstRun, WinningA1LeavesNextAsTheOnlyWayOn) {
    Open({.level = "A1", .won = true});
    game.RunFor(2.0);
    EXPECT_TRUE(Buttons());
    EXPECT_TRUE(Shown("CanvasFinish/Panel/PanelBtn/BtnNext"));
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PanelBtn/BtnReplay"));
    EXPECT_FALSE(Shown("CanvasFinish/Panel/PanelBtn/BtnMenu"));
}

TEST_F(FirstRun, LosingA2LeadsToTheMenuAfterFiveSecondsWithTheWelcomeBox) {
    GestionGame& s = game.State();
    const int keys = s.Keys;
    // Four coins count up in 0.2 s and, with no life left, pay as 4 x 1. The total is therefore up
    // well before the 2.5 s check.
    Open({.level = "A2", .won = false, .coins = 4, .lives = 0});
    EXPECT_TRUE(s.premierAffiche);
    EXPECT_FALSE(Buttons()) << "hidden while the coins count up";
    game.RunFor(2.5);
    EXPECT_TRUE(Buttons()) << "the new total brings the buttons back";
    EXPECT_EQ(game.ActiveScene(), "FinishLevel");
    // 2.5 s have passed since the screen opened, so the change to the menu must come within 5.5 s
    // in all.
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "Menu"; }, 3.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.Store().GetInt("BoxWelcome") == 1; }, 10.0));
    game.RunFrames(2);
    EXPECT_EQ(s.Keys, keys + 5);
    EXPECT_FALSE(s.premierAffiche);
}

TEST_F(Result, A2AfterTheWelcomeBoxIsAnOrdinaryResult) {
    Open({.level = "A2", .won = false});
    EXPECT_FALSE(game.State().premierAffiche);
    EXPECT_TRUE(Buttons());
    // Longer than the five seconds after which a first run leaves for the menu, so staying here
    // shows that no such change is pending.
    game.RunFor(6.0);
    EXPECT_EQ(game.ActiveScene(), "FinishLevel");
}

TEST_F(Result, EndingALevelResetsTheJobsPerLevelCounters) {
    GestionGame& s = game.State();
    GestionneurJobs* jobs = s.jobs ? s.jobs.get() : game.World().FindObjectOfType<GestionneurJobs>(true);
    ASSERT_NE(jobs, nullptr);
    // Values other than zero make the reset visible, and the lost level below shows that it
    // doesn't depend on winning.
    jobs->Jb_jump = 7;
    jobs->Jb_Slide = 2;
    Open({.won = false});
    EXPECT_EQ(jobs->Jb_jump, 0);
    EXPECT_EQ(jobs->Jb_Slide, 0);
}

// What the screen says besides the numbers: the time taken or why the level was lost, and what
// each star asks with a mark for those earned.
struct StoryCase {
    const char* name;
    bool won;
    bool cleanLife, cleanTime;
    float seconds;
    const char* reason;
    const char* timeLine;
    const char* stars;
};
class ResultStory : public Result, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(ResultStory, TellsTheTimeOrTheReasonAndWhatEachStarAsks) {
    const StoryCase& c = GetParam();
    // Outcome has no fields for the time and the reason, so they go straight into the state, again
    // before Open.
    game.State().TempsNiveau = c.seconds;
    game.State().RaisonFin = c.reason;
    Open({.won = c.won, .cleanLife = c.cleanLife, .cleanTime = c.cleanTime});
    EXPECT_EQ(Text("CanvasFinish/Panel/TxtTemps"), c.timeLine);
    EXPECT_EQ(Text("CanvasFinish/Panel/TxtEtoiles"), c.stars);
    // This line sits outside PiecesElements, so it can still speak when no coins hide that group.
    EXPECT_EQ(Text("CanvasFinish/Panel/TxtSomme"), "No coins picked up");
    EXPECT_TRUE(game.State().RaisonFin.empty()) << "read once";
}

// Seconds are cut, not rounded, and shown as m:ss: 42.6 gives 0:42 and 75 gives 1:15. A loss
// crosses out all three stars whatever the flags say, as timeRanOut shows with both flags true.
const std::vector<StoryCase> kStories = {
    {"threeStars", true, true, true, 42.6f, "", "Finished in 0:42",
     "\u2713 Finished   \u2713 No life lost   \u2713 Over 30 s left"},
    {"oneStar", true, false, false, 75.0f, "", "Finished in 1:15",
     "\u2713 Finished   \u2717 No life lost   \u2717 Over 30 s left"},
    {"timeRanOut", false, true, true, 90.0f, "Time ran out", "Time ran out after 1:30",
     "\u2717 Finished   \u2717 No life lost   \u2717 Over 30 s left"},
    {"outOfLives", false, false, true, 12.0f, "Out of lives", "Out of lives after 0:12",
     "\u2717 Finished   \u2717 No life lost   \u2717 Over 30 s left"},
};
INSTANTIATE_TEST_SUITE_P(Result, ResultStory, ::testing::ValuesIn(kStories),
                         [](auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
