/*
 * Turns a recorded run into bytes and back, in memory or through a file. Encode writes the magic,
 * the format version, a JSON header with its length, the raw and packed sizes, and the zlib-packed
 * body of frames and ghost points. DecodeParts walks the same layout and hands over a run only
 * once its checks have passed. Writing and reading must handle the same fields in the same order,
 * so a change on one side needs the other side and the format version changed too.
 */
#include "replay/ReplayCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace skarvel {

namespace {

constexpr char kMagic[4] = {'S', 'K', 'R', 'P'};
// Past this a recording is taken as damaged rather than allocated: an hour of frames is far less.
constexpr uint32_t kMaxFrames = 60u * 60u * 60u * 4u;
// 256 MiB. The unpacked size comes from the file, so it is held to this before the buffer is made.
constexpr uint32_t kMaxBody = 256u << 20;

// Appends values to a byte string, integers low byte first whatever the machine. Floats go as
// their 32 bits, so a replay gets exactly the value recorded, with no rounding through text.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 is written as
    // AC 02: its low seven bits, 2C, plus the top bit, then 300 >> 7 = 2.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Str(const std::string& s) {
        Var(s.size());
        out_ += s;
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads back what Writer wrote, returning false rather than going past the end. Lengths are
// compared with the bytes left, not added to pos_, because a huge damaged length could wrap the
// sum. The input is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool U8(uint8_t& v) {
        if (pos_ >= in_.size()) return false;
        v = static_cast<uint8_t>(in_[pos_++]);
        return true;
    }
    bool U32(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!U8(b)) return false;
            v |= static_cast<uint32_t>(b) << (8 * i);
        }
        return true;
    }
    bool Var(uint64_t& v) {
        v = 0;
        // Ten bytes at most, at shifts 0 to 63; a tenth byte that still announces another fails
        // the read.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!U8(b)) return false;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool F32(float& f) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&f, &bits, 4);
        return true;
    }
    bool Str(std::string& s) {
        uint64_t n;
        if (!Var(n) || n > in_.size() - pos_) return false;
        s.assign(in_, pos_, n);
        pos_ += n;
        return true;
    }
    bool Bytes(size_t n, std::string& s) {
        if (n > in_.size() - pos_) return false;
        s.assign(in_, pos_, n);
        pos_ += n;
        return true;
    }
    bool done() const { return pos_ == in_.size(); }

private:
    const std::string& in_;
    size_t pos_ = 0;
};

// Held is 1, pressed 2 and released 4, so a button both held and pressed gives 3.
uint8_t LatchBits(const sk::ButtonLatch& b) {
    return static_cast<uint8_t>((b.held ? 1 : 0) | (b.pressed ? 2 : 0) | (b.released ? 4 : 0));
}
sk::ButtonLatch FromBits(uint8_t v) {
    sk::ButtonLatch b;
    b.held = v & 1;
    b.pressed = v & 2;
    b.released = v & 4;
    return b;
}

// Writes only buttons with a bit set, as a count and then pairs of index and bits. With button 4
// held and button 9 held and pressed, that is 2, 4, 1, 9, 3.
template <size_t N>
void WriteLatches(Writer& w, const std::array<sk::ButtonLatch, N>& latches) {
    size_t count = 0;
    for (const auto& l : latches) count += LatchBits(l) != 0;
    w.Var(count);
    for (size_t i = 0; i < N; ++i)
        if (const uint8_t bits = LatchBits(latches[i])) {
            w.Var(i);
            w.U8(bits);
        }
}

// Sets the listed buttons and leaves the rest alone, so the array must start idle; DecodeParts
// reads into newly made frames. An index of N or more fails before anything is stored.
template <size_t N>
bool ReadLatches(Reader& r, std::array<sk::ButtonLatch, N>& latches) {
    uint64_t count;
    if (!r.Var(count) || count > N) return false;
    for (uint64_t k = 0; k < count; ++k) {
        uint64_t i;
        uint8_t bits;
        if (!r.Var(i) || i >= N || !r.U8(bits)) return false;
        latches[i] = FromBits(bits);
    }
    return true;
}

