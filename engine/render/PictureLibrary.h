#pragma once
// Pictures by name, for materials, billboards, particles and UI images. A name resolves, in order,
// to a picture the game added at run time (Add), to the file assets/pictures/NAME.png, or to a
// code-drawn picture (PictureGenerator: "star", "solid:#FF8800", ...). A file therefore overrides
// a code-drawn picture of the same name, so art can replace the built-in icons one by one.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Picture.h"

namespace sk {

class PictureLibrary {
public:
    // `assetsRoot` is the asset folder (pictures live in its "pictures" folder).
    explicit PictureLibrary(std::string assetsRoot);

    // The picture called `name`, loaded or drawn once and kept; null (with `error`) when there is
    // no such picture or its file is broken.
    std::shared_ptr<const Picture> Get(const std::string& name, std::string* error = nullptr);
    // Whether `name` resolves, without decoding anything.
    bool Exists(const std::string& name) const;
    // Adds or replaces a run-time picture (the profile photo); drawers pick the new one up.
    void Add(const std::string& name, Picture picture);
    void Remove(const std::string& name);

    const std::string& root() const { return root_; }
    // The file a name would be read from ("" for names that cannot be file names).
    static std::string FileFor(const std::string& assetsRoot, const std::string& name);

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> added_;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> cache_;
    std::unordered_map<std::string, std::string> failures_;
};

}  // namespace sk
