// libFuzzer entry: both decoders must reject or accept any byte string without faulting, and
// whatever they accept must encode back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "server/protocol/ProtocolCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> again;
    if (auto m = sk::proto::DecodeClientMessage(data, size)) {
        sk::proto::EncodeAny(*m, again);
        if (again != std::vector<uint8_t>(data, data + size)) std::abort();
    }
    if (auto m = sk::proto::DecodeServerMessage(data, size)) {
        sk::proto::EncodeAny(*m, again);
        if (again != std::vector<uint8_t>(data, data + size)) std::abort();
    }
    return 0;
}
