// Stone targets: an object with ColliderEnnemy lists itself with the player whose targeting volume
// reaches it, and takes itself off when the volume leaves.

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "hazards/ColliderEnnemy.h"
#include "hazards/HazardsFixture.h"
#include "player/Deplacement.h"

namespace skarvel::test {
namespace {

// Builds the player's side: a "Player" object whose child carries two trigger colliders, of which
// only champ is wired as the targeting volume. Both sit on the same object under the same
// "ChampTire" tag, so the cases that use other show that the collider itself decides, not its
// object or tag.
class TargetingWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        sk::GameObject* hero = World().CreateObject("Hero");
        hero->tag = "Player";
        move = hero->AddComponent<Deplacement>();
        sk::GameObject* field = World().CreateObject("ChampDeTire", &hero->transform);
        field->tag = "ChampTire";
        champ = field->AddComponent<sk::BoxCollider>();
        champ->isTrigger = true;
        other = field->AddComponent<sk::BoxCollider>();
        other->isTrigger = true;
        move->colliderChampDeTire.Reset(champ);
        move->canEntry = true;
        target = Make<ColliderEnnemy>("Car");
    }
    // Counts entries instead of looking for one, so a target listed twice shows up as 2.
    size_t Listed() {
        size_t n = 0;
        for (auto& t : move->listeCible)
            if (t.get() == &target->gameObject()) ++n;
        return n;
    }
    Deplacement* move = nullptr;
    sk::BoxCollider* champ = nullptr;
    sk::BoxCollider* other = nullptr;
    ColliderEnnemy* target = nullptr;
};

struct EntryCase {
    const char* name;
    bool canEntry;
    bool targetingVolume;   // the entering volume is the player's targeting volume
    bool excluded;          // it is the target's own excluded volume
    size_t listed;
};

class TargetEntry : public TargetingWorld, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TargetEntry, OnlyTheTargetingVolumeOfAPlayerThatMayTargetLists) {
    const EntryCase& c = GetParam();
    move->canEntry = c.canEntry;
    sk::Collider& volume = c.targetingVolume ? static_cast<sk::Collider&>(*champ) : *other;
    // The excluded volume is the very collider that would otherwise list the target, so this case
    // shows that the exclusion wins even with canEntry on.
    if (c.excluded) target->player.Reset(&volume);
    // The same volume enters twice without leaving. The list must still hold the target once, so
    // "listedOnce" expects 1, not 2.
    target->OnTriggerEnter(volume);
    target->OnTriggerEnter(volume);
    EXPECT_EQ(Listed(), c.listed);
}

const std::vector<EntryCase> kEntries = {
    {"listedOnce", true, true, false, 1},
    {"mayNotTarget", false, true, false, 0},
    {"otherVolume", true, false, false, 0},
    {"excludedVolume", true, true, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Targeting, TargetEntry, ::testing::ValuesIn(kEntries), [](auto& i) { return i.param.name; });

TEST_F(TargetingWorld, LeavingTakesTheTargetOffEvenWhenThePlayerMayNoLongerTarget) {
    target->OnTriggerEnter(*champ);
    ASSERT_EQ(Listed(), 1u);
    // canEntry is switched off only after the target is listed. It gates entering alone: if
    // leaving depended on it too, the target would stay in the list after the volume had gone.
    move->canEntry = false;
    target->OnTriggerExit(*other);
    EXPECT_EQ(Listed(), 1u) << "another volume leaving changes nothing";
    target->OnTriggerExit(*champ);
    EXPECT_EQ(Listed(), 0u);
}

}  // namespace
}  // namespace skarvel::test
