#pragma once
// Value types carried by the room protocol: property values and remote-call arguments.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace sk::proto {

// A property value; `std::monostate` on the wire means "this key was removed".
using PropValue = std::variant<std::monostate, bool, int32_t, float>;

struct PropEntry {
    std::string key;
    PropValue value;
    bool operator==(const PropEntry&) const = default;
};
using PropList = std::vector<PropEntry>;

// A view id passed as a remote-call argument, kept apart from plain integers.
struct ViewRef {
    int32_t id = 0;
    bool operator==(const ViewRef&) const = default;
};

using ArgValue = std::variant<std::string, int32_t, bool, glm::vec3, ViewRef>;
using ArgList = std::vector<ArgValue>;

} // namespace sk::proto
