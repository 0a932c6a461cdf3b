#pragma once
// Keeps the code-drawn surfaces (SurfaceGenerator) in the data folder, so a launch after the
// first reads them instead of drawing them again. A cache file carries the drawing's version, its
// size and a checksum of its pixels ahead of the PNG; a file that is missing, of another version,
// cut short or altered is drawn afresh and written over, never shown.

#include <string>

#include "engine/render/Picture.h"

namespace sk {

class PictureLibrary;

class SurfaceCache {
public:
    enum class Source { Read, Drawn, Redrawn };

    // `folder` holds the cache files (made when first written to).
    explicit SurfaceCache(std::string folder) : folder_(std::move(folder)) {}

    // The surface `name`: from its cache file when that is sound, otherwise drawn and written
    // (a write that fails is reported on stderr and the drawing still returned). Empty for a
    // name SurfaceGenerator does not know.
    Picture Load(const std::string& name, Source* source = nullptr);
    // Every surface, added to `library` under "surface:NAME".
    void Provide(PictureLibrary& library);

    std::string FileFor(const std::string& name) const;

private:
    bool ReadFile(const std::string& path, Picture& out) const;
    void WriteFile(const std::string& path, const Picture& pic) const;

    std::string folder_;
};

}  // namespace sk
