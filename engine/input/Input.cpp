/*
 * Gathers one frame of input from all sources and answers queries about it. SampleInput is the
 * entry point: it starts an empty frame, lets each source and then the override write to it, and
 * derives touches and axis values before the on-screen joysticks follow. The key, button and
 * action queries only read that stored frame, so their answers stay the same until the next
 * sample. Gamepad connection changes come from comparing the frame with the flags saved from the
 * one before.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/OnScreenJoystick.h"

namespace sk {

namespace {
// Does no range check; callers compare the value with Count or use ValidKey before indexing.
template <class E>
size_t At(E e) { return static_cast<size_t>(e); }

bool ValidSlot(int slot) { return slot >= 0 && slot < kMaxGamepads; }
bool ValidKey(Key k) { return k != Key::None && k < Key::Count; }

// A stick's two axes share one dead zone, so each needs the other's value. An axis without a
// partner returns itself, which UpdateAxes takes as "no second axis".
GamepadAxis PartnerOf(GamepadAxis a) {
    switch (a) {
        case GamepadAxis::LeftX: return GamepadAxis::LeftY;
        case GamepadAxis::LeftY: return GamepadAxis::LeftX;
        case GamepadAxis::RightX: return GamepadAxis::RightY;
        case GamepadAxis::RightY: return GamepadAxis::RightX;
        default: return a;
    }
}
}  // namespace

Input::Input() : axes_{InputAxis::Horizontal(), InputAxis::Vertical()}, bindings_(InputBindings::Defaults()) {}

Input::~Input() = default;

Input* Input::Find(const World& world) { return world.GetSystem<Input>(); }

// A world without an Input system gets one shared instance that is never sampled, so callers need
// no null check.
const Input& Input::Of(const World& world) {
    static const Input idle;
    const Input* in = Find(world);
    return in ? *in : idle;
}

// Matches by address. The list owns its sources, so removal destroys the object and the caller's
// reference is dead afterwards.
bool Input::RemoveSource(InputSource& source) {
    return std::erase_if(sources_, [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; }) > 0;
}

// ---- keys and mouse --------------------------------------------------------------------------

bool Input::GetKey(Key k) const { return ValidKey(k) && frame_.keys[At(k)].held; }
bool Input::GetKeyDown(Key k) const { return ValidKey(k) && frame_.keys[At(k)].pressed; }
bool Input::GetKeyUp(Key k) const { return ValidKey(k) && frame_.keys[At(k)].released; }

bool Input::anyKey() const {
    return std::any_of(frame_.keys.begin(), frame_.keys.end(), [](const ButtonLatch& b) { return b.held; });
}

bool Input::anyKeyDown() const { return firstKeyDown().has_value(); }

std::optional<Key> Input::firstKeyDown() const {
    // Starts at index 1, so entry 0 is never reported. When several keys go down in one frame, the
    // lowest enum value wins.
    for (size_t i = 1; i < frame_.keys.size(); ++i)
        if (frame_.keys[i].pressed) return static_cast<Key>(i);
    return std::nullopt;
}

bool Input::GetMouseButton(MouseButton b) const { return b < MouseButton::Count && frame_.mouse[At(b)].held; }
bool Input::GetMouseButtonDown(MouseButton b) const { return b < MouseButton::Count && frame_.mouse[At(b)].pressed; }
bool Input::GetMouseButtonUp(MouseButton b) const { return b < MouseButton::Count && frame_.mouse[At(b)].released; }

// ---- gamepads --------------------------------------------------------------------------------

bool Input::IsGamepadConnected(int slot) const { return ValidSlot(slot) && frame_.pads[slot].connected; }

// wasConnected_ holds the state of the previous sample, so this is true for a single frame after
// the pad appears.
bool Input::GamepadConnectedThisFrame(int slot) const {
    return ValidSlot(slot) && frame_.pads[slot].connected && !wasConnected_[slot];
}

bool Input::GamepadDisconnectedThisFrame(int slot) const {
    return ValidSlot(slot) && !frame_.pads[slot].connected && wasConnected_[slot];
}

int Input::connectedGamepads() const {
    return static_cast<int>(std::count_if(frame_.pads.begin(), frame_.pads.end(), [](const GamepadFrame& p) { return p.connected; }));
}

bool Input::GetGamepadButton(int slot, GamepadButton b) const {
    return IsGamepadConnected(slot) && b < GamepadButton::Count && frame_.pads[slot].buttons[At(b)].held;
}

bool Input::GetGamepadButtonDown(int slot, GamepadButton b) const {
    return IsGamepadConnected(slot) && b < GamepadButton::Count && frame_.pads[slot].buttons[At(b)].pressed;
}

bool Input::GetGamepadButtonUp(int slot, GamepadButton b) const {
    // A pad pulled out while a button was held reports that button let go.
    return ValidSlot(slot) && b < GamepadButton::Count && frame_.pads[slot].buttons[At(b)].released;
}

float Input::GetGamepadAxis(int slot, GamepadAxis a) const {
    return IsGamepadConnected(slot) && a < GamepadAxis::Count ? frame_.pads[slot].axes[At(a)] : 0.0f;
}

// ---- axes ------------------------------------------------------------------------------------

InputAxis* Input::axis(std::string_view name) {
    for (InputAxis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// An axis of the same name is replaced as a whole, including its current value; names therefore
// stay unique here.
void Input::DefineAxis(InputAxis def) {
    if (InputAxis* a = axis(def.name))
        *a = std::move(def);
    else
        axes_.push_back(std::move(def));
}

float Input::GetAxis(std::string_view name) const {
    for (const InputAxis& a : axes_)
        if (a.name == name) return a.value();
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
    for (const InputAxis& a : axes_)
        if (a.name == name) return a.rawValue();
    return 0.0f;
}

// Works out three inputs for each axis, digital, stick and scripted, and hands them to its Update
// separately.
void Input::UpdateAxes(float dt) {
    for (InputAxis& a : axes_) {
        auto anyKey = [&](const std::vector<Key>& keys) {
            return std::any_of(keys.begin(), keys.end(), [&](Key k) { return GetKey(k); });
        };
        // Any pad may drive an axis, so all slots are searched; GetGamepadButton gives false for
        // the unconnected ones.
        auto anyButton = [&](const std::vector<GamepadButton>& buttons) {
            for (int s = 0; s < kMaxGamepads; ++s)
                for (GamepadButton b : buttons)
                    if (GetGamepadButton(s, b)) return true;
            return false;
        };
        // Gives -1, 0 or 1. Holding both directions cancels out: 1 - 1 = 0.
        const float digital = (anyKey(a.positiveKeys) || anyButton(a.positiveButtons) ? 1.0f : 0.0f) -
                              (anyKey(a.negativeKeys) || anyButton(a.negativeButtons) ? 1.0f : 0.0f);
        float stick = 0.0f;
        if (a.useStick && a.stick < GamepadAxis::Count)
            for (int s = 0; s < kMaxGamepads; ++s) {
                if (!IsGamepadConnected(s)) continue;
                const GamepadAxis partner = PartnerOf(a.stick);
                // With no partner the second value is 0, so the dead zone sees this axis alone.
                const float other = partner == a.stick ? 0.0f : GetGamepadAxis(s, partner);
                float v = InputAxis::DeadZoned(GetGamepadAxis(s, a.stick), other, a.deadZone);
                if (a.invertStick) v = -v;
                // The pad pushed furthest wins, whatever its sign: 0.3 on one and -0.8 on another
                // give -0.8. On equal strength the lower slot stays.
                if (std::fabs(v) > std::fabs(stick)) stick = v;
            }
        float scripted = 0.0f;
        // Several values for the same axis add up and are clamped below: 0.7 and 0.6 make 1.3,
        // which is passed on as 1.
        for (const auto& [n, v] : frame_.axisValues)
            if (n == a.name) scripted += v;
        a.Update(digital, stick, std::clamp(scripted, -1.0f, 1.0f), dt);
    }
}

// ---- actions ---------------------------------------------------------------------------------

template <class Fn>
bool Input::AnyBinding(std::string_view action, Fn test) const {
    // An unknown action is simply not active. Pads are not tested for being connected, so a button
    // let go by unplugging still reaches GetActionUp. Bindings are tested one by one: if one bound
    // key is released while another is held, GetAction and GetActionUp are both true in that
    // frame.
    const InputBindings::Action* a = bindings_.Find(action);
    if (!a) return false;
    for (Key k : a->keys)
        if (ValidKey(k) && test(frame_.keys[At(k)])) return true;
    for (int s = 0; s < kMaxGamepads; ++s)
        for (GamepadButton b : a->buttons)
            if (b < GamepadButton::Count && test(frame_.pads[s].buttons[At(b)])) return true;
    return false;
}

bool Input::GetAction(std::string_view action) const {
    return AnyBinding(action, [](const ButtonLatch& b) { return b.held; });
}

bool Input::GetActionDown(std::string_view action) const {
    return AnyBinding(action, [](const ButtonLatch& b) { return b.pressed; });
}

bool Input::GetActionUp(std::string_view action) const {
    return AnyBinding(action, [](const ButtonLatch& b) { return b.released; });
}

// ---- sampling --------------------------------------------------------------------------------

void Input::SetScreenSize(const glm::vec2& size) {
    // A size that is not positive in both directions is ignored, and the last good one stays.
    if (size.x > 0.0f && size.y > 0.0f) screen_ = size;
}

void Input::AddJoystick(OnScreenJoystick& joystick) {
    // A second entry for the same joystick would make it follow twice a frame.
    for (auto& j : joysticks_)
        if (j.get() == &joystick) return;
    joysticks_.emplace_back(&joystick);
}

void Input::RemoveJoystick(OnScreenJoystick& joystick) {
    // Also drops references whose joystick no longer exists.
    std::erase_if(joysticks_, [&](const Ref<OnScreenJoystick>& j) { return !j || j.get() == &joystick; });
}

// Rebuilds the list by matching finger ids with the previous frame. A finger at (100,200) that
// moves to (104,200) gets a delta of (4,0) and is Moved; if it then rests, it is Stationary.
// Fingers missing from the frame drop out of the list.
void Input::UpdateTouches() {
    std::vector<Touch> next;
    next.reserve(frame_.touches.size());
    for (const TouchPoint& p : frame_.touches) {
        Touch t;
        t.fingerId = p.id;
        t.position = ToScreen(p.position);
        // A touch that has ended is not matched, so a reused finger id starts afresh with Began
        // and no delta.
        const auto before = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) {
            return o.fingerId == p.id && o.phase != TouchPhase::Ended;
        });
        const bool known = before != touches_.end() && !p.began;
        t.deltaPosition = known ? t.position - before->position : glm::vec2(0.0f);
        // Tested before `ended`, so a touch that begins and ends within one sample is first
        // reported as Began.
        if (!known)
            t.phase = TouchPhase::Began;
        else if (p.ended)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        next.push_back(t);
    }
    touches_ = std::move(next);
}

void Input::SampleInput(World& world) {
    // Must come before the frame is reset, or the previous connection state would be lost.
    for (int s = 0; s < kMaxGamepads; ++s) wasConnected_[s] = frame_.pads[s].connected;
    frame_ = InputFrame{};
    sampling_ = true;
    for (auto& s : sources_) s->Sample(frame_);
    // Runs after every source, so the override has the last word on the frame.
    if (override_) override_->Override(frame_);
    sampling_ = false;
    SetScreenSize(frame_.screenSize);
    // With no pointer in the frame, the mouse keeps its last position.
    if (frame_.hasPointer) {
        mouse_ = ToScreen(frame_.pointer);
        mousePresent_ = true;
    }
    UpdateTouches();
    // Unscaled time keeps axis movement independent of the game's time scale.
    UpdateAxes(world.time().unscaledDeltaTime);
    // The world is searched only on the first sample; joysticks that appear later have to come in
    // through AddJoystick.
    if (!joysticksFound_) {
        joysticksFound_ = true;
        for (OnScreenJoystick* j : world.FindObjectsOfType<OnScreenJoystick>())
            if (j->isActiveAndEnabled()) AddJoystick(*j);
    }
    std::erase_if(joysticks_, [](const Ref<OnScreenJoystick>& j) { return !j; });
    const auto sticks = joysticks_;   // a joystick may switch itself off while it follows
    for (const auto& j : sticks)
        if (OnScreenJoystick* stick = j.get()) stick->Follow(*this, world);
}

}  // namespace sk
