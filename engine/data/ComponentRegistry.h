#pragma once
// Every component type that data files may name: how to create it and which fields it exposes.
// Each layer registers its types explicitly (RegisterXxxComponents functions), so nothing depends
// on static initialisation order or on the linker keeping unused object files.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace sk {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
    // Whether the field holds a value (references, clips, templates, lists of them); empty for
    // plain values, which count as set once the file writes them.
    std::function<bool(const Component&)> isSet;
    // A field the component cannot do its work without: a shipped file that leaves it unset fails
    // to load.
    bool required = false;
};

// Which field kinds can be told unset: references, clips, templates and lists of them.
template <class V>
concept Settable = !std::is_arithmetic_v<V> && std::is_constructible_v<bool, const V&>;

template <class V>
bool FieldIsSet(const V& v) {
    if constexpr (Settable<V>) return static_cast<bool>(v);
    else return true;
}
template <class V>
bool FieldIsSet(const std::vector<V>& v) {
    if (v.empty()) return false;
    for (const V& e : v)
        if (!FieldIsSet(e)) return false;
    return true;
}
template <class V>
constexpr bool kCanBeUnset = Settable<V>;
template <class V>
constexpr bool kCanBeUnset<std::vector<V>> = kCanBeUnset<V>;

struct ComponentType {
    std::string name;
    std::type_index cpp = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    // Types the component works with and only finds by lookup: a scene group (a level is
    // "MainGame" with its floor, over what survives from "Menu") that ships this component must
    // hold one of each. Checked by the asset check, not at load (a floor alone holds no hub).
    std::vector<std::string> needsInScene;
    const FieldInfo* FindField(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    // A serialized field read through FieldCodec<V>.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        Add(std::move(name), [member](Component& c, const Json& j, LoadContext& ctx,
                                                          std::string& err) {
                                    return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx, err);
                                });
        if constexpr (kCanBeUnset<V>)
            type_.fields.back().isSet = [member](const Component& c) {
                return FieldIsSet(static_cast<const T&>(c).*member);
            };
        return *this;
    }
    // A field the component needs the file to set: a reference (object, component, clip,
    // template, or a list of them) must resolve to something; a plain value (a colour, a number)
    // must be written. A file that leaves it unset is a load error naming the file, object,
    // component and field.
    template <class V>
    TypeBuilder& Required(std::string name, V T::*member) {
        Field(std::move(name), member);
        type_.fields.back().required = true;
        return *this;
    }
    // An enum field written as one of the given names.
    template <class E>
    TypeBuilder& Enum(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        Add(std::move(name), [member, names](Component& c, const Json& j, LoadContext&,
                                                                 std::string& err) {
                                    if (j.is_string())
                                        for (auto& [n, v] : names)
                                            if (n == j.get<std::string>()) {
                                                static_cast<T&>(c).*member = v;
                                                return true;
                                            }
                                    err = "expected one of";
                                    for (auto& [n, v] : names) err += " \"" + n + "\"";
                                    return false;
                                });
        return *this;
    }
    // The scene group that ships this component must also hold a component of type `typeName`.
    TypeBuilder& NeedsInScene(std::string typeName) {
        type_.needsInScene.push_back(std::move(typeName));
        return *this;
    }
    // A field with its own reader (for values that need custom handling).
    TypeBuilder& Custom(std::string name, std::function<bool(T&, const Json&, LoadContext&, std::string&)> fn) {
        Add(std::move(name), [fn](Component& c, const Json& j, LoadContext& ctx,
                                                      std::string& err) { return fn(static_cast<T&>(c), j, ctx, err); });
        return *this;
    }

private:
    void Add(std::string name, std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = std::move(read);
        type_.fields.push_back(std::move(f));
    }
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // The registry every loader uses.
    static ComponentRegistry& Global();

    // Registers (or re-registers) a type under `name`; describe its fields on the returned builder.
    template <class T>
    TypeBuilder<T> Register(std::string name) {
        auto& t = types_[name];
        t = ComponentType{name, typeid(T), [] { return std::make_unique<T>(); }, {}, {}};
        return TypeBuilder<T>(t);
    }
    const ComponentType* Find(std::string_view name) const;
    // The registered type of a component object (by its C++ type), or null.
    const ComponentType* FindFor(const Component& c) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    std::unordered_map<std::string, ComponentType> types_;
};

}  // namespace sk
