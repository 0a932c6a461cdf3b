#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace sk {

namespace {

using Json = nlohmann::json;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
};

struct Segment {
    double start = 0.0;
    double duration = 0.0;   // of the whole segment (all notes)
    Wave wave = Wave::Sine;
    double frequency = 0.0;
    double sweepTo = -1.0;   // < 0: no sweep
    bool exponential = false;
    double volume = 1.0;
    double duty = 0.5;
    double pan = 0.0;
    uint32_t seed = 1;
    Envelope envelope;
};

// Reads the fields of one JSON object, remembering which were seen so leftovers can be reported.
class ObjectReader {
public:
    ObjectReader(const Json& j, std::string where, std::string& err) : j_(j), where_(std::move(where)), err_(err) {}

    bool Has(const char* key) const { return j_.contains(key); }

    bool Number(const char* key, double& out, double lo, double hi, bool required = false) {
        auto it = j_.find(key);
        if (it == j_.end()) return !required || Fail(key, "missing");
        if (!it->is_number()) return Fail(key, "expected a number");
        const double v = it->get<double>();
        if (!(v >= lo && v <= hi))
            return Fail(key, "expected a number from " + Text(lo) + " to " + Text(hi));
        out = v;
        return true;
    }

    bool Choice(const char* key, int& out, std::initializer_list<const char*> names) {
        auto it = j_.find(key);
        if (it == j_.end()) return true;
        int i = 0;
        if (it->is_string())
            for (const char* n : names) {
                if (it->get<std::string>() == n) return out = i, true;
                ++i;
            }
        std::string list;
        for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
        return Fail(key, "expected one of " + list);
    }

    // Every field must be one of `known`: a misspelt field is an error, not a silent default.
    bool OnlyKnown(std::initializer_list<const char*> known) {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(it.key().c_str(), "unknown field");
        }
        return true;
    }

    bool Fail(const char* key, const std::string& why) {
        err_ = where_ + "field '" + key + "': " + why;
        return false;
    }

private:
    static std::string Text(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const Json& j_;
    std::string where_;
    std::string& err_;
};

bool ReadEnvelope(const Json& j, Envelope& e, const std::string& where, std::string& err) {
    if (!j.is_object()) return err = where + "field 'envelope': expected an object", false;
    ObjectReader r(j, where + "envelope: ", err);
    return r.OnlyKnown({"attack", "decay", "sustain", "release"}) && r.Number("attack", e.attack, 0, 60) &&
           r.Number("decay", e.decay, 0, 60) && r.Number("sustain", e.sustain, 0, 1) &&
           r.Number("release", e.release, 0, 60);
}

// Reads one layer; a melody ("notes") becomes one segment per sounding note.
bool ReadSegment(const Json& j, double defaultStart, int index, std::vector<Segment>& out, double& end,
                 std::string& err) {
    const std::string where = "segment " + std::to_string(index) + ": ";
    if (!j.is_object()) return err = where + "expected an object", false;
    ObjectReader r(j, where, err);
    if (!r.OnlyKnown({"start", "duration", "wave", "frequency", "sweepTo", "sweep", "notes", "volume", "duty", "pan",
                      "seed", "envelope"}))
        return false;
    Segment s;
    s.start = defaultStart;
    int wave = 0, sweep = 0;
    double seed = 1;
    if (!r.Number("start", s.start, 0, ClipSynth::kMaxDuration) ||
        !r.Number("duration", s.duration, 1e-4, ClipSynth::kMaxDuration, true) ||
        !r.Choice("wave", wave, {"sine", "square", "saw", "triangle", "noise"}) ||
        !r.Choice("sweep", sweep, {"linear", "exponential"}) || !r.Number("volume", s.volume, 0, 1) ||
        !r.Number("duty", s.duty, 0.05, 0.95) || !r.Number("pan", s.pan, -1, 1) ||
        !r.Number("seed", seed, 0, 4294967295.0))
        return false;
    if (!r.Has("wave")) return r.Fail("wave", "missing");
    s.wave = static_cast<Wave>(wave);
    s.exponential = sweep == 1;
    s.seed = static_cast<uint32_t>(seed);
    if (j.contains("envelope") && !ReadEnvelope(j["envelope"], s.envelope, where, err)) return false;

    const bool tone = s.wave != Wave::Noise;
    if (j.contains("notes")) {
        if (r.Has("frequency") || r.Has("sweepTo")) return r.Fail("notes", "not allowed with 'frequency' or 'sweepTo'");
        const Json& notes = j["notes"];
        if (!notes.is_array() || notes.empty()) return r.Fail("notes", "expected a list of frequencies");
        const double noteLength = s.duration;
        for (size_t i = 0; i < notes.size(); ++i) {
            if (!notes[i].is_number() || notes[i].get<double>() < 0 || notes[i].get<double>() > 20000)
                return r.Fail("notes", "item " + std::to_string(i) + ": expected a frequency from 0 to 20000");
            Segment n = s;
            n.start = s.start + static_cast<double>(i) * noteLength;
            n.duration = noteLength;
            n.frequency = notes[i].get<double>();
            if (n.frequency > 0 || !tone) out.push_back(n);   // 0 is a rest
        }
        end = s.start + noteLength * static_cast<double>(notes.size());
    } else {
        if (!r.Number("frequency", s.frequency, tone ? 1 : 0, 20000, tone) ||
            !r.Number("sweepTo", s.sweepTo, 1, 20000))
            return false;
        if (r.Has("sweepTo") && !r.Has("frequency")) return r.Fail("sweepTo", "needs 'frequency'");
        out.push_back(s);
        end = s.start + s.duration;
    }
    if (end > ClipSynth::kMaxDuration) return r.Fail("duration", "the segment ends after the longest clip allowed");
    return true;
}

