/*
 * Reads a clip field from JSON by looking its name up in the world's ClipLibrary, and gives a
 * clip's name back by reference.
 */
#include "engine/audio/ClipRef.h"

#include "engine/audio/ClipLibrary.h"

namespace sk {

const std::string& ClipRef::name() const {
    // A static empty string, so the returned reference outlives the call.
    static const std::string none;
    return clip_ ? clip_->name() : none;
}

bool FieldCodec<ClipRef>::Read(const Json& j, ClipRef& v, LoadContext& ctx, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = {}, true;
    if (!j.is_string()) return err = "expected a clip name", false;
    ClipLibrary* lib = ctx.world ? ClipLibrary::For(*ctx.world) : nullptr;
    if (!lib) return err = "no clip library to find clip '" + j.get<std::string>() + "' in", false;
    // Get fills err on failure, and v keeps its previous value.
    auto clip = lib->Get(j.get<std::string>(), err);
    if (!clip) return false;
    v = ClipRef(std::move(clip));
    return true;
}

}  // namespace sk
