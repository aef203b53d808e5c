#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv {

std::size_t Stream::skip(std::size_t frames) {
    float scratch[2 * 512];
    std::size_t got = 0;
    while (got < frames) {
        const std::size_t n = read(scratch, std::min<std::size_t>(frames - got, 512));
        got += n;
        if (n == 0) break;
    }
    return got;
}

std::size_t PcmStream::skip(std::size_t frames) {
    const std::size_t n = std::min(frames, pcm_->frames() - at_);
    at_ += n;
    return n;
}

std::size_t PcmStream::read(float* out, std::size_t frames) {
    const std::size_t n = std::min(frames, pcm_->frames() - at_);
    std::memcpy(out, pcm_->samples.data() + 2 * at_, n * 2 * sizeof(float));
    at_ += n;
    return n;
}

void Mixer::play(const std::string& name, std::unique_ptr<Stream> stream, bool loop, double gain, Bus bus) {
    if (!stream) return;
    // One loop of a sound at a time; short sounds may overlap, up to kMaxCopies of one name
    // (a dozen tiles landing at once would otherwise add up to a roar), the oldest giving way.
    if (loop) stop(name);
    auto same = [&](const Voice& v) { return v.name == name; };
    if (std::count_if(voices_.begin(), voices_.end(), same) >= kMaxCopies)
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), same)); // the oldest comes first
    if (voices_.size() >= kMaxVoices) {                                    // the oldest sound that ends gives way, never a loop
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    Voice v;
    v.name = name;
    v.stream = std::move(stream);
    v.loop = loop;
    v.bus = bus;
    v.gain.jump(gain);
    v.order = ++plays_;
    voices_.push_back(std::move(v));
}

void Mixer::stop(const std::string& name) {
    std::erase_if(voices_, [&](const Voice& v) { return v.name == name; });
}

void Mixer::stop_all() { voices_.clear(); }

void Mixer::fade(const std::string& name, double gain, std::int64_t frames) {
    for (Voice& v : voices_)
        if (v.name == name) v.gain.ramp_to(gain, frames);
}

bool Mixer::playing(const std::string& name) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name && !v.done; });
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    block_.resize(2 * frames);
    for (Voice& v : voices_) {
        // Silent for the whole block (at 0 and not ramping): what it would add is nothing, so
        // it only moves on.
        const bool silent = v.gain.gain() == 0.0 && !v.gain.ramping();
        std::size_t got = 0;
        bool rewound = false;
        while (got < frames) {
            const std::size_t n = silent ? v.stream->skip(frames - got) : v.stream->read(block_.data() + 2 * got, frames - got);
            got += n;
            if (got == frames || (n == 0 && rewound)) break; // full, or a stream with nothing in it
            // The end: a loop starts over within the same block, so its seam has no gap.
            if (!v.loop || !v.stream->rewind()) break;
            rewound = n == 0 || rewound;
        }
        if (got < frames) v.done = true;
        if (silent) continue;
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(2 * got), block_.end(), 0.0f);
        v.gain.apply(block_.data(), static_cast<int>(frames), 2);
        const float level = static_cast<float>(v.bus == Bus::music ? kMusicLevel : kEffectsLevel);
        for (std::size_t i = 0; i < 2 * frames; ++i) out[i] += block_[i] * level;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.done; });

    // The limiter: pulls down at once when a frame would pass the ceiling, lets go over
    // about a tenth of a second.
    const double release = 1 - std::exp(-1.0 / (0.1 * kRate));
    for (std::size_t i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        limit_ += (1 - limit_) * release;
        const double peak = std::max(std::abs(l), std::abs(r));
        if (peak * limit_ > kCeiling) limit_ = kCeiling / peak;
        l = static_cast<float>(l * limit_);
        r = static_cast<float>(r * limit_);
    }
}

} // namespace kv
