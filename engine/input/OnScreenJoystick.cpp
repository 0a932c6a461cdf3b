/*
 * Turns one finger or the left mouse button into a two-axis deflection. While enabled, the
 * joystick is listed with the world's Input, and each Follow tracks the current holder, lets it go
 * or looks for a new press. Track and Release both end in MoveHandle, so the knob's picture keeps
 * up with the state.
 */
#include "engine/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenAreaSource.h"

namespace sk {

namespace {
// The max edges are outside, so two areas sharing an edge never both claim a press.
bool Inside(const glm::vec2& p, const glm::vec2& min, const glm::vec2& max) {
    return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
}
}  // namespace

void OnScreenJoystick::Awake() {
    if (GameObject* h = handle.get()) {
        handleRest_ = h->transform.localPosition;
        handleRestKnown_ = true;
    }
}

void OnScreenJoystick::OnEnable() {
    if (Input* in = Input::Find(world())) in->AddJoystick(*this);
}

void OnScreenJoystick::OnDisable() {
    // Once removed from Input the joystick is no longer followed, so a hold left here would keep
    // its last deflection.
    Release();
    if (Input* in = Input::Find(world())) in->RemoveJoystick(*this);
}

void OnScreenJoystick::OnDestroy() {
    if (Input* in = Input::Find(world())) in->RemoveJoystick(*this);
}

bool OnScreenJoystick::Area(World& world, glm::vec2& min, glm::vec2& max) const {
    if (const ScreenAreaSource* ui = world.Get<ScreenAreaSource>(); ui && ui->ScreenAreaOf(gameObject(), min, max))
        return max.x > min.x && max.y > min.y;
    // Both corners are set again, since a failed ScreenAreaOf may have written to them.
    min = areaMin;
    max = areaMax;
    return max.x > min.x && max.y > min.y;
}

void OnScreenJoystick::Follow(const Input& input, World& world) {
    if (!isActiveAndEnabled()) return Release();
    glm::vec2 min, max;
    if (!Area(world, min, max)) return Release();
    // An area of 400 by 300 with handleRange 1 gives a reach of 150. The lower bound keeps Track
    // from dividing by zero when handleRange is 0.
    const float reach = std::max(1e-3f, handleRange * 0.5f * std::min(max.x - min.x, max.y - min.y));

    // The finger or button that holds it: follow it, or let go when it lifted (and see below
    // whether a new press takes it in the same frame).
    if (pointer_ == kMouse) {
        // A new press while the mouse already holds means it went up and down between samples, so
        // the old hold ends and the code below may take the new press.
        if (input.GetMouseButton(MouseButton::Left) && !input.GetMouseButtonDown(MouseButton::Left))
            return Track(input.mousePosition(), reach);
        Release();
    } else if (pointer_ != kNone) {
        const Touch* held = nullptr;
        // A touch that just began under the held id is a new press, not the one being followed.
        for (const Touch& t : input.touches())
            if (t.fingerId == pointer_ && t.phase != TouchPhase::Began) held = &t;
        if (held && held->phase != TouchPhase::Ended) return Track(held->position, reach);
        Release();   // lifted, or gone (the window lost the focus)
    }

    // Free: the first new press inside the area takes hold.
    auto take = [&](int64_t id, const glm::vec2& at) {
        pointer_ = id;
        centre_ = floating ? at : (min + max) * 0.5f;
        Track(at, reach);
    };
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began && Inside(t.position, min, max)) {
            take(t.fingerId, t.position);
            // A tap that began and ended within one frame gives one frame of deflection.
            return;
        }
    if (input.GetMouseButtonDown(MouseButton::Left) && Inside(input.mousePosition(), min, max))
        take(kMouse, input.mousePosition());
}

void OnScreenJoystick::Track(const glm::vec2& position, float reach) {
    glm::vec2 v = (position - centre_) / reach;
    // The unused axis is dropped before the length is taken, so sideways drift cannot shrink the
    // used one.
    if (axisOptions == JoystickAxes::Horizontal) v.y = 0.0f;
    if (axisOptions == JoystickAxes::Vertical) v.x = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // With a reach of 150, an offset of (150, 200) has length 1.67 and is cut to (0.6, 0.8).
    if (length > 1.0f) v /= length;
    knobFraction_ = v;
    knob_ = v * reach;
    // Only the value is zeroed in the dead zone; the knob still moves. Nothing is rescaled, so
    // with deadZone 0.1 the value jumps from 0 to 0.1.
    value_ = length < deadZone ? glm::vec2(0.0f) : v;
    MoveHandle();
}

void OnScreenJoystick::Release() {
    pointer_ = kNone;
    value_ = glm::vec2(0.0f);
    knob_ = knobFraction_ = glm::vec2(0.0f);
    MoveHandle();
}

void OnScreenJoystick::MoveHandle() {
    GameObject* h = handle.get();
    if (!h) return;
    // Covers a handle that was not available in Awake; the rest position must be known before the
    // first offset is applied.
    if (!handleRestKnown_) {
        handleRest_ = h->transform.localPosition;
        handleRestKnown_ = true;
    }
    h->transform.localPosition = handleRest_ + glm::vec3(knobFraction_ * handleTravel, 0.0f);
}

}  // namespace sk
