/*
 * Gives a test its own folder on disk and a world that loads from it. SetUp empties the folder and
 * installs the data layer with the shared registry, the test body then writes JSON through Scene
 * and Template, and TearDown deletes the folder. Fields is the target those files fill in.
 */
#pragma once
// A temporary asset folder with scenes and templates written by the test, and a registry with
// the test's component types.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Probe.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"

namespace sktest {

enum class Mode { Walk, Run };

// No two members share a type, so one component takes the registry through scalars, handles, lists
// and an enum.
class Fields : public sk::Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec3 offset{0};
    sk::Color color;
    sk::Ref<sk::GameObject> target;
    sk::Ref<Probe> probe;
    sk::TemplateRef spawn;
    std::vector<int> list;
    std::vector<sk::Ref<sk::GameObject>> points;
    Mode mode = Mode::Walk;
};

inline const sk::ComponentRegistry& TestRegistry() {
    // Built on the first call and kept until the program ends, so the reference given to a world
    // stays valid however many tests share it.
    static sk::ComponentRegistry reg = [] {
        sk::ComponentRegistry r;
        r.Register<Probe>("Probe").Field("tagName", &Probe::tagName);
        r.Register<Fields>("Fields")
            .Field("count", &Fields::count)
            .Field("speed", &Fields::speed)
            .Field("label", &Fields::label)
            .Field("offset", &Fields::offset)
            .Field("color", &Fields::color)
            .Field("target", &Fields::target)
            .Field("probe", &Fields::probe)
            .Field("spawn", &Fields::spawn)
            .Field("list", &Fields::list)
            .Field("points", &Fields::points)
            .Enum("mode", &Fields::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
        return r;
    }();
    return reg;
}

class TempAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() /
               ("skarvel-assets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        // Comes last, once the folders exist. A derived fixture with its own SetUp must call this
        // one first.
        sk::InstallDataLayer(world, root.string(), TestRegistry());
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(root / relative) << text;
    }
    // `objects` is the inside of the array, objects separated by commas; an empty string gives a
    // scene with none.
    void Scene(const std::string& name, const std::string& objects) {
        Write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
    }
    void Template(const std::string& name, const std::string& object) { Write("templates/" + name + ".json", object); }

    std::filesystem::path root;
    sk::World world;
};

}  // namespace sktest
