/*
 * Turns a JSON recipe into a clip whose samples are synthesized on demand. Build checks the recipe
 * and flattens its layers and melodies into one list of Segments, timed in seconds. The clip gets
 * a factory that opens a SynthStream over that shared, constant list. Each stream owns one Voice
 * per segment, at the same index, so streams of the same clip do not disturb each other. The first
 * fault stops the reading and comes back as false or null, with its message in the error string.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

namespace sk {

namespace {

using Json = nlohmann::json;

// The order must match the list of wave names in ReadSegment, whose index is cast to this type.
enum class Wave { Sine, Square, Saw, Triangle, Noise };

// The short default attack and release ramp the sound in and out, since a tone switched abruptly
// clicks.
struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
};

// One sounding stretch of the mix. For a melody, ReadSegment stores one of these per note, with
// that note's own start and length.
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
    // The JSON object and the error string are held by reference, so both must outlive the reader.
    ObjectReader(const Json& j, std::string where, std::string& err) : j_(j), where_(std::move(where)), err_(err) {}

    bool Has(const char* key) const { return j_.contains(key); }

    // An absent optional field leaves `out` untouched, so callers put the default there first.
    bool Number(const char* key, double& out, double lo, double hi, bool required = false) {
        auto it = j_.find(key);
        if (it == j_.end()) return !required || Fail(key, "missing");
        if (!it->is_number()) return Fail(key, "expected a number");
        const double v = it->get<double>();
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // too.
        if (!(v >= lo && v <= hi))
            return Fail(key, "expected a number from " + Text(lo) + " to " + Text(hi));
        out = v;
        return true;
    }

    // Gives the index of the matching name. A value that is not a string skips the search and ends
    // in the same error as an unknown name.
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

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const char* key, const std::string& why) {
        err_ = where_ + "field '" + key + "': " + why;
        return false;
    }

private:
    // Trims the six decimals of to_string: 0.050000 becomes 0.05, and 120.000000 becomes 120. and
    // then 120. The point stops the trimming before it reaches the zero of 120.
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
    // A double holds every 32-bit integer exactly, and the range check below keeps the later cast
    // to uint32_t defined.
    double seed = 1;
    if (!r.Number("start", s.start, 0, ClipSynth::kMaxDuration) ||
        !r.Number("duration", s.duration, 1e-4, ClipSynth::kMaxDuration, true) ||
        !r.Choice("wave", wave, {"sine", "square", "saw", "triangle", "noise"}) ||
        !r.Choice("sweep", sweep, {"linear", "exponential"}) || !r.Number("volume", s.volume, 0, 1) ||
        !r.Number("duty", s.duty, 0.05, 0.95) || !r.Number("pan", s.pan, -1, 1) ||
        !r.Number("seed", seed, 0, 4294967295.0))
        return false;
    // Choice accepts an absent field and would leave index 0, a sine, so presence is checked
    // separately.
    if (!r.Has("wave")) return r.Fail("wave", "missing");
    s.wave = static_cast<Wave>(wave);
    s.exponential = sweep == 1;
    s.seed = static_cast<uint32_t>(seed);
    // The contains test must come first, because operator[] on a const json requires the key to
    // exist.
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
            // With start 1.0, duration 0.25 and notes 440, 0, 660, segments begin at 1.0 and 1.5,
            // and the end below is 1.75.
            n.start = s.start + static_cast<double>(i) * noteLength;
            n.duration = noteLength;
            n.frequency = notes[i].get<double>();
            // For noise, 0 is kept, since there it means a new random value on every sample.
            if (n.frequency > 0 || !tone) out.push_back(n);   // 0 is a rest
        }
        // Counts rests as well, so a melody ending in a rest still delays the next segment.
        end = s.start + noteLength * static_cast<double>(notes.size());
    } else {
        // A tone must give at least 1 Hz; noise may leave the frequency out or set it to 0.
        if (!r.Number("frequency", s.frequency, tone ? 1 : 0, 20000, tone) ||
            !r.Number("sweepTo", s.sweepTo, 1, 20000))
            return false;
        if (r.Has("sweepTo") && !r.Has("frequency")) return r.Fail("sweepTo", "needs 'frequency'");
        out.push_back(s);
        end = s.start + s.duration;
    }
    // Build takes the latest end as the default clip length, so this check bounds that length too.
    if (end > ClipSynth::kMaxDuration) return r.Fail("duration", "the segment ends after the longest clip allowed");
    return true;
}

double EnvelopeAt(const Envelope& e0, double t, double dur) {
    Envelope e = e0;
    const double phases = e.attack + e.decay + e.release;
    if (phases > dur) {   // shorten every phase alike so the shape still fits
        // Attack 0.1, decay 0.1 and release 0.2 on a 0.2 s note give k = 0.5, hence 0.05, 0.05 and
        // 0.1.
        const double k = dur / phases;
        e.attack *= k, e.decay *= k, e.release *= k;
    }
    // A phase of length zero fails its test, so neither this line nor the next divides by zero.
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    if (t < dur - e.release) return e.sustain;
    // Falls in a straight line from the sustain level to 0 at the end: sustain 0.5 and release 0.1
    // give 0.25 when 0.05 s are left.
    return e.release > 0 ? std::max(0.0, e.sustain * (dur - t) / e.release) : e.sustain;
}

uint32_t NextNoise(uint32_t& state) {   // xorshift32: the same recipe always gives the same clip
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Where one segment's rendering stands: its oscillator carries on from block to block.
struct Voice {
    size_t first = 0, count = 0;   // frames: where the segment starts, how long it sounds
    double left = 1.0, right = 1.0;
    uint32_t noise = 1;
    // `held` is the noise value being repeated; `phase` is the position within the current period,
    // from 0 up to but not including 1.
    double held = 0.0, phase = 0.0;
};

Voice VoiceFor(const Segment& s, int channels) {
    Voice v;
    v.first = static_cast<size_t>(std::llround(s.start * kAudioSampleRate));
    v.count = static_cast<size_t>(std::llround(s.duration * kAudioSampleRate));
    // Pan -1 gives angle 0, so left is about 1.414 and right 0; pan 0 gives both sides a gain of
    // 1.
    const double angle = (s.pan + 1.0) * std::numbers::pi / 4.0;   // equal-power pan
    // Mono uses only this gain, fixed at 1, so pan has no effect there.
    v.left = channels == 2 ? std::cos(angle) * std::numbers::sqrt2 : 1.0;
    v.right = std::sin(angle) * std::numbers::sqrt2;
    // Xorshift never leaves state 0, so seed 0 is replaced and sounds the same as seed 1.
    v.noise = s.seed ? s.seed : 1;
    return v;
}

// Adds the segment's samples i (counted from its own start) in [from, to) to `mix`, which holds
// the frames from `mixFirst` on. Calls must come in order of i: the oscillator state runs on.
void Render(const Segment& s, Voice& o, size_t from, size_t to, float* mix, size_t mixFirst, int channels,
            double gain) {
    for (size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        const double u = t / s.duration;
        double f = s.frequency;
        // Halfway from 220 to 880 Hz, the exponential sweep is at 440 and the linear one at 550.
        if (s.sweepTo > 0) f = s.exponential ? s.frequency * std::pow(s.sweepTo / s.frequency, u)
                                             : s.frequency + (s.sweepTo - s.frequency) * u;
        double v = 0.0;
        switch (s.wave) {
            case Wave::Sine: v = std::sin(2.0 * std::numbers::pi * o.phase); break;
            case Wave::Square: v = o.phase < s.duty ? 1.0 : -1.0; break;
            case Wave::Saw: v = 2.0 * o.phase - 1.0; break;
            // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down.
            case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(o.phase - 0.5); break;
            case Wave::Noise:
                // Draws on the first sample, on every sample without a rate, and otherwise when
                // this step completes a period. At a quarter of the sample rate, samples 0, 3, 7
                // and 11 draw. The division maps the 32-bit range onto -1 to 1.
                if (i == 0 || f <= 0.0 || o.phase + f / kAudioSampleRate >= 1.0)
                    o.held = static_cast<double>(NextNoise(o.noise)) / 2147483647.5 - 1.0;
                v = o.held;
                break;
        }
        // Adding up the phase, instead of computing it from time and the current frequency, keeps
        // the wave free of jumps during a sweep.
        o.phase += f / kAudioSampleRate;
        o.phase -= std::floor(o.phase);
        v *= s.volume * gain * EnvelopeAt(s.envelope, t, s.duration);
        // Turns a segment sample into a block position: with first 1000, i 50 and mixFirst 1024,
        // it is frame 26, index 52 in stereo.
        const size_t at = (o.first + i - mixFirst) * static_cast<size_t>(channels);
        mix[at] += static_cast<float>(v * o.left);
        if (channels == 2) mix[at + 1] += static_cast<float>(v * o.right);
    }
}

// Renders a recipe's mix block by block: every segment that sounds in the block adds its part,
// then the block is clamped. Reading it whole or in pieces gives the same samples.
class SynthStream : public ClipStream {
public:
    SynthStream(std::shared_ptr<const std::vector<Segment>> parts, size_t frames, int channels, double gain)
        : parts_(std::move(parts)), frames_(frames), channels_(channels), gain_(gain) {
        voices_.reserve(parts_->size());
        for (const Segment& s : *parts_) voices_.push_back(VoiceFor(s, channels_));
    }

    size_t Read(float* out, size_t frames) override {
        // at_ never passes frames_, so the unsigned subtraction cannot wrap, and reads after the
        // end return 0.
        const size_t n = std::min(frames, frames_ - at_);
        const size_t ch = static_cast<size_t>(channels_);
        std::fill_n(out, n * ch, 0.0f);
        for (size_t k = 0; k < voices_.size(); ++k) {
            Voice& o = voices_[k];
            const size_t end = std::min(o.first + o.count, frames_);   // the clip's end cuts a segment short
            // For a block of frames 1024 to 1536 and a segment at 1000 lasting 100, the overlap is
            // 1024 to 1100, which Render gets as samples 24 to 100. Without overlap, from is not
            // below to and the segment is skipped.
            const size_t from = std::max(o.first, at_), to = std::min(end, at_ + n);
            if (from < to) Render((*parts_)[k], o, from - o.first, to - o.first, out, at_, channels_, gain_);
        }
        // Clamping waits until all segments are added, so loud layers that partly cancel are not
        // distorted.
        for (size_t i = 0; i < n * ch; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
        at_ += n;
        return n;
    }

private:
    std::shared_ptr<const std::vector<Segment>> parts_;
    std::vector<Voice> voices_;
    size_t frames_;
    int channels_;
    double gain_;
    size_t at_ = 0;
};

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Build(const Json& recipe, const std::string& name, std::string& error) {
    if (!recipe.is_object()) return error = "expected an object with \"segments\"", nullptr;
    ObjectReader r(recipe, "", error);
    // Duration -1 means not given, since accepted values are positive. Channels is read as a
    // double, so 1.5 passes the range check and is refused by the test after it.
    double channels = 1, gain = 1, duration = -1;
    if (!r.OnlyKnown({"channels", "gain", "duration", "segments"}) || !r.Number("channels", channels, 1, 2) ||
        !r.Number("gain", gain, 0, 4) || !r.Number("duration", duration, 1e-4, kMaxDuration))
        return nullptr;
    if (channels != 1 && channels != 2) return r.Fail("channels", "expected 1 or 2"), nullptr;
    const Json* segs = recipe.contains("segments") ? &recipe["segments"] : nullptr;
    if (!segs || !segs->is_array() || segs->empty())
        return r.Fail("segments", segs ? "expected a non-empty list" : "missing"), nullptr;

    std::vector<Segment> parts;
    // `cursor` is the end of the previous segment in the list and `last` the latest end so far.
    // After segments at 0 to 2 and 0 to 0.5, the next starts at 0.5 by default, but the clip still
    // lasts 2 s.
    double cursor = 0.0, last = 0.0;
    for (size_t i = 0; i < segs->size(); ++i) {
        double end = 0.0;
        if (!ReadSegment((*segs)[i], cursor, static_cast<int>(i), parts, end, error)) return nullptr;
        cursor = end;
        last = std::max(last, end);
    }
    // A given duration wins over the segments: a shorter one cuts them off, a longer one adds
    // silence.
    const double length = duration > 0 ? duration : last;
    const int ch = static_cast<int>(channels);
    const size_t frames = static_cast<size_t>(std::llround(length * kAudioSampleRate));
    // The length is known now; the samples are made when a device (or a tool) first wants them.
    auto shared = std::make_shared<const std::vector<Segment>>(std::move(parts));
    // The factory shares ownership of the segment list, so the JSON recipe is no longer needed,
    // and each stream it opens starts at frame 0.
    return std::make_shared<AudioClip>(name, ch, frames, [shared, frames, ch, gain]() -> std::unique_ptr<ClipStream> {
        return std::make_unique<SynthStream>(shared, frames, ch, gain);
    });
}

}  // namespace sk
