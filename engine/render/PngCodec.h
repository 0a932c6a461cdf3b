#pragma once
// PNG encoding and decoding of pictures (stb_image / stb_image_write): screenshots, the profile
// photo, pictures from the asset folder.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace sk {

struct PngCodec {
    // The picture as PNG bytes; false (with `error`) for an empty picture.
    static bool Encode(const Picture& pic, std::vector<uint8_t>& out, std::string& error);
    // Decodes PNG (or any format stb_image reads) bytes into RGBA; false with the reason.
    static bool Decode(const uint8_t* data, size_t size, Picture& out, std::string& error);
    // Writes the picture as a PNG file; false with an error naming the path.
    static bool Write(const std::string& path, const Picture& pic, std::string& error);
    // Reads a picture file; false with an error naming the path and the fault.
    static bool Read(const std::string& path, Picture& out, std::string& error);
};

}  // namespace sk
