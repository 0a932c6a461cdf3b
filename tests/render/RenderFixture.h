#pragma once
// A headless world with the render, UI and animation components registered in a registry of its
// own, and a temporary asset folder for the tests' small scenes and graphs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUI.h"

namespace rendertest {

class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        sk::RegisterRenderComponents(registry);
        sk::RegisterUIComponents(registry);
        sk::RegisterAnimComponents(registry);
        root = std::filesystem::temp_directory_path() /
               ("skarvel-render-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "anim");
        std::filesystem::create_directories(root / "pictures");
        sk::InstallDataLayer(world, root.string(), registry);
        pictures = std::make_unique<sk::PictureLibrary>(root.string());
        world.Provide<sk::PictureLibrary>(pictures.get());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // Writes scenes/NAME.json with these objects and loads it; "" or the loader's error.
    std::string LoadScene(const std::string& objects, const std::string& name = "S") {
        Write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
        return world.scenes().LoadScene(name) ? "" : world.scenes().lastError();
    }

    sk::ComponentRegistry registry;
    sk::World world;
    std::filesystem::path root;
    std::unique_ptr<sk::PictureLibrary> pictures;
};

}  // namespace rendertest
