#pragma once
// A sound: interleaved float PCM (-1..1), mono or stereo, at the engine's single rate of 44100 Hz.
// Clips are immutable once built and shared by every source that plays them. A synthesized clip
// knows its length at once but makes its samples only when something asks for them: a game
// without a sound device never pays for rendering, the device keeps its own converted copy of a
// short clip and streams a long one block by block.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/ClipStream.h"

namespace sk {

constexpr int kAudioSampleRate = 44100;

class AudioClip {
public:
    // A clip over `samples` (interleaved, `channels` of 1 or 2, frames = samples / channels).
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip of `frames` whose samples are made on demand by the streams `open` returns, each
    // reading the clip from its start.
    using StreamOpener = std::function<std::unique_ptr<ClipStream>()>;
    AudioClip(std::string name, int channels, size_t frames, StreamOpener open);
    // A clip from signed 16-bit samples, scaled to -1..1.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int channels, const std::vector<int16_t>& samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kAudioSampleRate; }
    // Sample frames (one value per channel each).
    size_t frames() const { return frames_; }
    // Duration in seconds.
    double length() const { return static_cast<double>(frames()) / kAudioSampleRate; }
    // The samples, made (once) and kept on first use.
    const std::vector<float>& samples() const;
    // A copy of the samples; a clip that has not made them yet renders them without keeping them.
    std::vector<float> Render() const;
    // The largest absolute sample value (0 for a silent clip).
    float Peak() const;
    // Root mean square of every sample (a loudness figure for tests and tools).
    float Rms() const;
    // A stream over the samples from the start (a synthesized clip renders as it is read).
    std::unique_ptr<ClipStream> OpenStream() const;
    // The samples as signed 16-bit values, clamped.
    std::vector<int16_t> ToInt16() const;

private:
    std::vector<float> Make() const;

    std::string name_;
    int channels_;
    size_t frames_;
    StreamOpener open_;
    mutable std::mutex mutex_;   // guards making and keeping samples_
    mutable bool made_ = false;
    mutable std::vector<float> samples_;
};

}  // namespace sk
