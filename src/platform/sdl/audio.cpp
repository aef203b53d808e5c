/*
 * Feeds a stereo float mix to an SDL audio device. SDL's audio thread pulls frames through the
 * callback, while the game's calls change the same mixer under the device lock.
 */
#include "platform/sdl/audio.h"

#include <algorithm>
#include <cstdint>

namespace kv::sdl {

MixerAudio::MixerAudio(const Sound& sounds, const std::string& data_dir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixerAudio::callback;
    want.userdata = this;
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to the device's own format
    if (dev_ == 0) {
        why_ = std::string("no audio device: ") + SDL_GetError();
        // Given back here because the destructor returns early when dev_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    bank_.load(sounds, data_dir + "/sounds", music_dirs(data_dir));
    ok_ = true;
    // A device opens paused, so the callback first runs now, with the bank loaded.
    SDL_PauseAudioDevice(dev_, 0);
}

MixerAudio::~MixerAudio() {
    if (dev_ == 0) return;
    // Closing ends the callbacks before the mixer they read is destroyed.
    SDL_CloseAudioDevice(dev_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    // len counts bytes: 8192 of them are 1024 frames of two 4-byte floats.
    const auto frames = static_cast<std::size_t>(len) / (2 * sizeof(float));
    a->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

void MixerAudio::play(const std::string& name, bool loop, double gain) {
    if (!ok_) return;
    auto stream = bank_.open(name); // opened before taking the lock: a file may be read
    if (stream) locked([&] { mixer_.play(name, std::move(stream), loop, gain, bank_.bus(name)); });
}

void MixerAudio::stop(const std::string& name) {
    locked([&] { mixer_.stop(name); });
}

void MixerAudio::stop_all() {
    locked([&] { mixer_.stop_all(); });
}

void MixerAudio::fade(const std::string& name, double gain, int ms) {
    // Milliseconds become frames, in 64 bits so that a long fade cannot overflow; a negative time
    // counts as 0.
    locked([&] { mixer_.fade(name, gain, std::max<std::int64_t>(0, std::int64_t(ms) * Mixer::kRate / 1000)); });
}

void MixerAudio::pause(bool paused) {
    if (ok_) SDL_PauseAudioDevice(dev_, paused ? 1 : 0);
}

bool MixerAudio::playing(const std::string& name) const {
    // Stays false without a device, since locked() then skips the lambda.
    bool on = false;
    locked([&] { on = mixer_.playing(name); });
    return on;
}

} // namespace kv::sdl
