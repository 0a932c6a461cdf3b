/*
 * Keeps an ordered list of named actions, each with its keys and pad buttons. Bind and the two
 * Rebind calls go through Touch, which creates a missing action, while Unbind, ClearAction and
 * Find leave an unknown name unknown. Bind and the JSON reader both add through AddOnce, so a list
 * holds no code twice. The store sees the whole map as one string, written by ToJson and read back
 * by FromJson.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsStore.h"

namespace sk {

using Json = nlohmann::json;

namespace {
template <class T>
bool AddOnce(std::vector<T>& list, T v) {
    if (std::find(list.begin(), list.end(), v) != list.end()) return false;
    list.push_back(v);
    return true;
}

template <class T>
bool RemoveFrom(std::vector<T>& list, T v) {
    return std::erase(list, v) > 0;
}

template <class T, class NameOf>
Json NameList(const std::vector<T>& list, NameOf nameOf) {
    Json out = Json::array();
    for (T v : list) out.push_back(std::string(nameOf(v)));
    return out;
}

// Stops at the first fault and says which item, counted from 0, is to blame. `out` may then hold
// the names before it, so the caller must drop the list on failure. A repeated name is kept once.
template <class J, class T, class FromName>
bool ReadNames(const J& j, const char* what, std::vector<T>& out, FromName fromName, std::string& err) {
    if (!j.is_array()) return err = "expected a list of " + std::string(what) + " names", false;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = "item " + std::to_string(i) + ": ";
        if (!j[i].is_string()) return err = at + "expected a name", false;
        const auto v = fromName(j[i].template get<std::string>());
        if (!v) return err = at + "unknown " + what + " '" + j[i].template get<std::string>() + "'", false;
        AddOnce(out, *v);
    }
    return true;
}
}  // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    // The order of the keys matters: the first one is what a swap in Rebind hands to another
    // action, LeftCtrl in the case of slide.
    const struct {
        const char* action;
        std::vector<Key> keys;
        GamepadButton button;
    } table[] = {
        {"jump", {Key::Space}, GamepadButton::South},
        {"slide", {Key::LeftCtrl, Key::C}, GamepadButton::East},
        {"turbo", {Key::LeftShift}, GamepadButton::RightShoulder},
        {"magnet", {Key::M}, GamepadButton::North},
        {"finder", {Key::F}, GamepadButton::West},
        {"shield", {Key::E}, GamepadButton::LeftShoulder},
        {"throw", {Key::H}, GamepadButton::RightStick},
        {"pause", {Key::Escape, Key::P}, GamepadButton::Start},
        {"camera", {Key::V}, GamepadButton::Back},
    };
    for (const auto& row : table) {
        for (Key k : row.keys) b.Bind(row.action, k);
        b.Bind(row.action, row.button);
    }
    return b;
}

InputBindings::Action* InputBindings::FindMutable(std::string_view action) {
    for (Action& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

const InputBindings::Action* InputBindings::Find(std::string_view action) const {
    return const_cast<InputBindings*>(this)->FindMutable(action);
}

// The reference points into actions_, so it holds only until another action is added and the
// vector moves its elements.
InputBindings::Action& InputBindings::Touch(std::string_view action) {
    if (Action* a = FindMutable(action)) return *a;
    actions_.push_back(Action{std::string(action), {}, {}});
    return actions_.back();
}

void InputBindings::Bind(std::string_view action, Key key) {
    // The range is tested before Touch runs, so a code out of range does not create an empty
    // action.
    if (key != Key::None && key < Key::Count) AddOnce(Touch(action).keys, key);
}

void InputBindings::Bind(std::string_view action, GamepadButton button) {
    if (button < GamepadButton::Count) AddOnce(Touch(action).buttons, button);
}

bool InputBindings::Unbind(std::string_view action, Key key) {
    Action* a = FindMutable(action);
    return a && RemoveFrom(a->keys, key);
}

bool InputBindings::Unbind(std::string_view action, GamepadButton button) {
    Action* a = FindMutable(action);
    return a && RemoveFrom(a->buttons, button);
}

namespace {
// Moves `code` to `target` alone; an action that held it and is left with nothing gets the
// target's old first binding instead (a swap), so a rebind never leaves an action unplayable.
template <class Code, class Field>
std::string Rebind(std::vector<InputBindings::Action>& actions, InputBindings::Action& target, Code code, Field field,
                   bool valid) {
    // From the defaults, moving M to jump empties magnet, which then gets Space, and the result is
    // "magnet". Moving C to jump takes it from slide, which keeps LeftCtrl and so gets nothing in
    // return.
    const std::vector<Code> old = target.*field;
    std::string lost;
    for (auto& a : actions) {
        // The target is skipped before RemoveFrom can run, so `lost` names only another action,
        // the first in list order when several held the code.
        if (&a == &target || !RemoveFrom(a.*field, code)) continue;
        if (lost.empty()) lost = a.name;
        // The code being moved is passed over when the target already had it, or it would go
        // straight back to the action that just lost it.
        if ((a.*field).empty())
            for (Code o : old)
                if (o != code) {
                    (a.*field).push_back(o);
                    break;
                }
    }
    (target.*field).clear();
    if (valid) (target.*field).push_back(code);
    return lost;
}
}  // namespace

std::string InputBindings::RebindKey(std::string_view action, Key key) {
    // Touch comes first because it may grow actions_; Rebind adds no action, so the reference
    // stays good while it walks the same vector. Unlike in Bind, an unknown action is created here
    // even for an invalid key.
    Action& target = Touch(action);
    return Rebind(actions_, target, key, &Action::keys, key != Key::None && key < Key::Count);
}

std::string InputBindings::RebindButton(std::string_view action, GamepadButton button) {
    Action& target = Touch(action);
    return Rebind(actions_, target, button, &Action::buttons, button < GamepadButton::Count);
}

void InputBindings::ClearAction(std::string_view action) {
    if (Action* a = FindMutable(action)) a->keys.clear(), a->buttons.clear();
}

std::string InputBindings::ActionOfKey(Key key) const {
    for (const Action& a : actions_)
        if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return a.name;
    return "";
}

std::string InputBindings::ActionOfButton(GamepadButton button) const {
    for (const Action& a : actions_)
        if (std::find(a.buttons.begin(), a.buttons.end(), button) != a.buttons.end()) return a.name;
    return "";
}

std::string InputBindings::ToJson() const {
    // ordered_json keeps the actions in their order, so a saved map reads back the same.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Action& a : actions_) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        // An action without bindings is written with two empty lists, so it is still there,
        // unbound, after reading back.
        entry["keys"] = NameList(a.keys, KeyName);
        entry["buttons"] = NameList(a.buttons, GamepadButtonName);
        out[a.name] = std::move(entry);
    }
    return out.dump();
}

bool InputBindings::FromJson(std::string_view text, std::string& error) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return error = "not valid JSON", false;
    if (!j.is_object()) return error = "expected an object of actions", false;
    // Everything is read into a separate list, so a return on a fault leaves actions_ as it was.
    std::vector<Action> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "action '" + it.key() + "': ";
        if (it.key().empty()) return error = "an action needs a name", false;
        if (!it->is_object()) return error = where + "expected {\"keys\": [...], \"buttons\": [...]}", false;
        Action a{it.key(), {}, {}};
        for (auto f = it->begin(); f != it->end(); ++f) {
            std::string why;
            bool ok = true;
            if (f.key() == "keys")
                ok = ReadNames(*f, "key", a.keys, KeyFromName, why);
            else if (f.key() == "buttons")
                ok = ReadNames(*f, "button", a.buttons, GamepadButtonFromName, why);
            else
                return error = where + "unknown field '" + f.key() + "'", false;
            if (!ok) return error = where + f.key() + ": " + why, false;
        }
        read.push_back(std::move(a));
    }
    // The old map goes entirely: an action the text does not mention is gone, not filled in from
    // Defaults.
    actions_ = std::move(read);
    return true;
}

void InputBindings::Save(SettingsStore& store, const std::string& key) const { store.SetString(key, ToJson()); }

bool InputBindings::Load(const SettingsStore& store, const std::string& key, std::string& error) {
    if (!store.HasKey(key)) return true;
    const std::string text = store.GetString(key);
    if (!FromJson(text, error)) return error = "key bindings under '" + key + "': " + error, false;
    return true;
}

// Order counts, both of actions and of the codes within one, so the same bindings made in another
// order compare unequal.
bool InputBindings::operator==(const InputBindings& o) const { return actions_ == o.actions_; }

}  // namespace sk
