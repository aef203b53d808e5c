#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv::sdl {

// Stand-in sounds for the ones that have no file yet: a short, soft tone for each name,
// lasting the sound's listed length.
//
// Each name gets its own pitch from a pentatonic scale, so different sounds can be told
// apart; numbered families rise with their number (snd_combo1 .. snd_combo12 climb the
// scale as a chain grows, the fall sounds step down low); names of explosions and
// fireworks get a soft noise burst; names starting with "music" become a gentle looping
// arpeggio. Every sound starts and ends on silence, so a looping one loops without a click.
//
// Returns interleaved signed 16-bit samples: `rate` frames a second, `channels` a frame.
std::vector<std::int16_t> make_tone(const std::string& name, int length_ms, int rate, int channels);

// A RIFF/WAVE file image of 16-bit samples, which SDL_mixer converts to the device's format.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate, int channels);

} // namespace kv::sdl
