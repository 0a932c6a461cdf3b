#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace sk {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));   // whole frames only
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames, Renderer render)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frames_(frames), render_(std::move(render)) {}

const std::vector<float>& AudioClip::samples() const {
    if (!render_) return samples_;
    std::lock_guard lock(mutex_);
    if (!made_) samples_ = Make(), made_ = true;
    return samples_;
}

std::vector<float> AudioClip::Render() const {
    if (!render_) return samples_;
    {
        std::lock_guard lock(mutex_);
        if (made_) return samples_;
    }
    return Make();
}

std::vector<float> AudioClip::Make() const {
    std::vector<float> s = render_();
    s.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
    return s;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(f));
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    const auto& all = samples();
    if (all.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : all) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const auto& s = samples();
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace sk
