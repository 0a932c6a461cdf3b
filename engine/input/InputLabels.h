#pragma once
// How keys and gamepad buttons read on screen ("Left Shift", "pad A"), and the list of every
// binding of an action or axis in those words, for the controls page and the settings rows. The
// names in data files stay those of InputCodes.h.

#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/input/InputCodes.h"

namespace sk {

class InputAxis;

// "Space", "Left Shift", "F11", "Enter".
std::string KeyLabel(Key k);
// Face buttons by their usual letters: "A" (south), "B" (east), "X" (west), "Y" (north); "LB",
// "RB", "Start", "Back", "D-pad up", "R3" (the right stick pressed in).
std::string GamepadButtonLabel(GamepadButton b);
// The keys of an action joined by ", " ("-" when it has none); its pad buttons, the same way.
std::string KeysLabel(const InputBindings::Action* action);
std::string ButtonsLabel(const InputBindings::Action* action);
// A movement axis pair, as "Arrows, WASD" for the keys of Horizontal and Vertical together.
std::string MoveKeysLabel(const InputAxis* horizontal, const InputAxis* vertical);
// What an action does, for a person ("jump" -> "Jump", "throw" -> "Throw a stone").
std::string ActionLabel(const std::string& action);

}  // namespace sk
