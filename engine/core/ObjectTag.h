#pragma once
// A scene object's tag. It reads like the string it holds; setting it tells the world, whose
// lookups by tag remember their answers until something they depend on changes.

#include <ostream>
#include <string>
#include <string_view>

namespace sk {

class World;

class ObjectTag {
public:
    explicit ObjectTag(World& world) : world_(world) {}
    ObjectTag(const ObjectTag&) = delete;
    // Sets the tag (and lets the world's lookups by tag know).
    ObjectTag& operator=(std::string_view value);
    ObjectTag& operator=(const ObjectTag& other) { return *this = std::string_view(other.value_); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }

    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const ObjectTag& t) { return os << t.value_; }

private:
    World& world_;
    std::string value_ = "Untagged";
};

}  // namespace sk