// One frame's input: only what differs from an idle frame is written, so a frame costs a few
// bytes and a run of equal frames compresses to almost nothing.
void WriteFrame(Writer& w, const ReplayFrame& f) {
    const sk::InputFrame& in = f.input;
    w.F32(f.dt);
    w.U8(f.closeAdvert ? 1 : 0);
    w.Var(f.presses.size());
    for (const auto& p : f.presses) w.Str(p);
    WriteLatches(w, in.keys);
    WriteLatches(w, in.mouse);
    w.U8(in.hasPointer ? 1 : 0);
    if (in.hasPointer) {
        w.F32(in.pointer.x);
        w.F32(in.pointer.y);
    }
    w.F32(in.scroll.x);
    w.F32(in.scroll.y);
    w.Var(in.touches.size());
    for (const auto& t : in.touches) {
        // The id passes through an unsigned type, so a negative one survives but takes ten bytes:
        // -1 becomes 2^64 - 1.
        w.Var(static_cast<uint64_t>(t.id));
        w.F32(t.position.x);
        w.F32(t.position.y);
        w.U8(static_cast<uint8_t>((t.began ? 1 : 0) | (t.ended ? 2 : 0)));
    }
    // One bit for each connected pad: pads 0 and 2 give 1 + 4 = 5. The others write nothing more,
    // and the reader needs the mask to know whose buttons and axes come next.
    uint8_t padMask = 0;
    for (size_t p = 0; p < in.pads.size(); ++p)
        if (in.pads[p].connected) padMask |= static_cast<uint8_t>(1u << p);
    w.U8(padMask);
    for (const auto& pad : in.pads) {
        if (!pad.connected) continue;
        WriteLatches(w, pad.buttons);
        for (float a : pad.axes) w.F32(a);
    }
    w.Var(in.axisValues.size());
    for (const auto& [name, value] : in.axisValues) {
        w.Str(name);
        w.F32(value);
    }
    w.Str(in.text);
    w.F32(in.screenSize.x);
    w.F32(in.screenSize.y);
}

// Mirror of WriteFrame, field for field. Counts are bounded before the vectors are resized, so a
// damaged count fails instead of allocating. On false the frame may be half filled, and
// DecodeParts drops the whole run.
bool ReadFrame(Reader& r, ReplayFrame& f) {
    sk::InputFrame& in = f.input;
    uint8_t close;
    uint64_t presses;
    if (!r.F32(f.dt) || !r.U8(close) || close > 1 || !r.Var(presses) || presses > 64) return false;
    f.closeAdvert = close != 0;
    f.presses.resize(presses);
    for (auto& p : f.presses)
        if (!r.Str(p)) return false;
    if (!ReadLatches(r, in.keys) || !ReadLatches(r, in.mouse)) return false;
    uint8_t pointer;
    if (!r.U8(pointer)) return false;
    in.hasPointer = pointer != 0;
    if (in.hasPointer && (!r.F32(in.pointer.x) || !r.F32(in.pointer.y))) return false;
    if (!r.F32(in.scroll.x) || !r.F32(in.scroll.y)) return false;
    uint64_t touches;
    if (!r.Var(touches) || touches > 32) return false;
    in.touches.resize(touches);
    for (auto& t : in.touches) {
        uint64_t id;
        uint8_t flags;
        if (!r.Var(id) || !r.F32(t.position.x) || !r.F32(t.position.y) || !r.U8(flags)) return false;
        t.id = static_cast<int64_t>(id);
        t.began = flags & 1;
        t.ended = flags & 2;
    }
    uint8_t padMask;
    if (!r.U8(padMask)) return false;
    for (size_t p = 0; p < in.pads.size(); ++p) {
        if (!(padMask & (1u << p))) continue;
        auto& pad = in.pads[p];
        pad.connected = true;
        if (!ReadLatches(r, pad.buttons)) return false;
        for (float& a : pad.axes)
            if (!r.F32(a)) return false;
    }
    uint64_t axes;
    if (!r.Var(axes) || axes > 64) return false;
    in.axisValues.resize(axes);
    for (auto& [name, value] : in.axisValues)
        if (!r.Str(name) || !r.F32(value)) return false;
    return r.Str(in.text) && r.F32(in.screenSize.x) && r.F32(in.screenSize.y);
}

