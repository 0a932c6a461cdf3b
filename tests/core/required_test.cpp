// Fields a component cannot work without: a file that leaves one unset fails to load, naming the
// file, object, component and field; the asset check lists every such field of a scene group and
// a component whose companion type is not on stage.

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/data/AssetCheck.h"
#include "engine/data/AssetLibrary.h"

namespace sktest {
namespace {

// One field of each kind that can be required: an object reference, a template reference, a list
// of references and a plain value.
class Needy : public sk::Component {
public:
    sk::Ref<sk::GameObject> target;
    sk::TemplateRef spawn;
    std::vector<sk::Ref<sk::GameObject>> points;
    sk::Color tint;
};
// Has no behaviour; only its registered name matters, because Needy asks for it through
// NeedsInScene.
class Companion : public sk::Component {};

// Built once on first use and then shared, so the loader and the asset check judge by the same
// rules.
const sk::ComponentRegistry& NeedyRegistry() {
    static sk::ComponentRegistry reg = [] {
        sk::ComponentRegistry r;
        r.Register<Companion>("Companion");
        r.Register<Needy>("Needy")
            .Required("target", &Needy::target)
            .Required("spawn", &Needy::spawn)
            .Required("points", &Needy::points)
            .Required("tint", &Needy::tint)
            .NeedsInScene("Companion");
        return r;
    }();
    return reg;
}

class Required : public TempAssets {
protected:
    void SetUp() override {
        TempAssets::SetUp();
        sk::InstallDataLayer(world, root.string(), NeedyRegistry());
        // The spawn fields below name this template, so it has to exist for them to count as
        // properly set.
        Template("Thing", R"({"name": "Thing"})");
    }
    // Builds object A with a child B, so that the path A/B resolves. The comma is added only when
    // there are fields, which keeps the JSON valid for an empty string.
    static std::string Needy(const std::string& fields) {
        return R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Needy")" +
               std::string(fields.empty() ? "" : ", ") + fields + "}]}";
    }
    // Sets all four required fields, leaving the companion as the only thing that can be missing.
    static constexpr const char* kAll = R"("target": "A/B", "spawn": "Thing", "points": ["A/B"], "tint": "#FF0000")";
};

struct UnsetCase {
    const char* name;
    const char* fields;
    const char* missing;
};

class RequiredUnset : public Required, public ::testing::WithParamInterface<UnsetCase> {};

TEST_P(RequiredUnset, FailsTheWholeLoadNamingFileObjectComponentAndField) {
    // Each case leaves exactly one field unset, so the message can name only that one. A null
    // reference and an empty list count as unset, just like an absent key.
    Scene("S", Needy(GetParam().fields));
    EXPECT_FALSE(world.scenes().LoadScene("S"));
    const std::string& e = world.scenes().lastError();
    EXPECT_NE(e.find("S.json: object 'A': component 'Needy': field '" + std::string(GetParam().missing) +
                     "': required reference is not set"),
              std::string::npos)
        << e;
    EXPECT_EQ(world.Find("A"), nullptr) << "nothing is half-loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Data, RequiredUnset,
    ::testing::Values(
        UnsetCase{"reference", R"("spawn": "Thing", "points": ["A/B"], "tint": "#FF0000")", "target"},
        UnsetCase{"nullReference", R"("target": null, "spawn": "Thing", "points": ["A/B"], "tint": "#FF0000")", "target"},
        UnsetCase{"template", R"("target": "A/B", "points": ["A/B"], "tint": "#FF0000")", "spawn"},
        UnsetCase{"emptyList", R"("target": "A/B", "spawn": "Thing", "points": [], "tint": "#FF0000")", "points"},
        UnsetCase{"plainValue", R"("target": "A/B", "spawn": "Thing", "points": ["A/B"])", "tint"}),
    [](auto& i) { return i.param.name; });

TEST_F(Required, ATemplateInstanceMaySetWhatItsTemplateLeavesOpen) {
    // Everything but target is set; the instance in the scene below supplies it through its own
    // Needy entry.
    Template("Open", Needy(R"("spawn": "Thing", "points": ["."], "tint": "#FF0000")"));
    Scene("S", R"({"name": "Target"}, {"template": "Open", "components": [{"type": "Needy", "target": "Target"}]})");
    EXPECT_TRUE(world.scenes().LoadScene("S")) << world.scenes().lastError();
    // The same template without that entry: the requirement is checked on the finished instance,
    // so here it fails and null comes back.
    auto* left = world.Instantiate(sk::TemplateRef{"Open"}, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(left, nullptr) << "instantiated on its own, the template lacks its target";
}

TEST_F(Required, TheAssetCheckListsEveryUnsetFieldAndAMissingCompanion) {
    Scene("Alone", Needy(kAll));
    Scene("Broken", Needy(R"("spawn": "Thing")"));
    Scene("Stage", R"({"name": "C", "surviveLoads": true, "components": [{"type": "Companion"}]})");
    sk::AssetCheck check(world, *world.Get<sk::AssetLibrary>(), NeedyRegistry());
    std::vector<std::string> problems;
    check.CheckGroup({{}, {"Alone"}}, problems);
    // All fields are set and no Stage is in the group, so the missing Companion is the one
    // problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("needs a 'Companion' on stage"), std::string::npos) << problems[0];
    // Emptied so that the next result is judged on its own.
    problems.clear();
    check.CheckGroup({{"Stage"}, {"Alone"}}, problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    // Stage brings the Companion and Broken sets spawn, which leaves three of the four fields to
    // report.
    check.CheckGroup({{"Stage"}, {"Broken"}}, problems);
    EXPECT_EQ(problems.size(), 3u) << "target, points and tint, each on its own line";
    EXPECT_TRUE(world.AllObjects().empty()) << "the check wakes and keeps nothing";
}

}  // namespace
}  // namespace sktest
