// Every hazard template loads whole, with its rule component in place.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "hazards/Animal.h"
#include "hazards/CarController.h"
#include "hazards/HazardsFixture.h"
#include "hazards/ItemDestructeur.h"
#include "hazards/Pieges.h"
#include "hazards/Pierre.h"
#include "hazards/PoileGeante.h"

namespace skarvel::test {
namespace {

// Loads hazard templates by name from the real assets and checks that each brings the component
// that makes it work. The table pairs a name with a function pointer, either Has for a given
// component type or Any when loading is enough, and one test body runs all rows. Two further tests
// cover how an animal's zones are bound to colliders: a good template gives four separate
// triggers, and a scene with a wrong collider number is refused as a whole.
struct TemplateCase {
    const char* name;
    bool (*carries)(sk::GameObject&);
};

// Looks through the hierarchy, so the rule may sit on a child of the template's root. Each
// instantiation has the signature that the table's function pointer expects.
template <class T>
bool Has(sk::GameObject& o) {
    return o.GetComponentInChildren<T>(true) != nullptr;
}
// For templates with no rule component to look for; they must still load and live through a few
// frames.
bool Any(sk::GameObject&) { return true; }

class HazardTemplate : public HazardsWorld, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(HazardTemplate, LoadsWithItsRule) {
    sk::GameObject* o = World().Instantiate(GetParam().name, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(o, nullptr) << GetParam().name;
    EXPECT_TRUE(GetParam().carries(*o));
    // Nothing is checked afterwards: the frames are there to run the new components' updates,
    // where a badly wired template would break.
    Frames(3);
}

// A new row needs the template's exact name, which also serves as the test's name.
const std::vector<TemplateCase> kTemplates = {
    {"Lion", Has<Animal>}, {"LionFemelle", Has<Animal>}, {"Tigre", Has<Animal>},
    {"PetitJaguar", Has<Animal>}, {"PetitJaguar2", Has<Animal>},
    {"CarRed", Has<CarController>}, {"CarBlue", Has<CarController>}, {"CarYellowTaxi", Has<CarController>},
    {"Truck", Has<CarController>}, {"AmbulanceCar", Has<CarController>},
    {"Stone", Has<Pierre>}, {"GiantPan", Has<PoileGeante>}, {"GiantPanBridge", Has<PoileGeante>},
    {"Piege", Has<Pieges>}, {"TrapSpikes", Any}, {"TrapBoulder", Any},
    {"SwingingLog", Has<ItemDestructeur>}, {"SpinningBlade", Has<ItemDestructeur>},
    {"FlecheCible", Any}, {"AnimalHitEffect", Any}, {"AnimalDeathEffect", Any}, {"CarCrashEffect", Any}, {"StoneExplosion", Any},
};
INSTANTIATE_TEST_SUITE_P(Hazards, HazardTemplate, ::testing::ValuesIn(kTemplates), [](auto& i) { return i.param.name; });

TEST_F(HazardsWorld, AnAnimalsFourZonesAreFourDistinctTriggerVolumes) {
    auto* a = Spawn("Lion")->GetComponent<Animal>();
    std::vector<sk::Collider*> zones = {a->colliderLoin.get(), a->colliderMillieur.get(), a->colliderProche.get(),
                                        a->colliderToucher.get()};
    for (size_t i = 0; i < zones.size(); ++i) {
        ASSERT_NE(zones[i], nullptr);
        EXPECT_TRUE(zones[i]->isTrigger);
        // Compares each pair once, six in all. Two fields bound to one collider would make zones
        // impossible to tell apart, since contacts are judged by which collider they name.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(zones[i], zones[j]);
    }
}

TEST_F(HazardsWorld, AZoneNumberBeyondTheObjectsVolumesFailsTheLoadNamingFileObjectAndField) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() /
                          ("skarvel-hazards-zone-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::create_directories(root / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load. "Beast" has a single collider: the plain name resolves, while "Beast#3" asks for one
    // that does not exist.
    std::ofstream(root / "scenes" / "S.json") << R"({"objects": [{"name": "Beast", "tag": "Animal", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 3},
        {"type": "Animal", "colliderLoin": "Beast", "colliderToucher": "Beast#3"}]}]})";
    // A second world with its own data layer, so the fixture's world and the real assets stay out
    // of this.
    sk::World world;
    sk::InstallDataLayer(world, root.string());
    const bool loaded = world.scenes().LoadScene("S");
    const std::string error = world.scenes().lastError();
    // Runs before the first assertion, so a failing test leaves no folder behind; the result and
    // the error text are already copied.
    fs::remove_all(root);
    ASSERT_FALSE(loaded);
    EXPECT_NE(error.find("S.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Beast"), std::string::npos) << error;
    EXPECT_NE(error.find("colliderToucher"), std::string::npos) << error;
    EXPECT_NE(error.find("no collider number 3"), std::string::npos) << error;
    EXPECT_EQ(world.Find("Beast"), nullptr) << "nothing is half-loaded";
}

}  // namespace
}  // namespace skarvel::test
