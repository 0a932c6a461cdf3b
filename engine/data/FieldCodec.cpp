/*
 * Turns JSON values into field values and reports a mismatch as a short reason. Number lists and
 * colours are written at once, while object references are queued in the load context, because the
 * object they name may not be built yet. Those queued steps run later and add the place in the
 * file to their own errors.
 */
#include "engine/data/FieldCodec.h"

#include <cstdlib>

namespace sk {

// Fills `out` as it goes, so a wrong entry late in the list leaves the earlier ones already
// written.
bool ReadFloats(const Json& j, float* out, int n, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        err = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            err = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            // A character that is no hex digit, as in "#12G456", stops the parse before the end
            // and leads to the error below.
            if (end && *end == '\0') {
                const bool alpha = s.size() == 9;
                // For "#FF800040" the shift drops the alpha byte and leaves FF8000; the low byte
                // 40 is 64, so alpha is about 0.25.
                const unsigned long rgb = alpha ? x >> 8 : x;
                v.r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
                v.g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
                v.b = static_cast<float>(rgb & 0xFF) / 255.0f;
                v.a = alpha ? static_cast<float>(x & 0xFF) / 255.0f : 1.0f;
                return true;
            }
        }
        err = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
    }
    // A list of three numbers leaves the fourth entry at 1, which makes the colour opaque.
    float c[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (!ReadFloats(j, c, 3, err)) return false;
    } else if (!ReadFloats(j, c, 4, err)) {
        err = "expected a colour [r, g, b] or [r, g, b, a]";
        return false;
    }
    v = Color{c[0], c[1], c[2], c[3]};
    return true;
}

bool CheckTemplateExists(const std::string& name, LoadContext& ctx, std::string& err) {
    // An empty name means no template and passes; without a world or a factory the name goes
    // unchecked.
    if (name.empty()) return true;
    TemplateFactory* f = ctx.world ? ctx.world->templateFactory() : nullptr;
    if (f && !f->Exists(name)) {
        const std::string why = f->LoadError(name);
        if (why.empty() || why.rfind("no template named", 0) == 0)
            err = why.empty() ? "no template named '" + name + "'" : why;
        else
            err = "template '" + name + "' does not load: " + why;
        return false;
    }
    return true;
}

bool DeferObjectRef(const Json& j, LoadContext& ctx, std::string& err,
                    std::function<bool(GameObject*, std::string&)> assign) {
    if (j.is_null()) return true;
    if (!j.is_string()) {
        err = "expected an object path";
        return false;
    }
    const std::string path = j.get<std::string>();
    // Taken now as text, because the fixup runs after reading has moved on from this field.
    const std::string where = ctx.Where();
    auto resolve = ctx.resolvePath;
    // The codecs' `assign` holds a reference to the field, so the field must not move before the
    // fixups have run.
    ctx.fixups.push_back([path, where, resolve, assign](std::string& e) {
        GameObject* o = resolve ? resolve(path) : nullptr;
        if (!o) {
            e = where + "no object at '" + path + "'";
            return false;
        }
        std::string why;
        if (!assign(o, why)) {
            e = where + why;
            return false;
        }
        return true;
    });
    return true;
}

}  // namespace sk
