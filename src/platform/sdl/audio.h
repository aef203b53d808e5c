#pragma once
#include "platform/sdl/gain.h"
#include "platform/sound.h"

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv::sdl {

// The sounds through SDL_mixer. Each name of the sound list is its file under data/sounds
// when it has one, else a generated stand-in of its listed length (tone.h).
//
// Every playing sound has its own gain, applied by a mixer effect on its channel and
// ramped sample by sample: a fade never halts the sound, so one faded to 0 plays on in
// silence and can be faded back. (SDL_mixer's own fades halt the channel at the end, and
// its channel volume has only 129 steps.) The effect goes when the channel's chunk ends,
// so it is registered again for every play.
//
// Without an audio device the game runs silent: ok() is false and every call does nothing.
class MixerAudio : public AudioOutput {
public:
    MixerAudio(const Sound& sounds, std::string sounds_dir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool ok() const { return ok_; }
    const std::string& why_silent() const { return why_; }
    const std::vector<std::string>& faults() const { return faults_; } // files that would not load

    void play(const std::string& name, bool loop, double gain) override;
    void stop(const std::string& name) override;
    void stop_all() override;
    void fade(const std::string& name, double gain, int ms) override;
    // Music and effects held still while the window is hidden, and let go again.
    void pause(bool paused);

    // Whether some channel is playing `name` (the device's view, not the game's).
    bool playing(const std::string& name) const;
    int rate() const { return rate_; }

private:
    struct Channel {
        std::string name; // game thread only
        std::uint64_t started = 0; // game thread only: the order of the plays
        GainControl gain; // shared with the audio thread
        Uint16 format = 0; // the device's, fixed at the start
        int channels = 2;
    };
    static void effect(int chan, void* stream, int len, void* udata);
    Mix_Chunk* chunk(const std::string& name);
    Mix_Chunk* make(const std::string& name, int length_ms, const std::string& file);
    std::vector<std::uint8_t> stand_in(const std::string& name, int length_ms) const;
    static Mix_Chunk* from_wav(const std::vector<std::uint8_t>& wav);
    int free_channel();
    std::unique_ptr<Channel> new_channel() const;

    std::string dir_;
    bool ok_ = false;
    std::string why_;
    std::vector<std::string> faults_;
    int rate_ = 0, out_channels_ = 2;
    Uint16 format_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::unique_ptr<Channel>> channels_;
    std::uint64_t plays_ = 0;
};

} // namespace kv::sdl
