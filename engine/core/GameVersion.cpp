#include "engine/core/GameVersion.h"

#include <cstdlib>

#include "SkarvelVersion.h"

namespace sk {

const char* GameVersion() { return SKARVEL_VERSION; }

int CompareVersions(const std::string& a, const std::string& b) {
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    while (*pa || *pb) {
        char* ea = nullptr;
        char* eb = nullptr;
        const unsigned long long x = std::strtoull(pa, &ea, 10);
        const unsigned long long y = std::strtoull(pb, &eb, 10);
        if (x != y) return x < y ? -1 : 1;
        // On to the next part: past the digits and whatever follows them up to the next dot.
        pa = ea;
        pb = eb;
        while (*pa && *pa != '.') ++pa;
        while (*pb && *pb != '.') ++pb;
        if (*pa == '.') ++pa;
        if (*pb == '.') ++pb;
    }
    return 0;
}

}  // namespace sk
