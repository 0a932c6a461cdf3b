#pragma once
// Reads WAV files (PCM, float or the compressed formats SDL knows) into clips at the engine rate.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sk {

class WavLoader {
public:
    // The file as a clip called `name`: resampled to 44100 Hz, kept mono when it is mono, else
    // mixed to stereo. Null with `error` naming the file and the fault.
    static std::shared_ptr<AudioClip> Load(const std::string& path, const std::string& name, std::string& error);
};

}  // namespace sk
