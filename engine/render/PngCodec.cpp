/*
 * Converts between Picture and encoded image bytes through stb, in memory or by way of a file.
 * Write and Read are thin layers over Encode and Decode that handle the file and put its path in
 * front of the error. Failures are reported by the return value and the error text.
 */
#include "engine/render/PngCodec.h"

#include <climits>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

namespace sk {

bool PngCodec::Encode(const Picture& pic, std::vector<uint8_t>& out, std::string& error) {
    // The pixel count must match exactly, because stb reads width * height * 4 bytes from the bare
    // pointer.
    if (pic.empty() || pic.pixels.size() != static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4) {
        error = "cannot encode an empty picture";
        return false;
    }
    out.clear();
    // The lambda captures nothing, so it converts to the plain function pointer stb expects; the
    // vector travels through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(sink, &out, pic.width, pic.height, 4, pic.pixels.data(), pic.width * 4)) {
        error = "PNG encoding failed";
        return false;
    }
    return true;
}

bool PngCodec::Decode(const uint8_t* data, size_t size, Picture& out, std::string& error) {
    // stb takes the length as an int, so larger sizes are refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "no picture data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // Copies the pixels before stb's buffer is freed.
    out.pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

bool PngCodec::Write(const std::string& path, const Picture& pic, std::string& error) {
    std::vector<uint8_t> bytes;
    // Encoding comes before opening, so a picture that cannot be encoded does not truncate an
    // existing file.
    if (!Encode(pic, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows up in the test below.
    f.close();
    if (!f) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

bool PngCodec::Read(const std::string& path, Picture& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot open the file";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!Decode(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace sk
