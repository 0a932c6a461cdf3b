#pragma once
// A serialized reference to a clip. In data it is the clip's name (see ClipLibrary.h), or null
// (or "") for a field left empty, which plays nothing. A name that does not resolve fails the
// load with the file, object and field.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldCodec.h"

namespace sk {

class ClipRef {
public:
    ClipRef() = default;
    // A reference to a clip built in code (or already resolved).
    ClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

    const AudioClip* get() const { return clip_.get(); }
    const AudioClip* operator->() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
    explicit operator bool() const { return clip_ != nullptr; }
    // The clip's name, or "" when empty.
    const std::string& name() const;
    // Two references are equal when they name the same clip object.
    bool operator==(const ClipRef& o) const { return clip_ == o.clip_; }

private:
    std::shared_ptr<const AudioClip> clip_;
};

template <>
struct FieldCodec<ClipRef> {
    static bool Read(const Json& j, ClipRef& v, LoadContext& ctx, std::string& err);
};

}  // namespace sk
