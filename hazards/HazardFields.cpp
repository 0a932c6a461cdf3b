/*
 * Parses a collider field into a path and an index, then leaves the object lookup to
 * DeferObjectRef, whose callback picks the collider.
 */
#include "hazards/HazardFields.h"

#include <cstdlib>

namespace skarvel {

bool ReadColliderRef(const sk::Json& j, sk::Ref<sk::Collider>& v, sk::LoadContext& ctx, std::string& err) {
    if (j.is_null()) return v.Reset(), true;
    if (!j.is_string()) return err = "expected an object path, optionally followed by #index", false;
    std::string path = j.get<std::string>();
    int index = 0;
    // The last '#' splits the text, so "a#b#2" gives path "a#b" and index 2.
    if (auto hash = path.rfind('#'); hash != std::string::npos) {
        const std::string num = path.substr(hash + 1);
        char* end = nullptr;
        const long n = std::strtol(num.c_str(), &end, 10);
        // Text after the digits is refused, as in "2x".
        if (num.empty() || *end != '\0' || n < 0 || n > 64) return err = "bad collider index '" + num + "'", false;
        index = static_cast<int>(n);
        path = path.substr(0, hash);
    }
    // `v` is captured by reference, so the field must still exist when the callback runs.
    return sk::DeferObjectRef(sk::Json(path), ctx, err, [&v, index](sk::GameObject* o, std::string& e) {
        auto all = o->GetComponents<sk::Collider>();
        if (index >= static_cast<int>(all.size())) {
            e = "object '" + o->name + "' has no collider number " + std::to_string(index);
            return false;
        }
        v.Reset(all[static_cast<size_t>(index)]);
        return true;
    });
}

}  // namespace skarvel
