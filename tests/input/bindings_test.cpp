/*
 * Checks the map from named actions to keys and gamepad buttons, in memory, as JSON and through a
 * settings store. Most tests start from Defaults(), change it and compare the lists, or the whole
 * map, with what should be left. Rebinding moves a key between actions and reports who lost it,
 * while a failed load must leave the map equal to what it was before.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputBindings.h"
#include "engine/store/SettingsStore.h"

namespace {

using sk::GamepadButton;
using sk::InputBindings;
using sk::Key;

TEST(InputBindings, DefaultsCoverEveryGameActionOnKeysAndPads) {
    const InputBindings b = InputBindings::Defaults();
    for (const char* action : {"jump", "slide", "turbo", "magnet", "finder", "shield", "throw", "pause", "camera"}) {
        const InputBindings::Action* a = b.Find(action);
        ASSERT_NE(a, nullptr) << action;
        EXPECT_FALSE(a->keys.empty()) << action;
        EXPECT_FALSE(a->buttons.empty()) << action;
    }
    EXPECT_EQ(b.ActionOfKey(Key::Space), "jump");
    EXPECT_EQ(b.ActionOfKey(Key::H), "throw");
    // No key or button triggers two actions out of the box.
    for (const auto& a : b.actions()) {
        // The lookup gives one action per key, so if two actions shared a key, one of them would
        // get the other's name back and fail here.
        for (Key k : a.keys) EXPECT_EQ(b.ActionOfKey(k), a.name) << sk::KeyName(k);
        for (GamepadButton g : a.buttons) EXPECT_EQ(b.ActionOfButton(g), a.name) << sk::GamepadButtonName(g);
    }
}

TEST(InputBindings, RebindingSwapsWithTheActionThatHadTheKey) {
    InputBindings b = InputBindings::Defaults();
    // The return value names the action that lost the key. Turbo gives up LeftShift for Space, and
    // jump, left with nothing, receives LeftShift in exchange.
    EXPECT_EQ(b.RebindKey("turbo", Key::Space), "jump");
    EXPECT_EQ(b.Find("turbo")->keys, std::vector<Key>{Key::Space});
    EXPECT_EQ(b.Find("jump")->keys, std::vector<Key>{Key::LeftShift}) << "jump is never left without a key";
    EXPECT_EQ(b.Find("turbo")->buttons, std::vector<GamepadButton>{GamepadButton::RightShoulder});
    // Works on the map as left above: buttons were untouched by the key swap, so jump's South goes
    // to turbo.
    EXPECT_EQ(b.RebindButton("jump", GamepadButton::RightShoulder), "turbo");
    EXPECT_EQ(b.Find("turbo")->buttons, std::vector<GamepadButton>{GamepadButton::South});
    // An action with a second key keeps that one and takes nothing.
    EXPECT_EQ(b.RebindKey("jump", Key::C), "slide");
    EXPECT_EQ(b.Find("slide")->keys, std::vector<Key>{Key::LeftCtrl});
    EXPECT_EQ(b.RebindKey("dance", Key::K), "");   // a new action
    EXPECT_EQ(b.ActionOfKey(Key::K), "dance");
}

TEST(InputBindings, BindUnbindAndClear) {
    InputBindings b;
    b.Bind("jump", Key::Space);
    // A repeated bind adds nothing, which is why a single Unbind is enough below.
    b.Bind("jump", Key::Space);
    b.Bind("jump", GamepadButton::South);
    EXPECT_EQ(b.Find("jump")->keys.size(), 1u);
    EXPECT_TRUE(b.Unbind("jump", Key::Space));
    EXPECT_FALSE(b.Unbind("jump", Key::Space));
    EXPECT_FALSE(b.Unbind("fly", GamepadButton::South));
    b.ClearAction("jump");
    // Clearing empties the lists but keeps the action itself in the map.
    ASSERT_NE(b.Find("jump"), nullptr);
    EXPECT_TRUE(b.Find("jump")->buttons.empty());
}

TEST(InputBindings, SurviveTheSettingsStoreUnchanged) {
    sk::SettingsStore store;
    store.OpenInMemory();
    InputBindings b = InputBindings::Defaults();
    b.RebindKey("slide", Key::Down);
    // A cleared action has to be stored as empty, or the comparison after loading would fail.
    b.ClearAction("camera");
    b.Save(store, "Bindings");

    // Starts empty, so what it equals afterwards can only have come from the store.
    InputBindings read;
    std::string error;
    ASSERT_TRUE(read.Load(store, "Bindings", error)) << error;
    EXPECT_EQ(read, b);
    EXPECT_EQ(read.actions().front().name, "jump");   // order kept

    InputBindings untouched = InputBindings::Defaults();
    // A missing entry counts as success and changes nothing, so the defaults stay in force.
    ASSERT_TRUE(untouched.Load(store, "Missing", error));
    EXPECT_EQ(untouched, InputBindings::Defaults());
}

TEST(InputBindings, DamagedStoredMapIsReportedAndLeftAsItWas) {
    sk::SettingsStore store;
    store.OpenInMemory();
    store.SetString("Bindings", R"({"jump": {"keys": ["spcae"]}})");
    InputBindings b = InputBindings::Defaults();
    std::string error;
    EXPECT_FALSE(b.Load(store, "Bindings", error));
    EXPECT_NE(error.find("'Bindings'"), std::string::npos) << error;
    EXPECT_EQ(b, InputBindings::Defaults());
    // The stored text also stays as it was; a failed load does not overwrite it.
    EXPECT_EQ(store.GetString("Bindings"), R"({"jump": {"keys": ["spcae"]}})");
}

struct BadMap {
    const char* name;
    const char* json;
    const char* error;
};

class BadBindings : public ::testing::TestWithParam<BadMap> {};

// Loading is all or nothing: in UnknownKeyName the valid jump comes before the bad slide, yet the
// map must still equal the defaults. Items in the messages count from 0.
TEST_P(BadBindings, AreRejectedNamingTheActionAndField) {
    InputBindings b = InputBindings::Defaults();
    std::string error;
    EXPECT_FALSE(b.FromJson(GetParam().json, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(b, InputBindings::Defaults());
}

INSTANTIATE_TEST_SUITE_P(InputBindings, BadBindings, ::testing::Values(
    BadMap{"NotJson", "{jump", "not valid JSON"},
    BadMap{"NotAnObject", "[1, 2]", "expected an object of actions"},
    BadMap{"UnknownKeyName", R"({"jump": {"keys": ["space"]}, "slide": {"keys": ["ctrl"]}})",
           "action 'slide': keys: item 0: unknown key 'ctrl'"},
    BadMap{"UnknownButton", R"({"jump": {"buttons": ["triangle"]}})", "action 'jump': buttons: item 0: unknown button 'triangle'"},
    BadMap{"UnknownField", R"({"jump": {"key": ["space"]}})", "action 'jump': unknown field 'key'"},
    BadMap{"NotAList", R"({"jump": {"keys": "space"}})", "action 'jump': keys: expected a list of key names"},
    BadMap{"NotAName", R"({"jump": {"keys": [32]}})", "action 'jump': keys: item 0: expected a name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
