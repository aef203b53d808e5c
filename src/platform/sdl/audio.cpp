#include "platform/sdl/audio.h"

#include "platform/sdl/parallel.h"
#include "platform/sdl/tone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kv::sdl {

namespace {
constexpr int kChannels = 32, kMaxChannels = 96, kMaxCopies = 4;
}

MixerAudio::MixerAudio(const Sound& sounds, std::string sounds_dir) : dir_(std::move(sounds_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why_ = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int channels = 2;
    Mix_QuerySpec(&rate_, &format_, &channels);
    out_channels_ = channels;
    ok_ = true;
    Mix_AllocateChannels(kChannels);
    for (int i = 0; i < kChannels; ++i) channels_.push_back(new_channel());
    // The stand-ins are made on all cores, then handed to SDL_mixer here.
    const auto& list = sounds.list();
    std::vector<std::vector<std::uint8_t>> wavs(list.size());
    parallel_for(list.size(), [&](std::size_t i) {
        if (list[i].file.empty()) wavs[i] = stand_in(list[i].name, list[i].length_ms);
    });
    for (std::size_t i = 0; i < list.size(); ++i)
        chunks_[list[i].name] = list[i].file.empty() ? from_wav(wavs[i]) : make(list[i].name, list[i].length_ms, list[i].file);
}

std::vector<std::uint8_t> MixerAudio::stand_in(const std::string& name, int length_ms) const {
    return wav_file(make_tone(name, length_ms, rate_, out_channels_), rate_, out_channels_);
}

Mix_Chunk* MixerAudio::from_wav(const std::vector<std::uint8_t>& wav) {
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

MixerAudio::~MixerAudio() {
    if (!ok_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::make(const std::string& name, int length_ms, const std::string& file) {
    if (!file.empty()) {
        const std::string path = dir_ + "/" + file;
        if (Mix_Chunk* c = Mix_LoadWAV(path.c_str())) return c;
        faults_.push_back(path + ": " + Mix_GetError());
    }
    // A WAV image in memory, which SDL_mixer converts to the device's format.
    return from_wav(stand_in(name, length_ms));
}

Mix_Chunk* MixerAudio::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) it = chunks_.emplace(name, make(name, 500, "")).first; // not on the list
    return it->second;
}

void MixerAudio::effect(int, void* stream, int len, void* udata) {
    auto* ch = static_cast<Channel*>(udata);
    if (ch->format == AUDIO_S16SYS)
        ch->gain.apply(static_cast<std::int16_t*>(stream), len / (2 * ch->channels), ch->channels);
    else if (ch->format == AUDIO_F32SYS)
        ch->gain.apply(static_cast<float*>(stream), len / (4 * ch->channels), ch->channels);
}

int MixerAudio::free_channel() {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (channels_.size() >= kMaxChannels) return -1;
    const int n = static_cast<int>(channels_.size());
    Mix_AllocateChannels(n + 16);
    for (int i = 0; i < 16; ++i) channels_.push_back(new_channel());
    return n;
}

std::unique_ptr<MixerAudio::Channel> MixerAudio::new_channel() const {
    // The device's format is fixed once it is open: set here, before any effect can read it.
    auto c = std::make_unique<Channel>();
    c->format = format_;
    c->channels = out_channels_;
    return c;
}

void MixerAudio::play(const std::string& name, bool loop, double gain) {
    if (!ok_) return;
    Mix_Chunk* c = chunk(name);
    if (!c) return;
    // One loop of a sound at a time; short sounds may overlap, up to kMaxCopies of one name
    // (a dozen tiles landing at once would otherwise add up to a roar), the oldest giving way.
    if (loop) stop(name);
    int copies = 0, oldest = -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->name == name && Mix_Playing(static_cast<int>(i))) {
            ++copies;
            if (oldest < 0 || channels_[i]->started < channels_[std::size_t(oldest)]->started) oldest = int(i);
        }
    if (copies >= kMaxCopies) Mix_HaltChannel(oldest);
    const int ch = free_channel();
    if (ch < 0) return;
    Channel& s = *channels_[static_cast<std::size_t>(ch)];
    s.name = name;
    s.started = ++plays_;
    s.gain.request(gain, 0);
    // The channel is idle, so its effects were cleared when its last chunk ended and
    // nothing plays it before this one starts.
    Mix_UnregisterAllEffects(ch);
    Mix_RegisterEffect(ch, &MixerAudio::effect, nullptr, &s);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) Mix_UnregisterAllEffects(ch);
}

void MixerAudio::stop(const std::string& name) {
    if (!ok_) return;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->name == name && Mix_Playing(static_cast<int>(i))) Mix_HaltChannel(static_cast<int>(i));
}

void MixerAudio::stop_all() {
    if (ok_) Mix_HaltChannel(-1);
}

void MixerAudio::pause(bool paused) {
    if (!ok_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void MixerAudio::fade(const std::string& name, double gain, int ms) {
    if (!ok_) return;
    const auto frames = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t(ms) * rate_ / 1000));
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->name == name && Mix_Playing(static_cast<int>(i))) channels_[i]->gain.request(gain, frames);
}

bool MixerAudio::playing(const std::string& name) const {
    if (!ok_) return false;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->name == name && Mix_Playing(static_cast<int>(i))) return true;
    return false;
}

} // namespace kv::sdl
