/*
 * Ties each scene-data field name to the AudioSource member it fills, so the strings must match
 * the names the scene data uses.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioSource.h"

namespace sk {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

}  // namespace sk
