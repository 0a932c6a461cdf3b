/*
 * Looks up registered component types, by the name data files use or by the C++ type of a live
 * object. Misses come back as null.
 */
#include "engine/data/ComponentRegistry.h"

namespace sk {

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindFor(const Component& c) const {
    const std::type_index cpp(typeid(c));
    const ComponentType* best = nullptr;
    // The map has no fixed order, so comparing names keeps the answer the same from run to run.
    for (auto& [name, t] : types_)   // a type registered under two names answers by the first name
        if (t.cpp == cpp && (!best || t.name < best->name)) best = &t;
    return best;
}

}  // namespace sk
