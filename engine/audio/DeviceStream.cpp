/*
 * Turns a clip's float samples into bytes in the device's format, a block at a time. Fill hands
 * out bytes from block_ and calls NextBlock once used_ reaches its end; NextBlock reads floats
 * from the clip's stream and passes them to ToDevice. ToDevice keeps no state of its own, so whole
 * clips can go through it as well.
 */
#include "engine/audio/DeviceStream.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace sk {

std::unique_ptr<DeviceStream> DeviceStream::Open(std::shared_ptr<const AudioClip> clip, unsigned short format,
                                                 int channels, int frequency) {
    if (!clip || clip->frames() == 0 || frequency != kAudioSampleRate || channels < 1) return nullptr;
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes a frame. The rates are equal, so frames map
    // one to one and bytes() is exact.
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    return std::unique_ptr<DeviceStream>(new DeviceStream(std::move(clip), format, channels, frequency, frameBytes));
}

// bytes_ reads clip_ because the parameter has been moved from by then; clip_ must stay declared
// before bytes_.
DeviceStream::DeviceStream(std::shared_ptr<const AudioClip> clip, unsigned short format, int channels,
                           int frequency, size_t frameBytes)
    : clip_(std::move(clip)), format_(format), channels_(channels), frequency_(frequency),
      bytes_(clip_->frames() * frameBytes) {}

std::vector<uint8_t> DeviceStream::ToDevice(std::vector<float>& source, int clipChannels, unsigned short format,
                                            int channels, int frequency) {
    std::vector<uint8_t> pcm;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clipChannels), kAudioSampleRate, format,
                          static_cast<Uint8>(channels), frequency) < 0)
        return pcm;
    const size_t bytes = source.size() * sizeof(float);
    if (cvt.len_mult <= 1) {   // converts in place: only the result is copied out (music is megabytes)
        cvt.buf = reinterpret_cast<Uint8*>(source.data());
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return pcm;
        const size_t out = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
        pcm.assign(cvt.buf, cvt.buf + out);
        return pcm;
    }
    // SDL's intermediate steps may need len_mult times the input, so the buffer starts at that
    // size and is cut to the result afterwards.
    pcm.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(pcm.data(), source.data(), bytes);
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return pcm.clear(), pcm;
    pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    pcm.shrink_to_fit();
    return pcm;
}

void DeviceStream::NextBlock() {
    const size_t ch = static_cast<size_t>(clip_->channels());
    floats_.resize(kBlockFrames * ch);
    if (!stream_) stream_ = clip_->OpenStream();
    size_t n = stream_->Read(floats_.data(), kBlockFrames);
    if (n == 0) {   // the clip's end: a looping voice goes on from its start
        stream_ = clip_->OpenStream();
        n = stream_->Read(floats_.data(), kBlockFrames);
    }
    floats_.resize(n * ch);
    block_ = ToDevice(floats_, clip_->channels(), format_, channels_, frequency_);
    used_ = 0;
}

// A request may span blocks: with 4096 bytes in block_ and used_ at 4000, asking for 200 copies
// 96, makes the next block and copies 104.
void DeviceStream::Fill(uint8_t* out, size_t len) {
    while (len > 0) {
        if (used_ >= block_.size()) {
            NextBlock();
            if (block_.empty()) return std::memset(out, 0, len), void();   // cannot convert: silence
        }
        const size_t n = std::min(len, block_.size() - used_);
        std::memcpy(out, block_.data() + used_, n);
        used_ += n;
        out += n;
        len -= n;
    }
}

}  // namespace sk
