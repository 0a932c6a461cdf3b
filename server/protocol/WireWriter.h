#pragma once
// Appends protocol fields to a byte buffer, little-endian. The same field lists drive the
// WireReader, so a message is described once (see ClientMessages.h / ServerMessages.h).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "server/protocol/WireValues.h"

namespace sk::proto {

class WireWriter {
public:
    explicit WireWriter(std::vector<uint8_t>& out) : out_(out) {}

    bool U8(uint8_t v) { out_.push_back(v); return true; }
    bool Bool(bool v) { return U8(v ? 1 : 0); }
    bool U16(uint16_t v) { return Raw(&v, 2); }
    bool I32(int32_t v) { return Raw(&v, 4); }
    bool F32(float v) { return Raw(&v, 4); }
    bool F64(double v) { return Raw(&v, 8); }
    bool Vec3(const glm::vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    bool Quat(const glm::quat& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }

    // Strings carry a 16-bit length; the category only matters when reading.
    bool Name(const std::string& s) { return Str(s); }
    bool Text(const std::string& s) { return Str(s); }
    bool Nick(const std::string& s) { return Str(s); }

    bool Prop(const PropValue& v);
    bool Props(const PropList& props);
    bool Args(const ArgList& args);

    // A counted list; each element describes itself with `Fields`.
    template <class T>
    bool List(const std::vector<T>& items) {
        U16(static_cast<uint16_t>(items.size()));
        for (const T& item : items) T::Fields(*this, item);
        return true;
    }

private:
    bool Raw(const void* p, size_t n) {
        const size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, p, n);   // the wire is little-endian, like the targets we ship
        return true;
    }
    bool Str(const std::string& s);

    std::vector<uint8_t>& out_;
};

} // namespace sk::proto
