#pragma once
#include "platform/gain.h"
#include "platform/synth.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// Where a playing sound's samples come from: a rendered effect, or music read from a file
// as it plays. Stereo, 44100 frames a second.
class Stream {
public:
    virtual ~Stream() = default;
    // Writes up to `frames` stereo frames to `out`; fewer only at the end.
    virtual std::size_t read(float* out, std::size_t frames) = 0;
    // Moves on by up to `frames` frames as reading them would, without working them out;
    // fewer only at the end. (This one reads them.)
    virtual std::size_t skip(std::size_t frames);
    // Back to the first frame, for a loop; false when it cannot.
    virtual bool rewind() = 0;
};

class PcmStream : public Stream {
public:
    explicit PcmStream(std::shared_ptr<const Pcm> pcm) : pcm_(std::move(pcm)) {}
    std::size_t read(float* out, std::size_t frames) override;
    std::size_t skip(std::size_t frames) override;
    bool rewind() override {
        at_ = 0;
        return true;
    }

private:
    std::shared_ptr<const Pcm> pcm_;
    std::size_t at_ = 0;
};

enum class Bus { effects, music };

// Mixes every playing sound into one stereo block. Each sound has its own gain, ramped
// frame by frame: a fade never stops a sound, so one faded to 0 plays on in silence and can
// be faded back. (While it is silent its stream only moves on, undecoded: a level's music
// faded out under the map goes on where it would be, for nothing.) The two buses sit a
// fixed amount below full scale and a limiter after them catches what still piles up (a
// dozen chain notes over a bomb and the music), so the output never reaches full scale. Single-threaded: the caller keeps the
// audio thread out while it calls (SDL_LockAudioDevice), and a browser runs it all on one thread.
class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr double kEffectsLevel = 0.63; // -4 dB
    static constexpr double kMusicLevel = 0.5;    // -6 dB: under the effects
    static constexpr double kCeiling = 0.89;      // -1 dB: the loudest the output gets
    static constexpr int kMaxVoices = 96, kMaxCopies = 4;

    void play(const std::string& name, std::unique_ptr<Stream> stream, bool loop, double gain, Bus bus);
    void stop(const std::string& name);
    void stop_all();
    void fade(const std::string& name, double gain, std::int64_t frames);
    bool playing(const std::string& name) const;
    std::size_t voices() const { return voices_.size(); }

    // Fills `frames` interleaved stereo frames.
    void mix(float* out, std::size_t frames);
    // How far the limiter pulls the output down now (1: not at all).
    double limiter_gain() const { return limit_; }

private:
    struct Voice {
        std::string name;
        std::unique_ptr<Stream> stream;
        bool loop = false;
        Bus bus = Bus::effects;
        GainRamp gain;
        std::uint64_t order = 0;
        bool done = false;
    };
    std::vector<Voice> voices_;
    std::vector<float> block_;
    std::uint64_t plays_ = 0;
    double limit_ = 1;
};

} // namespace kv
