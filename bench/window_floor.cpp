// What any window that changes 60 times a second costs on this machine, whatever it draws:
// the yardstick beside the game's own figures in bench/run. A 512 x 910 window on SDL's
// software framebuffer (as the game uses it), a small square painted anew and sent to the
// display every frame, the frames paced with SDL_Delay as the game paces its own; with
// --audio an output device opened as the game opens its own (44,100 Hz, stereo, 1,024
// frames a callback) and fed silence, with --music FILE an Ogg Vorbis file decoded into it
// and looped.
//
//   window_floor [--audio] [--music FILE] [--side N] [--seconds S]
//
// It draws nothing of the game and includes none of it.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Music {
    OggVorbis_File file{};
    bool open = false;
};

void feed(void* user, Uint8* out, int len) {
    std::memset(out, 0, std::size_t(len));
    auto* m = static_cast<Music*>(user);
    if (!m->open) return;
    for (int got = 0, tries = 0; got < len && tries < 4;) {
        int section = 0;
        const long n = ov_read(&m->file, reinterpret_cast<char*>(out) + got, len - got, 0, 2, 1, &section);
        if (n > 0) got += int(n), tries = 0;
        else ov_pcm_seek(&m->file, 0), ++tries; // the end: round again
    }
}

int usage() {
    std::fprintf(stderr, "usage: window_floor [--audio] [--music FILE] [--side N] [--seconds S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool audio = false;
    std::string music_path;
    int side = 16;
    double seconds = 0; // 0: until closed
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--audio") audio = true;
        else if (a == "--music" && i + 1 < argc) music_path = argv[++i], audio = true;
        else if (a == "--side" && i + 1 < argc) side = std::clamp(std::atoi(argv[++i]), 1, 512);
        else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else return usage();
    }
    Music music;
    if (!music_path.empty()) {
        if (ov_fopen(music_path.c_str(), &music.file) != 0) {
            std::fprintf(stderr, "window_floor: cannot read %s as Ogg Vorbis\n", music_path.c_str());
            return 1;
        }
        music.open = true;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | (audio ? SDL_INIT_AUDIO : 0)) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    if (audio) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100, want.format = AUDIO_S16SYS, want.channels = 2, want.samples = 1024;
        want.callback = feed, want.userdata = &music;
        const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (dev == 0) {
            std::fprintf(stderr, "window_floor: no audio device: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(dev, 0);
    }
    SDL_Window* window = SDL_CreateWindow("window floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 512, 910, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 126, 200, 227));
    SDL_UpdateWindowSurface(window);
    const double frequency = double(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    for (long frame = 1;; ++frame) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) return 0;
        SDL_Rect r{100, 100, side, side};
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, Uint8(frame * 3), Uint8(frame * 5), Uint8(frame * 7)));
        SDL_UpdateWindowSurfaceRects(window, &r, 1);
        const double now = double(SDL_GetPerformanceCounter() - start) / frequency;
        if (seconds > 0 && now >= seconds) break;
        const double wait = double(frame) / 60 - now;
        if (wait > 0) SDL_Delay(Uint32(std::ceil(wait * 1000)));
    }
    SDL_Quit();
    return 0;
}
