#pragma once
#include "platform/mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

// Music read from an Ogg Vorbis file as it plays, a block at a time, so a five-minute
// piece costs neither start-up time nor memory. Mono files play on both sides.
class OggStream : public Stream {
public:
    // Null, with `why` set, when the file cannot be read or is not 44100 Hz.
    static std::unique_ptr<OggStream> open(const std::string& path, std::string* why = nullptr);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    std::size_t read(float* out, std::size_t frames) override;
    // Moves on by counting: the file is sought to where it stands when it is read again.
    std::size_t skip(std::size_t frames) override;
    bool rewind() override;
    std::int64_t frames() const; // the whole length

private:
    OggStream() = default;
    struct File;
    std::unique_ptr<File> f_;
    std::int64_t skipped_ = 0; // frames moved on past where the file stands
};

// The whole file decoded, for export and tests; empty samples when it cannot be read.
Pcm decode_ogg(const std::string& path, std::string* why = nullptr);

} // namespace kv
