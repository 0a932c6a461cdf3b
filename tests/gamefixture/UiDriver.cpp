/*
 * Drives widgets by path, letting the UI's own hit test decide what lies at a widget's centre.
 * HitAt and Reachable only ask, while Click plays a move, a press and a release through the input
 * script and counts the widget's own event. Click and Tap run game frames, so the screen may have
 * changed or closed when they return.
 */
#include "gamefixture/UiDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace skarvel::test {

std::string PathOf(const sk::GameObject* o) {
    std::string path;
    // Climbs to the root and puts each name in front: "BtnNext", then "Panel/BtnNext", then
    // "Tuto/Panel/BtnNext". A null object gives "".
    for (const sk::Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject().name : t->gameObject().name + "/" + path;
    return path;
}

namespace {
// The centre of an object as last laid out, in UI space; false when it is not on screen.
bool CentreOf(sk::World& world, sk::GameObject* o, glm::vec2& at) {
    // Laid out afresh, so that changes made since the last frame count. When this returns false,
    // `at` is left unset and must not be read.
    sk::UISystem::Of(world).Layout();
    auto* rt = o ? o->GetComponent<sk::RectTransform>() : nullptr;
    if (!rt || !rt->laidOut()) return false;
    at = rt->screenRect().center();
    return true;
}
}  // namespace

std::string UiDriver::HitAt(const std::string& path) {
    sk::World& world = game_.World();
    glm::vec2 at;
    // A widget that is missing or not laid out gives "" just as an empty spot does; Reachable
    // tells these cases apart.
    if (!CentreOf(world, world.Find(path), at)) return "";
    return PathOf(sk::UISystem::Of(world).Raycast(at));
}

::testing::AssertionResult UiDriver::Reachable(const std::string& path) {
    sk::World& world = game_.World();
    sk::GameObject* o = world.Find(path);
    if (!o) return ::testing::AssertionFailure() << path << " is not shown";
    glm::vec2 at;
    if (!CentreOf(world, o, at)) return ::testing::AssertionFailure() << path << " is not laid out";
    sk::GameObject* hit = sk::UISystem::Of(world).Raycast(at);
    // The hit may be a child, such as a label inside a button, so any object whose parent chain
    // leads to the widget counts.
    for (sk::Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
        if (&t->gameObject() == o) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a click on " << path << " lands on "
                                         << (hit ? PathOf(hit) : std::string("nothing"));
}

::testing::AssertionResult UiDriver::Click(const std::string& path) {
    sk::World& world = game_.World();
    sk::ScriptedInput* script = game_.Input();
    if (!script) return ::testing::AssertionFailure() << "no input script";
    sk::GameObject* o = world.Find(path);
    if (!o) return ::testing::AssertionFailure() << path << " is not shown";
    glm::vec2 at;
    if (!CentreOf(world, o, at)) return ::testing::AssertionFailure() << path << " is not laid out";
    // Noted before the press, because the click itself may change what lies at this point.
    const std::string hit = PathOf(sk::UISystem::Of(world).Raycast(at));

    // What answering means for the widget: its click, or its new value.
    int answers = 0;
    // Held through Ref because the click may destroy the widget; the reference then tests false
    // and the listener removal below is skipped.
    sk::Ref<sk::Button> button(o->GetComponent<sk::Button>());
    sk::Ref<sk::Toggle> toggle(o->GetComponent<sk::Toggle>());
    uint64_t listener = 0;
    // The listener refers to a local counter, so it has to come off before this method returns. An
    // object with both components is judged as a button.
    if (button) listener = button->onClick.AddListener([&answers] { ++answers; });
    else if (toggle) listener = toggle->onValueChanged.AddListener([&answers](bool) { ++answers; });
    else return ::testing::AssertionFailure() << path << " is neither a button nor a toggle";

    // Window y runs the opposite way to UI y: on a screen 720 high, a centre at y 700 becomes 20.
    const glm::vec2 window{at.x, sk::UISystem::Of(world).screenSize().y - at.y};
    // Move, press and release get a frame each, so the UI meets them as three separate steps.
    script->PointerMove(window);
    game_.RunFrames(1);
    script->PointerDown(window);
    game_.RunFrames(1);
    script->PointerUp(window);
    game_.RunFrames(1);
    if (button) button->onClick.RemoveListener(listener);
    if (toggle) toggle->onValueChanged.RemoveListener(listener);
    if (answers == 1) return ::testing::AssertionSuccess();
    if (answers > 1) return ::testing::AssertionFailure() << path << " answered " << answers << " times";
    return ::testing::AssertionFailure() << "a click on " << path << " did not reach it; it landed on "
                                         << (hit.empty() ? std::string("nothing") : hit);
}

void UiDriver::Tap(sk::Key key) {
    if (sk::ScriptedInput* script = game_.Input()) script->Tap(key);
    // The frames run even without an input script, whereas the gamepad version returns at once.
    game_.RunFrames(2);
}

void UiDriver::Tap(sk::GamepadButton button) {
    sk::ScriptedInput* script = game_.Input();
    if (!script) return;
    // The pad is connected once, with a frame of its own before the button goes down. The first
    // tap therefore takes three frames and later ones two.
    if (!padConnected_) {
        script->SetGamepadConnected(0, true);
        padConnected_ = true;
        game_.RunFrames(1);
    }
    script->SetGamepadButton(0, button, true);
    game_.RunFrames(1);
    script->SetGamepadButton(0, button, false);
    game_.RunFrames(1);
}

}  // namespace skarvel::test
