/*
 * Looks up component types and their fields by name, giving null when absent.
 */
#include "engine/data/ComponentRegistry.h"

namespace sk {

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    // Built on the first call, so registration code can run at any time.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
}

}  // namespace sk
