/*
 * Holds a clip's PCM either as samples given up front or as an opener that renders them on demand.
 * Whether open_ is set picks the path: held clips answer straight from samples_, while synthesized
 * ones go through Make, whose result samples() keeps under the mutex and Render does not. Peak,
 * Rms and ToInt16 read through samples(), so calling one makes a synthesized clip keep its full
 * buffer.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace sk {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    // Five stereo samples become four, giving two frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));   // whole frames only
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames, StreamOpener open)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frames_(frames), open_(std::move(open)) {}

namespace {
// Reads samples the clip already holds.
class HeldStream : public ClipStream {
public:
    // Keeps a reference, not a copy, so the clip must outlive the stream.
    HeldStream(const std::vector<float>& samples, int channels) : samples_(samples), channels_(channels) {}
    size_t Read(float* out, size_t frames) override {
        const size_t ch = static_cast<size_t>(channels_);
        // Short at the clip's end, then 0 on later reads.
        const size_t n = std::min(frames, samples_.size() / ch - at_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(at_ * ch), n * ch, out);
        at_ += n;
        return n;
    }

private:
    const std::vector<float>& samples_;
    int channels_;
    size_t at_ = 0;
};
}  // namespace

std::unique_ptr<ClipStream> AudioClip::OpenStream() const {
    if (open_) return open_();
    return std::make_unique<HeldStream>(samples_, channels_);
}

const std::vector<float>& AudioClip::samples() const {
    if (!open_) return samples_;
    std::lock_guard lock(mutex_);
    // samples_ is filled only once, so the returned reference stays valid after the lock is
    // released.
    if (!made_) samples_ = Make(), made_ = true;
    return samples_;
}

std::vector<float> AudioClip::Render() const {
    if (!open_) return samples_;
    {
        std::lock_guard lock(mutex_);
        if (made_) return samples_;
    }
    // Rendered outside the lock, so other callers don't wait for it.
    return Make();
}

std::vector<float> AudioClip::Make() const {
    // Zero-filled, so frames the stream doesn't deliver stay silent.
    std::vector<float> s(frames_ * static_cast<size_t>(channels_), 0.0f);
    open_()->Read(s.data(), frames_);
    return s;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    // -32768 maps to exactly -1, 32767 to just under 1.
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

// Scales by 32767 so that 1.0 fits; -32768 read by FromInt16 therefore comes back as -32767.
std::vector<int16_t> AudioClip::ToInt16() const {
    const auto& s = samples();
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace sk
