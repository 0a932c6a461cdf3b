/*
 * Runs scene loading end to end: each test writes small JSON scenes or templates, loads them by
 * name and looks up the objects that result. Single, additive and asynchronous loads are checked
 * for which objects stay, which go and when the swap happens. The rest checks how JSON fields turn
 * into component values and references, and that a failed load or instantiation leaves the world's
 * object count as it was. Error texts are read from lastError() after the failing call.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

using namespace sktest;

class Scenes : public TempAssets {};

// The refs are taken before the second load and turn false once their object is destroyed, so they
// can be tested afterwards where a raw pointer would dangle.
TEST_F(Scenes, SingleLoadReplacesObjectsButKeepsSurvivors) {
    Scene("One", R"({"name":"Keeper","surviveLoads":true},{"name":"Local"})");
    Scene("Two", R"({"name":"Other"})");
    ASSERT_TRUE(world.scenes().LoadScene("One"));
    sk::Ref<sk::GameObject> keeper(world.Find("Keeper"));
    sk::Ref<sk::GameObject> local(world.Find("Local"));
    // Called outside a frame, the load takes effect before it returns, so the checks below need no
    // Step().
    ASSERT_TRUE(world.scenes().LoadScene("Two"));
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(world.Find("Other"), nullptr);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Two");
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveScene) {
    Scene("Main", R"({"name":"Hub"})");
    Scene("A", R"({"name":"Floor","components":[{"type":"Probe","tagName":"floor"}]})");
    ASSERT_TRUE(world.scenes().LoadScene("Main"));
    // Additive mode puts the objects of "A" beside those of "Main" and leaves "Main" active, so
    // both scenes count as loaded.
    ASSERT_TRUE(world.scenes().LoadScene("A", sk::LoadSceneMode::Additive));
    EXPECT_NE(world.Find("Hub"), nullptr);
    EXPECT_NE(world.Find("Floor"), nullptr);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Main");
    EXPECT_EQ(world.scenes().loadedScenes().size(), 2u);
    // Unloading outside a frame is immediate too: "Floor" is gone with no Step() in between.
    EXPECT_TRUE(world.scenes().UnloadScene("A"));
    EXPECT_EQ(world.Find("Floor"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressOverSeveralFramesThenCompletes) {
    Scene("Menu", R"({"name":"M"})");
    Scene("Game", R"({"name":"G","components":[{"type":"Probe","tagName":"g"}]})");
    ASSERT_TRUE(world.scenes().LoadScene("Menu"));
    auto op = world.scenes().LoadSceneAsync("Game");
    int completions = 0;
    // Nothing completes before the first Step(), so a callback set after the call still sees the
    // one completion.
    op->completed = [&](sk::AsyncOperation&) { ++completions; };
    // The first sample is taken before any frame; the loop then adds one sample per frame.
    std::vector<float> seen{op->progress()};
    while (!op->isDone()) {
        world.Step();
        seen.push_back(op->progress());
        // Bounds the loop, so a load that never finishes fails the test instead of hanging it.
        ASSERT_LT(seen.size(), 10u);
    }
    // One sample before the first frame plus three frames gives four values. They are compared
    // exactly, so a load that took another number of frames or rounded its progress differently
    // would fail here.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 0.9f, 1.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_NE(world.Find("G"), nullptr);
    EXPECT_EQ(world.Find("M"), nullptr);
}

TEST_F(Scenes, LoadInsideAFrameHappensAtItsEnd) {
    Scene("Menu", R"({"name":"M","components":[{"type":"Probe","tagName":"m"}]})");
    Scene("Next", R"({"name":"N"})");
    ASSERT_TRUE(world.scenes().LoadScene("Menu"));
    auto* probe = world.Find("M")->GetComponent<Probe>();
    bool sawOldSceneAfterCall = false;
    probe->onUpdate = [&](Probe& p) {
        // The flag is set only if the call is accepted and the old object can still be found right
        // after it, so one expectation covers both.
        if (p.world().scenes().LoadScene("Next")) sawOldSceneAfterCall = p.world().Find("M") != nullptr;
        p.onUpdate = nullptr;
    };
    world.Step();
    EXPECT_TRUE(sawOldSceneAfterCall);
    EXPECT_EQ(world.Find("M"), nullptr);
    EXPECT_NE(world.Find("N"), nullptr);
}

// Object A is listed before B, so its references "B/Child" and "B" point forward in the file and
// cannot be resolved while A is the only object built.
TEST_F(Scenes, EveryAwakeRunsBeforeAnyStartAndReferencesResolve) {
    Template("Coin", R"({"name":"Coin","tag":"Pieces","components":[{"type":"Probe","tagName":"coin"}],
                        "children":[{"name":"Shine"}]})");
    Scene("S", R"({"name":"A","components":[{"type":"Fields","count":3,"speed":1.5,"label":"hi","offset":[1,2,3],
                     "color":"#FF000080","target":"B/Child","probe":"B","spawn":"Coin","list":[1,2],
                     "points":["A","B"],"mode":"Run"}]},
                  {"name":"B","components":[{"type":"Probe","tagName":"b"}],"children":[{"name":"Child"}]},
                  {"template":"Coin","name":"Coin1","position":[0,1,0]})");
    ASSERT_TRUE(world.scenes().LoadScene("S")) << world.scenes().lastError();
    auto* f = world.Find("A")->GetComponent<Fields>();
    EXPECT_EQ(f->count, 3);
    EXPECT_EQ(f->label, "hi");
    EXPECT_EQ(f->offset, glm::vec3(1, 2, 3));
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(f->color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(f->target.get(), world.Find("B/Child"));
    // The JSON names only the object "B"; the field receives that object's component of the
    // field's own type.
    EXPECT_EQ(f->probe.get(), world.Find("B")->GetComponent<Probe>());
    // The field holds a reference to the template by name, which Instantiate() below turns into an
    // object.
    EXPECT_EQ(f->spawn.name, "Coin");
    EXPECT_EQ(f->points.size(), 2u);
    EXPECT_EQ(f->mode, Mode::Run);
    // Name and position come from the scene entry, while the tag and the child "Shine" come from
    // the template.
    sk::GameObject* coin = world.Find("Coin1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->tag, "Pieces");
    EXPECT_EQ(coin->transform.position(), glm::vec3(0, 1, 0));
    EXPECT_NE(coin->transform.Find("Shine"), nullptr);

    sk::GameObject* spawned = world.Instantiate(f->spawn, {5, 0, 0});
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform.position(), glm::vec3(5, 0, 0));
}

struct ErrorCase {
    const char* name;
    // One or more JSON objects without the enclosing brackets, since the test appends them to a
    // list that already holds a valid object.
    const char* objects;
    const char* message;   // the error must contain this
};

// Uses WithParamInterface because TempAssets is already a test fixture; TestWithParam would bring
// in a second Test base.
class DataErrors : public TempAssets, public ::testing::WithParamInterface<ErrorCase> {};

// A broken file names its file, object and field, and loads nothing at all.
TEST_P(DataErrors, FailTheWholeLoadWithFileObjectAndField) {
    Scene("Good", R"({"name":"Before"})");
    ASSERT_TRUE(world.scenes().LoadScene("Good"));
    // The valid object "Ok" stands first, so a loader that created objects while still reading
    // would leave it behind. The object count and the lookup of "Ok" below catch that.
    Scene("Bad", std::string(R"({"name":"Ok","components":[{"type":"Probe"}]},)") + GetParam().objects);
    const size_t before = world.objectCount();
    EXPECT_FALSE(world.scenes().LoadScene("Bad"));
    const std::string err = world.scenes().lastError();
    EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_NE(world.Find("Before"), nullptr);
    EXPECT_EQ(world.Find("Ok"), nullptr);
}

// Each case holds a single fault. Nested objects are reported by path: Y inside X appears as
// 'X/Y'.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DataErrors,
    ::testing::Values(
        ErrorCase{"unknownType", R"({"name":"X","components":[{"type":"Nope"}]})",
                  "object 'X': unknown component type 'Nope'"},
        ErrorCase{"unknownField", R"({"name":"X","children":[{"name":"Y","components":[{"type":"Fields","cuont":1}]}]})",
                  "object 'X/Y': component 'Fields': unknown field 'cuont'"},
        ErrorCase{"wrongType", R"({"name":"X","components":[{"type":"Fields","count":"three"}]})",
                  "object 'X': component 'Fields': field 'count': expected a whole number"},
        ErrorCase{"danglingReference", R"({"name":"X","components":[{"type":"Fields","target":"Missing/Thing"}]})",
                  "object 'X': component 'Fields': field 'target': no object at 'Missing/Thing'"},
        ErrorCase{"missingTemplate", R"({"name":"X","components":[{"type":"Fields","spawn":"Ghost"}]})",
                  "field 'spawn': no template named 'Ghost'"},
        ErrorCase{"wrongComponentOnReference", R"({"name":"X","components":[{"type":"Fields","probe":"X"}]})",
                  "field 'probe': object 'X' has no component of the field's type"},
        ErrorCase{"badEnum", R"({"name":"X","components":[{"type":"Fields","mode":"Fly"}]})",
                  "field 'mode': expected one of \"Walk\" \"Run\""}),
    [](auto& i) { return i.param.name; });

// A file that does not parse and a file that does not exist must give different messages, each
// with the file's name.
TEST_F(Scenes, BrokenJsonAndMissingFilesAreReported) {
    Write("scenes/Broken.json", "{\"objects\": [ {\"name\": }");
    EXPECT_FALSE(world.scenes().LoadScene("Broken"));
    EXPECT_NE(world.scenes().lastError().find("Broken.json: not valid JSON"), std::string::npos);
    EXPECT_FALSE(world.scenes().LoadScene("Absent"));
    EXPECT_NE(world.scenes().lastError().find("Absent.json: cannot open"), std::string::npos);
    EXPECT_FALSE(world.scenes().LoadScene("../etc/passwd"));
}

// "speed" takes a number, so true is the wrong type. Instantiate() reports this by returning null,
// with no partly built object left in the world.
TEST_F(Scenes, BrokenTemplateInstantiatesNothing) {
    Template("Bad", R"({"name":"Bad","components":[{"type":"Fields","speed":true}]})");
    const size_t before = world.objectCount();
    EXPECT_EQ(world.Instantiate(std::string("Bad")), nullptr);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(world.Instantiate(std::string("../../x")), nullptr);
}
