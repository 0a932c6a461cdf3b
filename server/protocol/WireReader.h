#pragma once
// Reads protocol fields from a received buffer within the bounds of its direction. Every read
// fails instead of overrunning, and a failed read poisons the reader, so a message decodes whole
// or not at all. Floats must be finite: a NaN position must never reach other players.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "server/protocol/WireLimits.h"
#include "server/protocol/WireValues.h"

namespace sk::proto {

class WireReader {
public:
    WireReader(const uint8_t* data, size_t size, const WireBounds& bounds)
        : p_(data), end_(data + size), bounds_(bounds) {}

    bool U8(uint8_t& v) { return Raw(&v, 1); }
    bool Bool(bool& v);
    bool U16(uint16_t& v) { return Raw(&v, 2); }
    bool I32(int32_t& v) { return Raw(&v, 4); }
    bool F32(float& v) { return Raw(&v, 4) && Finite(v); }
    bool F64(double& v) { return Raw(&v, 8) && Finite(v); }
    bool Vec3(glm::vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    bool Quat(glm::quat& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }

    bool Name(std::string& s) { return Str(s, bounds_.maxName); }
    bool Text(std::string& s) { return Str(s, bounds_.maxText); }
    bool Nick(std::string& s) { return Str(s, bounds_.maxNickname); }

    bool Prop(PropValue& v);
    bool Props(PropList& props);
    bool Args(ArgList& args);

    template <class T>
    bool List(std::vector<T>& items) {
        uint16_t n = 0;
        if (!U16(n) || !Count(n, ListBound<T>())) return false;
        items.resize(n);
        for (T& item : items)
            if (!T::Fields(*this, item)) return Fail();
        return true;
    }

    // True when every byte was consumed and no read failed: trailing bytes are malformed too.
    bool Done() const { return ok_ && p_ == end_; }
    const WireBounds& Bounds() const { return bounds_; }

private:
    bool Raw(void* out, size_t n) {
        if (!ok_ || static_cast<size_t>(end_ - p_) < n) return Fail();
        std::memcpy(out, p_, n);
        p_ += n;
        return true;
    }
    template <class F>
    bool Finite(F v) { return std::isfinite(v) ? true : Fail(); }
    bool Count(size_t n, size_t max) { return n <= max ? true : Fail(); }
    bool Str(std::string& s, size_t max);
    bool Fail() { ok_ = false; return false; }

    // Element lists: object states use their own bound; rooms and players the list bound.
    template <class T>
    size_t ListBound() const {
        if constexpr (T::kIsState) return bounds_.maxStates;
        else return bounds_.maxList;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    const WireBounds& bounds_;
    bool ok_ = true;
};

} // namespace sk::proto