// The part of a run that can be read without unpacking the body. FromHeader asks for each key by
// name, so a key renamed or dropped here makes decoding fail. The position hash goes as decimal
// text.
nlohmann::json Header(const ReplayRun& run) {
    nlohmann::json save = nlohmann::json::array();
    for (const auto& e : run.save) save.push_back({e.key, e.type, e.value});
    return {
        {"level", run.level},
        {"seed", run.seed},
        {"character", run.character},
        {"ads", run.ads},
        {"catalogue", run.catalogue},
        {"save", save},
        {"clock",
         {{"time", run.clock.time},
          {"unscaledTime", run.clock.unscaledTime},
          {"fixedTime", run.clock.fixedTime},
          {"accumulator", run.clock.accumulator},
          {"smoothDeltaTime", run.clock.smoothDeltaTime},
          {"timeScale", run.clock.timeScale},
          {"frameCount", run.clock.frameCount}}},
        {"random", {run.random[0], run.random[1], run.random[2], run.random[3]}},
        {"levelRandom", {run.levelRandom[0], run.levelRandom[1], run.levelRandom[2], run.levelRandom[3]}},
        {"pressedInFrame", run.pressedInFrame},
        {"pressDt", run.pressDt},
        {"result",
         {{"line", run.resultLine},
          {"won", run.won},
          {"stars", run.stars},
          {"seconds", run.seconds},
          {"positionHash", std::to_string(run.positionHash)}}},
    };
}

// Throws when a key is missing, a type doesn't fit or the hash isn't a number; DecodeParts turns
// that into an error text. Save entries are appended, so the run passed in must be new.
void FromHeader(const nlohmann::json& h, ReplayRun& run) {
    run.level = h.at("level").get<std::string>();
    run.seed = h.at("seed").get<uint64_t>();
    run.character = h.at("character").get<int>();
    run.ads = h.at("ads").get<std::string>();
    run.catalogue = h.at("catalogue").get<std::string>();
    for (const auto& e : h.at("save"))
        run.save.push_back({e.at(0).get<std::string>(), e.at(1).get<std::string>(), e.at(2).get<std::string>()});
    const auto& c = h.at("clock");
    run.clock.time = c.at("time").get<double>();
    run.clock.unscaledTime = c.at("unscaledTime").get<double>();
    run.clock.fixedTime = c.at("fixedTime").get<double>();
    run.clock.accumulator = c.at("accumulator").get<double>();
    run.clock.smoothDeltaTime = c.at("smoothDeltaTime").get<float>();
    run.clock.timeScale = c.at("timeScale").get<float>();
    run.clock.frameCount = c.at("frameCount").get<uint64_t>();
    const auto& rnd = h.at("random");
    for (int i = 0; i < 4; ++i) run.random[i] = rnd.at(static_cast<size_t>(i)).get<uint32_t>();
    const auto& level = h.at("levelRandom");
    for (int i = 0; i < 4; ++i) run.levelRandom[i] = level.at(static_cast<size_t>(i)).get<uint32_t>();
    run.pressedInFrame = h.at("pressedInFrame").get<bool>();
    run.pressDt = h.at("pressDt").get<float>();
    const auto& res = h.at("result");
    run.resultLine = res.at("line").get<std::string>();
    run.won = res.at("won").get<bool>();
    run.stars = res.at("stars").get<int>();
    run.seconds = res.at("seconds").get<double>();
    run.positionHash = std::stoull(res.at("positionHash").get<std::string>());
}

}  // namespace

std::string ReplayCodec::Encode(const ReplayRun& run) {
    Writer body;
    body.Var(run.frames.size());
    for (const auto& f : run.frames) WriteFrame(body, f);
    body.Var(run.ghost.size());
    for (const auto& g : run.ghost) {
        body.F32(g.position.x);
        body.F32(g.position.y);
        body.F32(g.position.z);
        body.F32(g.yaw);
    }
    const std::string& raw = body.bytes();
    // Room for the worst case; compress2 then replaces packedSize with the bytes really used, and
    // the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);

    Writer out;
    out.bytes().append(kMagic, 4);
    out.U32(kReplayFormatVersion);
    const std::string header = Header(run).dump();
    out.U32(static_cast<uint32_t>(header.size()));
    out.bytes() += header;
    out.U32(static_cast<uint32_t>(raw.size()));
    out.U32(static_cast<uint32_t>(packed.size()));
    out.bytes() += packed;
    return std::move(out.bytes());
}