double EnvelopeAt(const Envelope& e0, double t, double dur) {
    Envelope e = e0;
    const double phases = e.attack + e.decay + e.release;
    if (phases > dur) {   // shorten every phase alike so the shape still fits
        const double k = dur / phases;
        e.attack *= k, e.decay *= k, e.release *= k;
    }
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    if (t < dur - e.release) return e.sustain;
    return e.release > 0 ? std::max(0.0, e.sustain * (dur - t) / e.release) : e.sustain;
}

uint32_t NextNoise(uint32_t& state) {   // xorshift32: the same recipe always gives the same clip
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void Render(const Segment& s, std::vector<float>& mix, int channels, double gain) {
    const size_t total = mix.size() / static_cast<size_t>(channels);
    const size_t first = static_cast<size_t>(std::llround(s.start * kAudioSampleRate));
    const size_t count = static_cast<size_t>(std::llround(s.duration * kAudioSampleRate));
    const double angle = (s.pan + 1.0) * std::numbers::pi / 4.0;   // equal-power pan
    const double left = channels == 2 ? std::cos(angle) * std::numbers::sqrt2 : 1.0;
    const double right = std::sin(angle) * std::numbers::sqrt2;
    uint32_t noise = s.seed ? s.seed : 1;
    double held = 0.0, phase = 0.0;
    for (size_t i = 0; i < count && first + i < total; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        const double u = t / s.duration;
        double f = s.frequency;
        if (s.sweepTo > 0) f = s.exponential ? s.frequency * std::pow(s.sweepTo / s.frequency, u)
                                             : s.frequency + (s.sweepTo - s.frequency) * u;
        double v = 0.0;
        switch (s.wave) {
            case Wave::Sine: v = std::sin(2.0 * std::numbers::pi * phase); break;
            case Wave::Square: v = phase < s.duty ? 1.0 : -1.0; break;
            case Wave::Saw: v = 2.0 * phase - 1.0; break;
            case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Noise:
                if (i == 0 || f <= 0.0 || phase + f / kAudioSampleRate >= 1.0)
                    held = static_cast<double>(NextNoise(noise)) / 2147483647.5 - 1.0;
                v = held;
                break;
        }
        phase += f / kAudioSampleRate;
        phase -= std::floor(phase);
        v *= s.volume * gain * EnvelopeAt(s.envelope, t, s.duration);
        const size_t at = (first + i) * static_cast<size_t>(channels);
        mix[at] += static_cast<float>(v * left);
        if (channels == 2) mix[at + 1] += static_cast<float>(v * right);
    }
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Build(const Json& recipe, const std::string& name, std::string& error) {
    if (!recipe.is_object()) return error = "expected an object with \"segments\"", nullptr;
    ObjectReader r(recipe, "", error);
    double channels = 1, gain = 1, duration = -1;
    if (!r.OnlyKnown({"channels", "gain", "duration", "segments"}) || !r.Number("channels", channels, 1, 2) ||
        !r.Number("gain", gain, 0, 4) || !r.Number("duration", duration, 1e-4, kMaxDuration))
        return nullptr;
    if (channels != 1 && channels != 2) return r.Fail("channels", "expected 1 or 2"), nullptr;
    const Json* segs = recipe.contains("segments") ? &recipe["segments"] : nullptr;
    if (!segs || !segs->is_array() || segs->empty())
        return r.Fail("segments", segs ? "expected a non-empty list" : "missing"), nullptr;

    std::vector<Segment> parts;
    double cursor = 0.0, last = 0.0;
    for (size_t i = 0; i < segs->size(); ++i) {
        double end = 0.0;
        if (!ReadSegment((*segs)[i], cursor, static_cast<int>(i), parts, end, error)) return nullptr;
        cursor = end;
        last = std::max(last, end);
    }
    const double length = duration > 0 ? duration : last;
    const int ch = static_cast<int>(channels);
    const size_t frames = static_cast<size_t>(std::llround(length * kAudioSampleRate));
    // The length is known now; the samples are made when a device (or a tool) first wants them.
    return std::make_shared<AudioClip>(name, ch, frames, [parts = std::move(parts), frames, ch, gain] {
        std::vector<float> mix(frames * static_cast<size_t>(ch), 0.0f);
        for (const Segment& s : parts) Render(s, mix, ch, gain);
        for (float& v : mix) v = std::clamp(v, -1.0f, 1.0f);
        return mix;
    });
}

}  // namespace sk
