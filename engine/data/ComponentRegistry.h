#pragma once
// Every component type that data files may name: how to create it and which fields it exposes.
// Each layer registers its types explicitly (RegisterXxxComponents functions), so nothing depends
// on static initialisation order or on the linker keeping unused object files.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
};

struct ComponentType {
    std::string name;
    std::type_index cpp = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    // A serialized field read through FieldCodec<V>.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        type_.fields.push_back({std::move(name), [member](Component& c, const Json& j, LoadContext& ctx,
                                                          std::string& err) {
                                    return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx, err);
                                }});
        return *this;
    }
    // An enum field written as one of the given names.
    template <class E>
    TypeBuilder& Enum(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        type_.fields.push_back({std::move(name), [member, names](Component& c, const Json& j, LoadContext&,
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
                                }});
        return *this;
    }
    // A field with its own reader (for values that need custom handling).
    TypeBuilder& Custom(std::string name, std::function<bool(T&, const Json&, LoadContext&, std::string&)> fn) {
        type_.fields.push_back({std::move(name), [fn](Component& c, const Json& j, LoadContext& ctx,
                                                      std::string& err) { return fn(static_cast<T&>(c), j, ctx, err); }});
        return *this;
    }

private:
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
        t = ComponentType{name, typeid(T), [] { return std::make_unique<T>(); }, {}};
        return TypeBuilder<T>(t);
    }
    const ComponentType* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    std::unordered_map<std::string, ComponentType> types_;
};

}  // namespace sk
