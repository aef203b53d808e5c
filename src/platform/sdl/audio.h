#pragma once
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/sound_bank.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kv::sdl {

// The game's sounds through an SDL audio device. The effects are rendered from their
// recipes when the device opens and the music streams from its Ogg files; the Mixer adds
// them up with their gains, under a fixed headroom and a limiter. SDL converts the mix to
// whatever the device takes.
//
// Without an audio device the game runs silent: ok() is false, nothing is rendered and
// every call does nothing.
class MixerAudio : public AudioOutput {
public:
    MixerAudio(const Sound& sounds, const std::string& data_dir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool ok() const { return ok_; }
    const std::string& why_silent() const { return why_; }
    const std::vector<std::string>& faults() const { return bank_.faults(); }
    double render_ms() const { return bank_.render_ms(); }

    void play(const std::string& name, bool loop, double gain) override;
    void stop(const std::string& name) override;
    void stop_all() override;
    void fade(const std::string& name, double gain, int ms) override;
    // Music and effects held still while the window is hidden, and let go again.
    void pause(bool paused);

    // Whether `name` is sounding (the device's view, not the game's).
    bool playing(const std::string& name) const;

private:
    static void callback(void* self, Uint8* stream, int len);
    // Runs `f` with the audio thread held off the mixer; nothing without a device.
    template <class F> void locked(F&& f) const {
        struct Held { // let go of however f ends
            SDL_AudioDeviceID dev;
            ~Held() { SDL_UnlockAudioDevice(dev); }
        };
        if (!ok_) return;
        SDL_LockAudioDevice(dev_);
        const Held held{dev_};
        f();
    }
    SoundBank bank_;
    Mixer mixer_;
    SDL_AudioDeviceID dev_ = 0;
    bool ok_ = false;
    std::string why_;
};

} // namespace kv::sdl
