#pragma once
// How a serialized field reads its JSON value. Specialise FieldCodec<V> for new value kinds
// (the audio, render and UI layers add clips, pictures, materials...). Read returns false with a
// short reason ("expected a number") when the value does not fit.

#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"

namespace sk {

using Json = nlohmann::json;

// An RGBA colour with components 0..1. JSON: [r,g,b] or [r,g,b,a] or "#RRGGBB[AA]".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static bool Read(const Json& j, V& v, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) return err = "expected a whole number", false;
        v = j.get<V>();
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static bool Read(const Json& j, V& v, LoadContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        v = j.get<V>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
};

bool ReadFloats(const Json& j, float* out, int n, std::string& err);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static bool Read(const Json& j, glm::vec<N, float, glm::defaultp>& v, LoadContext&, std::string& err) {
        return ReadFloats(j, &v[0], N, err);
    }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const Json& j, glm::quat& v, LoadContext&, std::string& err) {
        glm::vec3 e;
        if (!ReadFloats(j, &e[0], 3, err)) return false;
        v = EulerToQuat(e);
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext& ctx, std::string& err);
};

bool CheckTemplateExists(const std::string& name, LoadContext& ctx, std::string& err);

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& v, LoadContext& ctx, std::string& err) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected a template name", false;
        v.name = j.get<std::string>();
        return CheckTemplateExists(v.name, ctx, err);
    }
};

// References to scene objects (and to components on them) are paths inside the same file:
// "Canvas/Panel/Text"; in a template "" or "." is its root. null leaves the reference empty.
bool DeferObjectRef(const Json& j, LoadContext& ctx, std::string& err,
                    std::function<bool(GameObject*, std::string&)> assign);

template <>
struct FieldCodec<Ref<GameObject>> {
    static bool Read(const Json& j, Ref<GameObject>& v, LoadContext& ctx, std::string& err) {
        return DeferObjectRef(j, ctx, err, [&v](GameObject* o, std::string&) {
            v.Reset(o);
            return true;
        });
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
        return DeferObjectRef(j, ctx, err, [&v](GameObject* o, std::string& e) {
            T* c = o->GetComponent<T>();
            if (!c) return e = "object '" + o->name + "' has no component of the field's type", false;
            v.Reset(c);
            return true;
        });
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const Json& j, std::vector<V>& v, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        v.clear();
        v.resize(j.size());   // sized first: deferred references keep pointers into it
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<V>::Read(j[i], v[i], ctx, err)) return err = "item " + std::to_string(i) + ": " + err, false;
        return true;
    }
};

}  // namespace sk
