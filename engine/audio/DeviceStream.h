#pragma once
// A long clip in the sound device's format, made block by block as the device plays it, so music
// never sits whole in memory. The blocks are converted exactly as a whole clip would be (the same
// converter on pieces that start at the same sample boundaries), so a streamed clip sounds the
// same to the sample as one converted whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sk {

class DeviceStream {
public:
    // Frames made and converted at a time.
    static constexpr size_t kBlockFrames = 1024;

    // A stream of `clip` for a device of that format, channel count and rate; null when the rate is
    // not the clip's (resampling by pieces would not be the same as resampling whole).
    static std::unique_ptr<DeviceStream> Open(std::shared_ptr<const AudioClip> clip, unsigned short format,
                                              int channels, int frequency);
    // `source` (interleaved floats, `clipChannels` wide, at the clip rate) in the device's format;
    // empty when SDL cannot convert it. `source` may be overwritten.
    static std::vector<uint8_t> ToDevice(std::vector<float>& source, int clipChannels, unsigned short format,
                                         int channels, int frequency);

    // Bytes of the whole clip in the device's format.
    size_t bytes() const { return bytes_; }
    // Writes the next `len` bytes; after the clip's end it goes on from its start (a looping voice).
    void Fill(uint8_t* out, size_t len);

private:
    DeviceStream(std::shared_ptr<const AudioClip> clip, unsigned short format, int channels, int frequency,
                 size_t frameBytes);
    void NextBlock();

    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<ClipStream> stream_;
    unsigned short format_;
    int channels_, frequency_;
    size_t bytes_;
    std::vector<float> floats_;
    std::vector<uint8_t> block_;   // the converted block being played
    size_t used_ = 0;              // bytes of block_ already written out
};

}  // namespace sk
