/*
 * Turns a surface name into a picture, from disk when possible and from SurfaceGenerator
 * otherwise. Load asks ReadFile first; if any check there fails it generates the picture, hands it
 * to WriteFile for the next launch and returns it whether or not the write worked. Provide runs
 * Load for every known name, so a first launch draws them all. The folder path is the only state
 * kept between calls.
 */
#include "engine/render/SurfaceCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/SurfaceGenerator.h"

namespace sk {

namespace {

constexpr char kMagic[8] = {'S', 'K', 'S', 'U', 'R', 'F', '\n', '\0'};

// Header: magic, version, width, height, FNV-1a of the pixels; then the PNG.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    // Fills bytes 20 to 23 so the checksum starts at 24 and the struct is 32 bytes without hidden
    // padding. That matters because the struct is copied raw to and from the file, in the
    // machine's byte order.
    uint32_t reserved;
    uint64_t checksum;
};

uint64_t Checksum(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string SurfaceCache::FileFor(const std::string& name) const { return folder_ + "/" + name + ".surface"; }

bool SurfaceCache::ReadFile(const std::string& path, Picture& out) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Header h{};
    // Something has to follow the header. This also keeps the copy below within the buffer and the
    // PNG length, size minus 32, from wrapping round.
    if (bytes.size() <= sizeof h) return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != static_cast<uint32_t>(SurfaceGenerator::kVersion)) return false;
    if (h.width != static_cast<uint32_t>(SurfaceGenerator::kSize) || h.height != h.width) return false;
    Picture pic;
    std::string error;
    if (!PngCodec::Decode(bytes.data() + sizeof h, bytes.size() - sizeof h, pic, error)) return false;
    // The checksum covers the decoded pixels, not the PNG bytes, so it can only be tested after
    // decoding.
    if (pic.width != static_cast<int>(h.width) || pic.height != static_cast<int>(h.height) || Checksum(pic.pixels) != h.checksum)
        return false;
    out = std::move(pic);
    return true;
}

void SurfaceCache::WriteFile(const std::string& path, const Picture& pic) const {
    std::vector<uint8_t> png;
    std::string error;
    std::error_code ec;
    // The error is not looked at here: without the folder the temporary file fails to open, and
    // that is reported below.
    std::filesystem::create_directories(folder_, ec);
    if (!PngCodec::Encode(pic, png, error)) {
        std::fprintf(stderr, "skarvel: surface cache %s: %s\n", path.c_str(), error.c_str());
        return;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = static_cast<uint32_t>(SurfaceGenerator::kVersion);
    h.width = static_cast<uint32_t>(pic.width);
    h.height = static_cast<uint32_t>(pic.height);
    h.checksum = Checksum(pic.pixels);
    // Written beside and renamed over, so a launch cut short never leaves half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "skarvel: surface cache %s: cannot write\n", temp.c_str());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // The block above has ended, so the stream is flushed and closed before the file gets its
    // final name. The rename replaces an existing file, which is how a rejected one is renewed.
    std::filesystem::rename(temp, path, ec);
    if (ec) std::fprintf(stderr, "skarvel: surface cache %s: %s\n", path.c_str(), ec.message().c_str());
}

Picture SurfaceCache::Load(const std::string& name, Source* source) {
    // An unknown name leaves `source` unset.
    if (!SurfaceGenerator::Has(name)) return {};
    const std::string path = FileFor(name);
    std::error_code ec;
    const bool present = std::filesystem::exists(path, ec);
    Picture pic;
    if (present && ReadFile(path, pic)) {
        if (source) *source = Source::Read;
        return pic;
    }
    if (present) std::fprintf(stderr, "skarvel: surface cache %s is damaged or out of date; drawing it again\n", path.c_str());
    pic = SurfaceGenerator::Generate(name);
    WriteFile(path, pic);
    // `present` was taken before the write, so it still tells a rejected file (Redrawn) from a
    // missing one (Drawn).
    if (source) *source = present ? Source::Redrawn : Source::Drawn;
    return pic;
}

void SurfaceCache::Provide(PictureLibrary& library) {
    for (const std::string& name : SurfaceGenerator::Names()) library.Add(SurfaceGenerator::kPrefix + name, Load(name));
}

}  // namespace sk
