// Jobs: deeds added to the stored progress at each save, the claimed flag keyed by total, and
// what claiming pays.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/GestionneurJobs.h"
#include "progression/JobPrefab.h"

namespace skarvel::test {
namespace {

// Tests the job rules on a manager built in code. Deeds gathered in counters are added to the
// stored progress by a save, a load reads progress and claimed flags back into the job list, and
// Claim pays the selected job and stores its flag. All tests work through the shared references to
// the state and its jobs. Those that depend on start-up run a frame before setting counters or
// claiming.
class Jobs : public ::testing::Test {
protected:
    Jobs() : game(Options()), state(BuildGestionneur(game, 5)), jobs(*state.jobs) {}
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    // Returns the job of that name, adding one when the list has none, so a test can use it both
    // to read a job and to make sure it exists.
    ParametreJob& Job(const std::string& name) {
        for (auto& j : jobs.Jobs)
            if (j.Nom == name) return j;
        // Adding can move the list's storage, so a reference returned earlier must not be used
        // after a call that adds a job.
        jobs.Jobs.push_back({name, "", 100, 0, false, false, 1, Recompenses::Turbo});
        return jobs.Jobs.back();
    }
    // The order of these three matters: state is built from game, and jobs is taken from state.
    HeadlessGame game;
    GestionGame& state;
    GestionneurJobs& jobs;
};

TEST_F(Jobs, DeedsAreAddedToTheStoredProgressUpToTheTotal) {
    // Stored before the first frame so that start-up reads it. The save then adds 12 to 95 and the
    // result stops at the total: 107 becomes 100.
    game.Store().SetInt("Jumps", 95);
    game.RunFrames(1);
    jobs.Jb_jump = 12;
    state.SauvegardeGame(false, true, false);
    EXPECT_EQ(game.Store().GetInt("Jumps"), 100);
    EXPECT_EQ(Job("Jumps").compteur, 100);
    // Zero pending changes means the save also flushed the store.
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
}

TEST_F(Jobs, ALevelResultThatSavesTwiceCountsItsDeedsOnce) {
    game.RunFrames(1);
    jobs.Jb_Slide = 4;
    state.SauvegardeGame(false, true, false);
    // The first save moves the 4 slides into the store and clears the counter, so the second adds
    // 0 and the result is 4, not 8.
    state.SauvegardeGame(false, true, true);
    EXPECT_EQ(game.Store().GetInt("Slides"), 4);
    EXPECT_EQ(jobs.Jb_Slide, 0);
}

TEST_F(Jobs, EachCounterFeedsItsOwnJobAndUnknownNamesNeverProgress) {
    Job("Pets");
    Job("ArrowBlue");
    // No counter feeds this name, so its progress must stay at 0.
    Job("Dances");
    game.RunFrames(1);
    jobs.Jb_animal = 2;
    jobs.Jb_ArrowBleu = 3;
    // This counter has a value but no matching job, so saving must not create a key for it.
    jobs.Jb_ArrowRouge = 7;
    jobs.Save();
    EXPECT_EQ(game.Store().GetInt("Pets"), 2);
    EXPECT_EQ(game.Store().GetInt("ArrowBlue"), 3);
    EXPECT_EQ(game.Store().GetInt("Dances"), 0);
    EXPECT_FALSE(game.Store().HasKey("ArrowRed")) << "no job of that name in the list";
}

struct ClaimedCase {
    const char* name;
    int storedProgress;
    const char* claimedKey;   // set to 1 in the store
    int total;                // the job's total in the scene
    bool rewarded;
    int compteur;
};

// Jobs already derives from the gtest base class, so the parameter comes in through
// WithParamInterface.
class ClaimedFlag : public Jobs, public ::testing::WithParamInterface<ClaimedCase> {};

TEST_P(ClaimedFlag, IsKeyedByNameAndTotalAndReadOnlyWithProgress) {
    const auto& c = GetParam();
    game.Store().SetInt("Jumps", c.storedProgress);
    game.Store().SetInt(c.claimedKey, 1);
    // Set before loading, because the key of the claimed flag is built from the total.
    Job("Jumps").total = c.total;
    jobs.LoadSauvegarde();
    EXPECT_EQ(Job("Jumps").rewarded, c.rewarded);
    EXPECT_EQ(Job("Jumps").compteur, c.compteur);
}

// The flag stored is "Jumps100" in all three cases. With a total of 200 the load looks for another
// key and finds no claim, and with progress 0 the flag does not count even though it is set.
const std::vector<ClaimedCase> kClaimedCases = {
    {"claimedAtThisTotal", 100, "Jumps100", 100, true, 100},
    {"totalRaisedMakesItClaimableAgain", 100, "Jumps100", 200, false, 100},
    {"noProgressMeansNotClaimed", 0, "Jumps100", 100, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Jobs, ClaimedFlag, ::testing::ValuesIn(kClaimedCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Jobs, ClaimingPaysOnceAndStoresTheClaimedFlag) {
    game.RunFrames(1);
    ParametreJob& jumps = Job("Jumps");
    jumps.compteur = 100;
    jumps.quantiteRecompense = 5;
    jumps.RecompenseEnum = Recompenses::Turbo;
    // Claim pays the job at this position, so the checks below rely on Jumps being first in the
    // list.
    jobs.jobSelectionner = 0;
    jobs.Claim();
    EXPECT_EQ(state.Turbo, 5);
    EXPECT_TRUE(jumps.rewarded);
    EXPECT_EQ(game.Store().GetInt("Jumps100"), 1);
    EXPECT_EQ(game.Store().GetInt("Jumps"), 100);
    EXPECT_EQ(game.Store().pendingChanges(), 0u) << "the claimed flag reaches the disk with the reward";
}

struct RewardCase {
    const char* name;
    Recompenses kind;
    // A pointer to the member that should change, so one test body can check any of the counters.
    int GestionGame::*field;
    int amount;
    int expected;
};

class ClaimReward : public Jobs, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ClaimReward, PaysTheKindAndAmountShown) {
    state.nb_essai = 1;
    game.Store().SetInt("NbEssai", 1);
    game.RunFrames(1);
    // Set again after start-up, so attempts are counted from 1 whatever the load did: a Life job
    // worth 3 must then give 4.
    state.nb_essai = 1;
    ParametreJob& job = jobs.Jobs[0];
    // Filled up to the total, whatever that is for the first job, so that it can be claimed.
    job.compteur = job.total;
    job.RecompenseEnum = GetParam().kind;
    job.quantiteRecompense = GetParam().amount;
    jobs.jobSelectionner = 0;
    jobs.Claim();
    EXPECT_EQ(state.*GetParam().field, GetParam().expected);
}

const std::vector<RewardCase> kRewardCases = {
    {"turbo", Recompenses::Turbo, &GestionGame::Turbo, 4, 4},
    {"magnet", Recompenses::Magnet, &GestionGame::Magnet, 2, 2},
    {"finder", Recompenses::Finder, &GestionGame::Finder, 3, 3},
    // "Life" jobs give attempts (the amount shown), not life crystals.
    {"lifeGivesAttempts", Recompenses::Life, &GestionGame::nb_essai, 3, 4},
    {"lifeLeavesCrystals", Recompenses::Life, &GestionGame::CristalDeVie, 3, 0},
    {"coins", Recompenses::Coins, &GestionGame::PieceTotal, 250, 250},
    {"cubes", Recompenses::CubeMagic, &GestionGame::CubeMagic, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Jobs, ClaimReward, ::testing::ValuesIn(kRewardCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Jobs, ACompleteRowShowsItsTotalInGreen) {
    game.Store().SetInt("Jumps", 95);
    game.RunFrames(1);
    jobs.Jb_jump = 12;
    state.SauvegardeGame(false, true, false);

    sk::GameObject* rowObject = game.World().CreateObject("Row");
    sk::GameObject* textObject = game.World().CreateObject("TxtQuantite", &rowObject->transform);
    sk::GameObject* gaugeObject = game.World().CreateObject("Jauge", &rowObject->transform);
    auto* text = textObject->AddComponent<sk::Text>();
    auto* gauge = gaugeObject->AddComponent<sk::Image>();
    auto* row = rowObject->AddComponent<JobPrefab>();
    row->txtQuantite = text;
    row->jauge = gauge;
    // Called once the text and gauge are attached, and its text is checked at once, before a frame
    // runs.
    row->Fill(jobs, 0);
    EXPECT_EQ(text->text, "100/100");
    EXPECT_EQ(text->color, sk::Color::Green());
    // Gives the gauge time to finish its animation. The text must be unchanged by it and the fill
    // must end at exactly 1.
    game.RunFor(3.0);
    EXPECT_EQ(text->text, "100/100");
    EXPECT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_TRUE(row->disponible);
    row->Seepanel();
    // Opening the row hands its index to the manager, which is how Claim later knows which job to
    // pay.
    EXPECT_EQ(jobs.jobSelectionner, 0);
}

TEST_F(Jobs, ARowInProgressShowsItsCountInWhite) {
    game.Store().SetInt("Jumps", 40);
    game.RunFrames(1);
    sk::GameObject* rowObject = game.World().CreateObject("Row");
    auto* text = game.World().CreateObject("TxtQuantite", &rowObject->transform)->AddComponent<sk::Text>();
    auto* row = rowObject->AddComponent<JobPrefab>();
    row->txtQuantite = text;
    // No gauge is assigned to this row, so the case also covers a row that has just its text.
    row->Fill(jobs, 0);
    EXPECT_EQ(text->text, "40/100");
    EXPECT_EQ(text->color, sk::Color::White());
    game.RunFor(3.0);
    EXPECT_FALSE(row->disponible);
}

}  // namespace
}  // namespace skarvel::test
