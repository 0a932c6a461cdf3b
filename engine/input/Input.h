#pragma once
// The input of the frame: keys, mouse, touches, gamepads, the "Horizontal" and "Vertical" axes and
// the named actions. It is a world system: at the very start of each frame it asks every source
// (the window's devices, a script) what happened since the last frame, so the fixed block,
// Update and LateUpdate of that frame all read the same input.
//
//   auto& script = world.AddSystem<sk::Input>().AddSource<sk::ScriptedInput>();
//   const sk::Input& in = sk::Input::Of(world());   // in a component
//   if (in.GetKeyDown(sk::Key::Space)) Jump();
//   float h = in.GetAxis("Horizontal");
//   if (in.GetActionDown("pause")) Pause();
//
// Positions (mouse, touches) are in UI space: pixels from the window's bottom-left corner, y up,
// the way the UI lays out and hit-tests. Sources report window pixels (top-left, y down); they
// are turned with the window's size (set by a source, else SetScreenSize, else 1280x720).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace sk {

class OnScreenJoystick;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t fingerId = 0;
    glm::vec2 position{0.0f};        // UI space
    glm::vec2 deltaPosition{0.0f};   // since last frame (0 when it began)
    TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldSystem {
public:
    Input();
    ~Input() override;

    // The world's input, or an idle one (nothing pressed) when the world has none.
    static const Input& Of(const World& world);
    static Input* Find(const World& world);

    // Adds a source, owned by this system; sampled every frame in the order added.
    template <class T, class... Args>
    T& AddSource(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        sources_.push_back(std::move(s));
        return ref;
    }
    // Removes (and destroys) a source added before; false when it is not one of them.
    bool RemoveSource(InputSource& source);

    // Keys: held now, went down this frame, went up this frame.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    // The first key (in code order) that went down this frame: what a "press a key" prompt takes.
    std::optional<Key> firstKeyDown() const;

    // Mouse buttons and pointer (UI space), and the wheel's movement this frame.
    bool GetMouseButton(MouseButton b) const;
    bool GetMouseButtonDown(MouseButton b) const;
    bool GetMouseButtonUp(MouseButton b) const;
    glm::vec2 mousePosition() const { return mouse_; }
    bool mousePresent() const { return mousePresent_; }
    glm::vec2 mouseScrollDelta() const { return frame_.scroll; }

    // Fingers on the screen this frame (a lifted one is listed once more, as Ended).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Gamepads by slot 0..kMaxGamepads-1.
    bool IsGamepadConnected(int slot) const;
    // The pad of that slot appeared / went away this frame.
    bool GamepadConnectedThisFrame(int slot) const;
    bool GamepadDisconnectedThisFrame(int slot) const;
    int connectedGamepads() const;
    bool GetGamepadButton(int slot, GamepadButton b) const;
    bool GetGamepadButtonDown(int slot, GamepadButton b) const;
    bool GetGamepadButtonUp(int slot, GamepadButton b) const;
    // Sticks -1..1 as the pad reports them (y down, no dead zone), triggers 0..1.
    float GetGamepadAxis(int slot, GamepadAxis axis) const;

    // A named axis in -1..1 (0 for an unknown name): with the key ramp, and without it.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    // The definition of an axis, to tune it or add keys; null for an unknown name.
    InputAxis* axis(std::string_view name);
    // Adds or replaces an axis definition.
    void DefineAxis(InputAxis axis);

    // Actions through the bindings: held on any bound key or any connected pad's bound button;
    // went down / up this frame. An unknown action reads false.
    bool GetAction(std::string_view action) const;
    bool GetActionDown(std::string_view action) const;
    bool GetActionUp(std::string_view action) const;
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }

    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return frame_.text; }

    // The window's size in pixels (used to turn positions the UI's way up).
    glm::vec2 screenSize() const { return screen_; }
    void SetScreenSize(const glm::vec2& size);

    // On-screen joysticks follow the frame's touches right after it is sampled. They sign in as
    // they are enabled; ones enabled before the system was added are found at its first frame.
    void AddJoystick(OnScreenJoystick& joystick);
    void RemoveJoystick(OnScreenJoystick& joystick);

    // Sets (or with null removes) what replaces each frame's merged report; not owned.
    void SetOverride(InputOverride* override) { override_ = override; }

    // The sources are being read (a press made now comes from a source: a script, the autopilot).
    bool sampling() const { return sampling_; }

    // Reads every source now (the world calls it at the start of each frame).
    void SampleInput(World& world) override;
    // The merged report of this frame, as the sources gave it (window coordinates).
    const InputFrame& frame() const { return frame_; }

private:
    glm::vec2 ToScreen(const glm::vec2& window) const { return {window.x, screen_.y - window.y}; }
    void UpdateTouches();
    void UpdateAxes(float dt);
    template <class Fn>
    bool AnyBinding(std::string_view action, Fn test) const;

    std::vector<std::unique_ptr<InputSource>> sources_;
    InputOverride* override_ = nullptr;
    bool sampling_ = false;
    InputFrame frame_;
    std::array<bool, kMaxGamepads> wasConnected_{};
    std::vector<Touch> touches_;
    std::vector<InputAxis> axes_;
    InputBindings bindings_;
    std::vector<Ref<OnScreenJoystick>> joysticks_;
    glm::vec2 screen_{1280.0f, 720.0f};
    glm::vec2 mouse_{0.0f};
    bool mousePresent_ = false;
    bool joysticksFound_ = false;   // joysticks enabled before this system existed were looked up
};

}  // namespace sk