bool ReplayCodec::Decode(const std::string& bytes, ReplayRun& out, std::string& error) {
    return DecodeParts(bytes, out, error, true);
}

// Fills a local run and moves it into out at the end, so a failure leaves out untouched. Without
// frames it stops after the header: frames and ghost come back empty, and damage inside the packed
// body goes unnoticed.
bool ReplayCodec::DecodeParts(const std::string& bytes, ReplayRun& out, std::string& error, bool withFrames) {
    Reader r(bytes);
    std::string magic;
    if (!r.Bytes(4, magic) || std::memcmp(magic.data(), kMagic, 4) != 0) {
        error = "not a recorded run";
        return false;
    }
    uint32_t version;
    if (!r.U32(version)) {
        error = "damaged recording (no format version)";
        return false;
    }
    // Checked before the header, because another format may lay out what follows differently.
    if (version != kReplayFormatVersion) {
        error = "recorded in format " + std::to_string(version) + ", but this game plays format " +
                std::to_string(kReplayFormatVersion) + " only";
        return false;
    }
    ReplayRun run;
    uint32_t headerSize, rawSize, packedSize;
    std::string header, packed;
    // The chain reads the fields in file order and stops at the first failure, so rawSize is set
    // by the time it is compared.
    if (!r.U32(headerSize) || !r.Bytes(headerSize, header) || !r.U32(rawSize) || !r.U32(packedSize) ||
        rawSize > kMaxBody || !r.Bytes(packedSize, packed) || !r.done()) {
        error = "damaged recording (truncated or with bytes past its end)";
        return false;
    }
    try {
        FromHeader(nlohmann::json::parse(header), run);
    } catch (const std::exception& e) {
        error = std::string("damaged recording (header: ") + e.what() + ")";
        return false;
    }
    if (!withFrames) {
        out = std::move(run);
        return true;
    }
    std::string raw(rawSize, '\0');
    uLongf unpacked = rawSize;
    // uncompress takes the buffer size in unpacked and gives back the bytes written. Fewer than
    // rawSize means the file's own sizes disagree, which is refused like a zlib error.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &unpacked, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpacked != rawSize) {
        error = "damaged recording (frames do not unpack)";
        return false;
    }
    Reader body(raw);
    uint64_t frames, ghosts;
    // The limit, 864,000 frames, is applied before the resize, and only to a count that was really
    // read.
    bool ok = body.Var(frames) && frames <= kMaxFrames;
    if (ok) {
        run.frames.resize(frames);
        for (auto& f : run.frames)
            if (!(ok = ReadFrame(body, f))) break;
    }
    // Skipped once a frame has failed, since the reader then no longer stands at the ghost count.
    ok = ok && body.Var(ghosts) && ghosts <= kMaxFrames;
    if (ok) {
        run.ghost.resize(ghosts);
        for (auto& g : run.ghost)
            if (!(ok = body.F32(g.position.x) && body.F32(g.position.y) && body.F32(g.position.z) && body.F32(g.yaw)))
                break;
    }
    if (!ok || !body.done()) {
        error = "damaged recording (frames)";
        return false;
    }
    out = std::move(run);
    return true;
}

bool ReplayCodec::Write(const std::string& path, const ReplayRun& run, std::string& error) {
    // Written beside and renamed over, so a crash mid-write never leaves half a recording.
    const std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        const std::string bytes = Encode(run);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f.good()) {
            error = tmp + ": cannot write the recording";
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The temporary name only adds a suffix, so both paths share a folder. The stream was closed
    // at the end of its block above.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// Reads the file whole, in binary mode. An empty file succeeds with no bytes and is turned down
// later by the magic check.
bool ReplayCodec::ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    bytes = ss.str();
    return true;
}

bool ReplayCodec::Read(const std::string& path, ReplayRun& run, std::string& error) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return false;
    if (!DecodeParts(bytes, run, error, true)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Still loads the whole file; what it saves is unpacking and parsing the frames.
bool ReplayCodec::ReadHeader(const std::string& path, ReplayRun& run, std::string& error) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return false;
    if (!DecodeParts(bytes, run, error, false)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace skarvel
