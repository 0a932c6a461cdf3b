// The jobs panel of the real menu: a row per job, the detail popup and claiming from it.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/GestionneurJobs.h"
#include "progression/JobPrefab.h"

namespace skarvel::test {
namespace {

// Takes one finished job through the real menu, from stored progress to a paid reward. The manager
// builds the rows, a row opens the popup and selects its job, and Claim then pays the reward and
// stores the flag. Rows need time to run before their state is read, and the row must be opened
// before the claim.
TEST(JobsPanel, RowsShowEveryJobAndACompleteOneIsClaimedOnce) {
    HeadlessOptions o;
    // One job is far past its total and the other has barely begun, so both row states can be
    // checked in one pass.
    o.savedInts = {{"Jumps", 500}, {"Slides", 7}};
    HeadlessGame game(o);
    game.RunFrames(1);
    auto* jobs = game.World().FindObjectOfType<GestionneurJobs>(true);
    ASSERT_TRUE(jobs && jobs->positionPrefabJobs && jobs->Conteneur);
    ASSERT_FALSE(jobs->Jobs.empty());
    ASSERT_EQ(jobs->Jobs[0].Nom, "Jumps");
    EXPECT_EQ(jobs->Jobs[0].compteur, 500) << "progress above the total is read as stored";

    jobs->SpawnJobs();
    game.RunFrames(1);
    EXPECT_TRUE(jobs->Conteneur->activeSelf());
    const auto& rows = jobs->positionPrefabJobs->transform.children();
    ASSERT_EQ(rows.size(), jobs->Jobs.size());
    game.RunFor(2.0);   // rows read their claimed flag and animate their gauge

    auto* first = rows[0]->gameObject().GetComponent<JobPrefab>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->disponible);
    first->Seepanel();
    ASSERT_TRUE(jobs->panelSee && jobs->btnClaim && jobs->txtSee);
    EXPECT_TRUE(jobs->panelSee->activeSelf());
    EXPECT_TRUE(jobs->btnClaim->interactable);
    EXPECT_EQ(jobs->txtSee->text, "+" + std::to_string(jobs->Jobs[0].quantiteRecompense));

    GestionGame& state = game.State();
    // The gain is measured against this count, so the check does not depend on what the player
    // starts with.
    const int before = state.Turbo;
    jobs->Claim();
    EXPECT_EQ(state.Turbo, before + jobs->Jobs[0].quantiteRecompense);
    EXPECT_FALSE(jobs->panelSee->activeSelf());
    // The claimed flag's key is the job name followed directly by its total.
    EXPECT_EQ(game.Store().GetInt("Jumps" + std::to_string(jobs->Jobs[0].total)), 1);
    game.RunFor(2.0);
    // The row is fetched again from the container instead of through first, so the check holds
    // even if claiming has rebuilt the rows.
    auto* again = jobs->positionPrefabJobs->transform.children()[0]->gameObject().GetComponent<JobPrefab>();
    ASSERT_TRUE(again && again->btn);
    EXPECT_FALSE(again->btn->interactable) << "a claimed job's row can no longer be opened";

    auto* slides = jobs->positionPrefabJobs->transform.children()[1]->gameObject().GetComponent<JobPrefab>();
    ASSERT_TRUE(slides);
    EXPECT_FALSE(slides->disponible);
}

}  // namespace
}  // namespace skarvel::test
