#pragma once
// A reference to an object template by name (assets/templates/NAME.json).

#include <string>

namespace sk {

struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace sk
