// Desktop controls of the level, the shield bubble and the booster pickups.

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "player/Depla.h"
#include "player/MovementFixture.h"

#include "stage/Pause.h"
#include "player/ButtonEvent.h"
#include "player/GestionneurOnePlayer.h"

namespace skarvel::test {
namespace {

// With the stick fully over for 60 frames, one second at sixty frames a second, the hero should
// cover about vitesse units; the 10% margin allows for the start of the run. The stick is then
// released for two frames, so the jump is tested without running.
TEST(MovementControls, GamepadStickRunsAndSouthButtonJumps) {
    MovementWorld w(true);
    w.Launch();
    auto& pad = w.Script();
    pad.SetGamepadConnected(0, true);
    pad.SetGamepadAxis(0, sk::GamepadAxis::LeftX, 1.0f);
    w.World().RunFrames(60);
    EXPECT_NEAR(w.hero->transform.position().x, w.move->vitesse, 0.1f * w.move->vitesse);
    pad.SetGamepadAxis(0, sk::GamepadAxis::LeftX, 0.0f);
    w.World().RunFrames(2);
    // The button is down for a single frame, and that press has to count as exactly one jump.
    pad.SetGamepadButton(0, sk::GamepadButton::South, true);
    w.World().RunFrames(1);
    pad.SetGamepadButton(0, sk::GamepadButton::South, false);
    EXPECT_EQ(w.Jumps(), 1);
}

// The five frames with the key held come first because the slide is tested from a run and not from
// standing.
TEST(MovementControls, SlideKeySlidesARunningCharacter) {
    MovementWorld w(true);
    w.Launch();
    w.Script().Press(sk::Key::Up);
    w.World().RunFrames(5);
    w.Script().Tap(sk::Key::LeftCtrl);
    w.World().RunFrames(1);
    EXPECT_TRUE(w.move->Sliding);
}

// The key either clicks the on-screen button or boosts by itself, not both. A disabled button
// still takes the key, so neither happens.
struct TurboKeyCase {
    const char* name;
    bool button;           // an on-screen turbo button exists
    bool interactable;
    int clicks;            // button clicks the key made
    bool boosted;          // the key boosted by itself
};

class TurboKey : public ::testing::TestWithParam<TurboKeyCase> {};

TEST_P(TurboKey, TheKeyPressesTheOnScreenButton) {
    MovementWorld w(true);
    w.Launch();
    // One turbo in stock, so that a missing boost cannot be put down to an empty stock.
    w.state->Turbo = 1;
    int clicks = 0;
    if (GetParam().button) {
        sk::GameObject* obj = w.World().CreateObject("BtnTurbo");
        auto* b = obj->AddComponent<sk::Button>();
        b->interactable = GetParam().interactable;
        // The listener counts clicks and starts no boost. In the case with a usable button, turbo
        // therefore stays at 1, which shows that the key did not boost on its own as well.
        b->onClick.AddListener([&] { ++clicks; });
    }
    w.Script().Tap(sk::Key::LeftShift);
    w.World().RunFrames(1);
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_EQ(w.move->turbo > 1.0f, GetParam().boosted);
}

const std::vector<TurboKeyCase> kTurboKeys = {
    {"NoButtonBoostsDirectly", false, true, 0, true},
    {"ButtonIsPressed", true, true, 1, false},
    {"DisabledButtonIgnoresTheKey", true, false, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Movement, TurboKey, ::testing::ValuesIn(kTurboKeys),
                         [](const auto& i) { return std::string(i.param.name); });

// Escape reaches the button through the BtnPause reference of the Pause component, so that
// reference is set before the launch. The component itself is disabled, and the click must arrive
// all the same.
TEST(MovementControls, EscapePressesThePauseButton) {
    MovementWorld w(true);
    sk::GameObject* host = w.World().CreateObject("Pause");
    auto* pause = host->AddComponent<Pause>();
    pause->SetEnabled(false);
    int clicks = 0;
    auto* button = w.World().CreateObject("BtnPause")->AddComponent<sk::Button>();
    button->onClick.AddListener([&] { ++clicks; });
    pause->BtnPause.Reset(button);
    w.Launch();
    w.Script().Tap(sk::Key::Escape);
    w.World().RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

// The bubble object and its collider are switched together in both directions. ActiveBouclier also
// returns the shield time, which callers can use to time the end.
TEST(MovementControls, ShieldBubbleShowsWithItsVolume) {
    MovementWorld w;
    sk::GameObject* bubble = w.move->bouclierGO.get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(w.move->ActiveBouclier(), w.move->bouclier);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(bubble->GetComponent<sk::Collider>()->enabled());
    w.move->HideBouclier();
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_FALSE(bubble->GetComponent<sk::Collider>()->enabled());
}

// Both keys are held for 40 frames, yet x and z must stay where they were; only the height and the
// heading change. With a gravity of -5, about 0.67 s is enough for the drop of 0.5.
TEST(MovementControls, KeyboardMoverTurnsButNeverAdvances) {
    MovementWorld w;
    sk::GameObject* obj = w.World().Instantiate("Personnage0", glm::vec3(10.0f, 0.5f, 0.0f));
    // A display character: the keyboard mover in place of the movement controller.
    w.World().Destroy(obj->GetComponent<Deplacement>());
    auto* depla = obj->AddComponent<Depla>();
    depla->gravity = -5.0f;
    w.Script().Press(sk::Key::Right);
    w.Script().Press(sk::Key::Up);
    w.World().RunFrames(40);
    EXPECT_NEAR(obj->transform.position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(obj->transform.position().z, 0.0f, 1e-3f);
    EXPECT_LT(obj->transform.position().y, 0.1f) << "it falls onto the floor";
    EXPECT_GT(obj->transform.eulerAngles().y, 45.0f) << "it turns with the horizontal axis";
}

// Puts a trigger with the given tag 1.2 units in front of the hero and runs into it, so the pickup
// goes through real collisions. The world must be launched first, or the stick moves nobody. The
// returned reference is empty if the pickup was taken.
sk::Ref<sk::GameObject> RunInto(MovementWorld& w, const char* tag) {
    sk::GameObject* obj = w.World().CreateObject(tag);
    obj->tag = tag;
    obj->transform.SetPosition(w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 1.2f));
    obj->AddComponent<sk::BoxCollider>()->isTrigger = true;
    sk::Ref<sk::GameObject> ref(obj);
    w.Stick(0.0f, 1.0f);
    w.World().RunFrames(6);
    w.Stick(0.0f, 0.0f);
    // The extra frame with the stick released lets a destroyed pickup disappear before the caller
    // looks at it.
    w.World().RunFrames(1);
    return ref;
}

// The pickup starts the same countdown as the magnet button but must leave the stock as it was,
// whereas a press of the button spends one.
TEST(MovementPickups, MagnetPickupStartsAFreeMagnet) {
    MovementWorld w(true);
    sk::GameObject* host = w.World().CreateObject("ButtonEvent");
    auto* buttons = host->AddComponent<ButtonEvent>();
    w.Launch();
    const int stock = w.state->Magnet;
    sk::Ref<sk::GameObject> pickup = RunInto(w, "BoosterMagnet");
    EXPECT_FALSE(pickup);
    EXPECT_TRUE(buttons->decompteMagnet);
    EXPECT_EQ(w.state->Magnet, stock);
}

TEST(MovementPickups, TimePickupAddsEightSecondsInSinglePlayer) {
    MovementWorld w(true);
    sk::GameObject* host = w.World().CreateObject("GestionneurOnePlayer");
    // Made inactive before the component is added, so the level manager does not count its own
    // clock down. The time then changes through the pickup alone, and 20 + 8 can be compared
    // exactly; a double pickup would give 36.
    host->SetActive(false);
    auto* level = host->AddComponent<GestionneurOnePlayer>();
    level->decompte = 20.0f;
    w.Launch();
    sk::Ref<sk::GameObject> pickup = RunInto(w, "BoosterTime");
    EXPECT_FALSE(pickup);
    EXPECT_FLOAT_EQ(level->decompte, 28.0f) << "taken once, though two of the character's volumes touched it";
}

}  // namespace
}  // namespace skarvel::test
