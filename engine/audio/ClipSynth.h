#pragma once
// Builds clips from a small JSON recipe, so every cue of the game exists without recorded files.
//
//   {
//     "channels": 1,            optional: 1 (default) or 2
//     "gain": 1.0,              optional: scales the whole mix (0..4); the mix is clamped to -1..1
//     "duration": 0.5,          optional: clip length in seconds; default: end of the last segment
//     "segments": [             one or more layers, mixed together
//       {
//         "start": 0.0,         optional: seconds; default: where the previous segment ended
//         "duration": 0.2,      seconds (> 0); with "notes": the length of each note
//         "wave": "sine",       sine | square | saw | triangle | noise
//         "frequency": 440,     Hz; required for tones; for noise, the rate new values are drawn
//                               at (sample-and-hold; omitted: white noise)
//         "sweepTo": 880,       optional: frequency at the segment's end
//         "sweep": "linear",    optional: linear (default) | exponential
//         "notes": [440, 0],    optional instead of "frequency": a melody of equal notes, 0 = rest
//         "volume": 1.0,        optional: 0..1
//         "duty": 0.5,          optional, square only: share of the period that is high (0.05..0.95)
//         "pan": 0.0,           optional, stereo only: -1 left .. 1 right
//         "seed": 1,            optional, noise only
//         "envelope": { "attack": 0.005, "decay": 0.0, "sustain": 1.0, "release": 0.01 }
//       }                       ADSR per segment (per note with "notes"), in seconds; sustain 0..1;
//     ]                         phases that do not fit are shortened in proportion
//   }
//
// Unknown fields, wrong types and values out of range are errors naming the segment and field.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace sk {

class ClipSynth {
public:
    // Longest clip a recipe may make, in seconds (keeps a typo from allocating gigabytes).
    static constexpr double kMaxDuration = 120.0;

    // Renders `recipe` into a clip called `name`; null with `error` ("segment 2: field 'wave': ...").
    static std::shared_ptr<AudioClip> Build(const nlohmann::json& recipe, const std::string& name, std::string& error);
};

}  // namespace sk
