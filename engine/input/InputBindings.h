#pragma once
// Named actions and the keys and pad buttons that trigger them ("jump" -> Space, pad South). The
// player can rebind them; the map is kept as JSON text in the settings store:
//
//   {"jump": {"keys": ["space"], "buttons": ["south"]}, "pause": {"keys": ["escape", "p"]}}
//
// Key names are those of KeyName ("space", "left ctrl", "f1"), button names those of
// GamepadButtonName ("south", "start", "left shoulder"). An action may have no binding at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputCodes.h"

namespace sk {

class SettingsStore;

class InputBindings {
public:
    struct Action {
        std::string name;
        std::vector<Key> keys;
        std::vector<GamepadButton> buttons;
    };

    // The game's controls out of the box: jump, slide, turbo, magnet, finder, shield, throw,
    // pause and camera, each on a key and a pad button.
    static InputBindings Defaults();

    // Adds a key or button to an action (created when new); binding it twice changes nothing.
    void Bind(std::string_view action, Key key);
    void Bind(std::string_view action, GamepadButton button);
    // Removes one binding; false when the action did not have it.
    bool Unbind(std::string_view action, Key key);
    bool Unbind(std::string_view action, GamepadButton button);
    // The player's "press a key for jump": the action's keys become just `key`, and any other
    // action that used it loses it; one left with no key takes the rebound action's old key (the
    // two swap). Returns the name of that other action ("" when none).
    std::string RebindKey(std::string_view action, Key key);
    std::string RebindButton(std::string_view action, GamepadButton button);
    // Removes every binding of an action (the action stays, unbound).
    void ClearAction(std::string_view action);

    // The action, or null when there is no action of that name.
    const Action* Find(std::string_view action) const;
    const std::vector<Action>& actions() const { return actions_; }
    // The first action a key or button triggers, or "".
    std::string ActionOfKey(Key key) const;
    std::string ActionOfButton(GamepadButton button) const;

    // The map as JSON text (actions in their order).
    std::string ToJson() const;
    // Replaces the map by one read from JSON text. On a fault nothing changes and `error` names
    // the action and the field ("action 'jump': keys: item 0: unknown key 'spcae'").
    bool FromJson(std::string_view text, std::string& error);

    // Keeps the map under `key` of the store (flush with the store's Save).
    void Save(SettingsStore& store, const std::string& key) const;
    // Reads the map kept under `key`. A missing key leaves the map as it is and succeeds; a damaged
    // one is reported (naming the key) and the map, and the stored text, stay as they are.
    bool Load(const SettingsStore& store, const std::string& key, std::string& error);

    bool operator==(const InputBindings&) const;

private:
    Action& Touch(std::string_view action);
    Action* FindMutable(std::string_view action);
    std::vector<Action> actions_;
};

inline bool operator==(const InputBindings::Action& a, const InputBindings::Action& b) {
    return a.name == b.name && a.keys == b.keys && a.buttons == b.buttons;
}

}  // namespace sk
