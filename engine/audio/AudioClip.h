#pragma once
// A sound held in memory: interleaved float PCM (-1..1), mono or stereo, at the engine's single
// rate of 44100 Hz. Clips are immutable once built and shared by every source that plays them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sk {

constexpr int kAudioSampleRate = 44100;

class AudioClip {
public:
    // A clip over `samples` (interleaved, `channels` of 1 or 2, frames = samples / channels).
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip from signed 16-bit samples, scaled to -1..1.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int channels, const std::vector<int16_t>& samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kAudioSampleRate; }
    // Sample frames (one value per channel each).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Duration in seconds.
    double length() const { return static_cast<double>(frames()) / kAudioSampleRate; }
    const std::vector<float>& samples() const { return samples_; }
    // The largest absolute sample value (0 for a silent clip).
    float Peak() const;
    // Root mean square of every sample (a loudness figure for tests and tools).
    float Rms() const;
    // The samples as signed 16-bit values, clamped.
    std::vector<int16_t> ToInt16() const;

private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace sk
