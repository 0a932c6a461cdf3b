#pragma once
// Makes the audio components loadable from scene data.

#include "engine/data/ComponentRegistry.h"

namespace sk {

// Registers AudioSource (fields: clip, volume, pitch, loop, playOnAwake, mute).
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace sk
