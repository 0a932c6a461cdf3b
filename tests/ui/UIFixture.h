#pragma once
// A headless world with the UI systems and helpers that build small canvases in code, plus a
// temporary asset folder for scenes that declare UI in JSON.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace uitest {

class UIWorld : public ::testing::Test {
protected:
    void SetUp() override {
        sk::InstallUI(world);
        ui().SetScreenSize({1280.0f, 720.0f});
    }

    sk::UISystem& ui() { return sk::UISystem::Of(world); }
    sk::TweenSystem& tweens() { return sk::TweenSystem::Of(world); }

    sk::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        sk::GameObject* o = world.CreateObject(name);
        o->AddComponent<sk::RectTransform>();
        auto* c = o->AddComponent<sk::Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A child rect at a fixed size, anchored at the centre of its parent unless told.
    sk::RectTransform* MakeRect(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                glm::vec2 anchor = glm::vec2(0.5f)) {
        sk::GameObject* o = world.CreateObject(name, &parent.transform);
        auto* rt = o->AddComponent<sk::RectTransform>();
        rt->SetFixed(anchor, size);
        rt->anchoredPosition = pos;
        return rt;
    }
    sk::Image* MakeImage(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        return MakeRect(parent, name, pos, size)->gameObject().AddComponent<sk::Image>();
    }
    sk::Button* MakeButton(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        sk::Image* img = MakeImage(parent, name, pos, size);
        return img->gameObject().AddComponent<sk::Button>();
    }
    // The screen point at the centre of a canvas-space position (canvas origin at screen centre).
    glm::vec2 At(glm::vec2 canvasPos) const { return glm::vec2(640.0f, 360.0f) + canvasPos; }

    sk::World world;
};

// Scenes written into a temporary asset folder, loaded with the global registry (the UI types and
// whatever the test adds).
class UIScenes : public UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        sk::RegisterUIComponents(sk::ComponentRegistry::Global());
        root = std::filesystem::temp_directory_path() /
               ("skarvel-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string safe = root.filename().string();
        for (char& ch : safe)
            if (ch == '/') ch = '_';
        root = root.parent_path() / safe;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        sk::InstallDataLayer(world, root.string(), sk::ComponentRegistry::Global());
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Scene(const std::string& name, const std::string& objects) {
        std::ofstream(root / "scenes" / (name + ".json")) << "{\"objects\": [" + objects + "]}";
    }
    // Loads a scene and returns the error ("" on success).
    std::string Load(const std::string& name) {
        if (world.scenes().LoadScene(name)) return "";
        return world.scenes().lastError().empty() ? "failed" : world.scenes().lastError();
    }

    std::filesystem::path root;
};

}  // namespace uitest
