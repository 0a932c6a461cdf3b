/*
 * Holds samples as whole frames and converts them from and to 16-bit integers, with peak and RMS
 * measured over all channels together.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace sk {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    // Five stereo samples become four. The channel count is 1 or 2 by now, so the divisor is never
    // zero.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));   // whole frames only
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(f));
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0.0f;
    // Summed in double, as a float total would lose small squares over a long clip.
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(samples_.size());
    // Clamped first, since a larger value would not fit: 1.5 gives 32767, and -1 gives -32767.
    for (size_t i = 0; i < samples_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace sk
