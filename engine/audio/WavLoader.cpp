/*
 * Reads a WAV file through SDL and converts it to native-endian float samples at the engine rate.
 * Each failure path frees what SDL allocated and returns null with the path in the error.
 */
#include "engine/audio/WavLoader.h"

#include <cstring>
#include <vector>

#include <SDL.h>

namespace sk {

std::shared_ptr<AudioClip> WavLoader::Load(const std::string& path, const std::string& name, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    const Uint8 channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels, kAudioSampleRate) < 0) {
        error = path + ": unsupported WAV format (" + SDL_GetError() + ")";
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place and may need more room than the source, so the buffer is sized by
    // len_mult, not by the final length.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = path + ": cannot convert the WAV samples (" + SDL_GetError() + ")";
        return nullptr;
    }
    // len_cvt is only meaningful after a conversion; otherwise the source length stands. For
    // example, 4000 bytes make 1000 floats.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(name, channels, std::move(samples));
}

}  // namespace sk
