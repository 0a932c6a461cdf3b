#pragma once
// A sound: interleaved float PCM (-1..1), mono or stereo, at the engine's single rate of 44100 Hz.
// Clips are immutable once built and shared by every source that plays them. A synthesized clip
// knows its length at once but makes its samples only when something asks for them: a game
// without a sound device never pays for rendering, and the device keeps its own converted copy.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sk {

constexpr int kAudioSampleRate = 44100;

class AudioClip {
public:
    // A clip over `samples` (interleaved, `channels` of 1 or 2, frames = samples / channels).
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip of `frames` whose samples `render` makes on demand (it must return frames x channels).
    using Renderer = std::function<std::vector<float>()>;
    AudioClip(std::string name, int channels, size_t frames, Renderer render);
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
    // The samples as signed 16-bit values, clamped.
    std::vector<int16_t> ToInt16() const;

private:
    std::vector<float> Make() const;

    std::string name_;
    int channels_;
    size_t frames_;
    Renderer render_;
    mutable std::mutex mutex_;   // guards making and keeping samples_
    mutable bool made_ = false;
    mutable std::vector<float> samples_;
};

}  // namespace sk
