#pragma once
// A clip's samples read in order, a block at a time, so a long clip (music) can play without
// its whole PCM in memory. Reading the whole clip in one block gives the same samples as reading
// it in any number of smaller ones.

#include <cstddef>
#include <memory>

namespace sk {

class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Writes up to `frames` frames (interleaved, the clip's channels) to `out` and returns how many;
    // fewer only at the clip's end, none after it.
    virtual size_t Read(float* out, size_t frames) = 0;
};

}  // namespace sk
