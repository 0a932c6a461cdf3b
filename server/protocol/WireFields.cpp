// The composite fields shared by both directions: strings, property values and lists, and
// remote-call arguments. A type tag leads each value.
#include "server/protocol/WireReader.h"
#include "server/protocol/WireWriter.h"

namespace sk::proto {

namespace {
// These must equal the alternative positions in PropValue, since the writer sends `index()` and
// the reader switches on these names. Reordering the variant alone would make values decode as the
// wrong type.
enum PropTag : uint8_t { kRemoved = 0, kBool = 1, kInt = 2, kFloat = 3 };
// Matches ArgValue's order in the same way. The numbering is separate from PropTag: an integer is
// 1 here but 2 there.
enum ArgTag : uint8_t { kString = 0, kArgInt = 1, kArgBool = 2, kVec3 = 3, kView = 4 };
} // namespace

bool WireWriter::Str(const std::string& s) {
    // Cuts the string to what the 16-bit length can state. For 70000 bytes it sends 65535; a bare
    // cast would announce 4464.
    const size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    U16(static_cast<uint16_t>(n));
    return Raw(s.data(), n);
}

bool WireWriter::Prop(const PropValue& v) {
    U8(static_cast<uint8_t>(v.index()));   // the variant's order is the tag order
    if (auto* b = std::get_if<bool>(&v)) return Bool(*b);
    if (auto* i = std::get_if<int32_t>(&v)) return I32(*i);
    if (auto* f = std::get_if<float>(&v)) return F32(*f);
    // Reached for a removed key, whose tag is the whole value.
    return true;
}

bool WireWriter::Props(const PropList& props) {
    U16(static_cast<uint16_t>(props.size()));
    for (const PropEntry& e : props) Name(e.key), Prop(e.value);
    return true;
}

bool WireWriter::Args(const ArgList& args) {
    U8(static_cast<uint8_t>(args.size()));
    for (const ArgValue& a : args) {
        U8(static_cast<uint8_t>(a.index()));
        // The last branch is left for ViewRef, which sends its id just as an integer would. Only
        // the tag written before separates them: view 7 is 4 then 7, integer 7 is 1 then 7.
        std::visit([this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) Text(v);
            else if constexpr (std::is_same_v<T, int32_t>) I32(v);
            else if constexpr (std::is_same_v<T, bool>) Bool(v);
            else if constexpr (std::is_same_v<T, glm::vec3>) Vec3(v);
            else I32(v.id);
        }, a);
    }
    return true;
}

bool WireReader::Bool(bool& v) {
    uint8_t b = 0;
    // Accepting 2 as true would break the round trip the fuzzer checks, since it would encode back
    // as 1.
    if (!U8(b) || b > 1) return Fail();
    v = b == 1;
    return true;
}

bool WireReader::Str(std::string& s, size_t max) {
    uint16_t n = 0;
    // The length must fit both the bound and the bytes left before anything is copied, so a stated
    // length of 10 with 4 bytes remaining fails and leaves `s` untouched.
    if (!U16(n) || n > max || static_cast<size_t>(end_ - p_) < n) return Fail();
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
}

bool WireReader::Prop(PropValue& v) {
    uint8_t tag = 0;
    if (!U8(tag)) return false;
    switch (tag) {
    case kRemoved: v = std::monostate{}; return true;
    case kBool: { bool b = false; if (!Bool(b)) return false; v = b; return true; }
    case kInt: { int32_t i = 0; if (!I32(i)) return false; v = i; return true; }
    case kFloat: { float f = 0; if (!F32(f)) return false; v = f; return true; }
    // An unknown tag gives no value length, so nothing after it could be located.
    default: return Fail();
    }
}

bool WireReader::Props(PropList& props) {
    uint16_t n = 0;
    // The count is checked before `resize`, so a message claiming 65535 entries is refused before
    // memory is set aside for them.
    if (!U16(n) || !Count(n, bounds_.maxProps)) return false;
    props.resize(n);
    // An empty key fails the whole list. Repeated keys are kept, in the order received.
    for (PropEntry& e : props)
        if (!Name(e.key) || e.key.empty() || !Prop(e.value)) return Fail();
    return true;
}

bool WireReader::Args(ArgList& args) {
    uint8_t n = 0;
    if (!U8(n) || !Count(n, bounds_.maxArgs)) return false;
    args.clear();
    args.reserve(n);
    for (uint8_t i = 0; i < n; ++i) {
        uint8_t tag = 0;
        if (!U8(tag)) return false;
        switch (tag) {
        case kString: { std::string s; if (!Text(s)) return false; args.emplace_back(std::move(s)); break; }
        case kArgInt: { int32_t v = 0; if (!I32(v)) return false; args.emplace_back(v); break; }
        case kArgBool: { bool v = false; if (!Bool(v)) return false; args.emplace_back(v); break; }
        case kVec3: { glm::vec3 v{}; if (!Vec3(v)) return false; args.emplace_back(v); break; }
        // Wrapped explicitly, because a bare int32_t would select the variant's integer
        // alternative.
        case kView: { int32_t v = 0; if (!I32(v)) return false; args.emplace_back(ViewRef{v}); break; }
        default: return Fail();
        }
    }
    return true;
}

} // namespace sk::proto
