/*
 * Reads an animator controller from scene JSON: null clears it, a string names the graph to
 * resolve, and anything else is an error.
 */
#include "engine/anim/AnimController.h"

#include "engine/anim/AnimGraphLibrary.h"

namespace sk {

bool FieldCodec<AnimController>::Read(const Json& j, AnimController& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string()) return err = "expected an animator graph name", false;
    v.name = j.get<std::string>();
    v.graph = AnimGraphLibrary::Resolve(ctx.world, v.name, err);
    return v.graph != nullptr;
}

}  // namespace sk
