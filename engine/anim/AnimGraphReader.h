#pragma once
// Reads an animator graph from JSON. Graph files live in assets/anim/NAME.json:
//
//   {
//     "parameters": [
//       { "name": "Run",     "type": "trigger" },
//       { "name": "FinLife", "type": "bool",  "default": false },
//       { "name": "Speed",   "type": "float", "default": 0.0 },
//       { "name": "Lane",    "type": "int",   "default": 0 },
//       { "name": "idle",    "type": "float", "curve": true }      <- written by state curves
//     ],
//     "entry": "Idle",                                             <- optional; else the first state
//     "states": [
//       { "name": "Run", "length": 0.8, "loop": true, "speed": 1.0,
//         "rootMotion": [0, 0, 2.5],                               <- local units per second
//         "curves": { "idle": [[0, 0], [1, 0]] },                  <- curve parameters only
//         "consumes": ["Run"],                                     <- triggers swallowed here
//         "channels": [
//           { "part": "Body",                          <- a descendant name or path; "." is the object itself
//             "offset":   [[0, [0, 0, 0]], [0.5, [0, 0.1, 0]], [1, [0, 0, 0]]],
//             "rotation": [[0, [0, 0, -5]], [1, [0, 0, 5]]],       <- Euler degrees
//             "scale":    [1, 1, 1] } ] }                          <- a constant is one key
//     ],
//     "transitions": [
//       { "from": "Idle", "to": "Run", "conditions": ["Run"] },   <- trigger set / bool true
//       { "from": "Blink", "to": "Icon", "conditions": ["!FinLife"] },   <- bool false
//       { "from": "Run", "to": "Idle",
//         "conditions": [{ "param": "Speed", "op": "less", "value": 0.1 }] },
//       { "from": "Jump", "to": "Run", "exitTime": 1.0,           <- no conditions: at exit time
//         "duration": 0.1 },                                      <- pose blend, seconds
//       { "from": "Any", "to": "Chute", "conditions": ["Chute"], "canTransitionToSelf": false,
//         "offset": 0.0 }
//     ]
//   }
//
// Every key is optional except names, "type", "from" and "to". Track keys are [t, value] at
// normalised times 0..1 in increasing order. Condition ops: "if", "ifNot" (triggers: "if" only;
// bools: both), "greater", "less" (floats and ints), "equals", "notEquals" (ints). A transition
// needs conditions, an exit time, or both. Unknown keys are errors, so typos do not go unnoticed.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimGraph.h"

namespace sk {

// Builds a graph named `name` from its JSON; null with `error` naming the state, transition or
// parameter and the field at fault.
std::shared_ptr<const AnimGraph> ReadAnimGraph(const nlohmann::json& j, const std::string& name, std::string& error);

}  // namespace sk
