/*
 * Settles where each listed sound comes from and keeps the result for playing and export. load
 * sorts the sounds into two maps: rendered effects, held as samples, and paths of Ogg files, which
 * are opened afresh for each stream. open, effect and whole only look in those maps, so they find
 * nothing before load. Faults in the recipes throw, while a missing or damaged Ogg file is noted
 * in `faults_` and its sound left out of both maps.
 */
#include "platform/sound_bank.h"

#include "platform/data_error.h"
#include "platform/ogg_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace kv {

namespace fs = std::filesystem;

namespace {
// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that does not scan the rest of the name.
bool is_music(const std::string& name) { return name.rfind("music_", 0) == 0; }

// Named where the sound is listed: that line asks for the recipe.
DataError no_recipe(const Sound& list, const SoundInfo& s, const std::string& recipes_path) {
    const std::string what = "the sound '" + s.name + "' has no recipe in " + fs::path(recipes_path).filename().string();
    return s.line > 0 ? DataError(list.list_file(), s.line, what) : DataError(recipes_path, 0, what);
}
// What is wrong with an Ogg file the game is to play, or "": it cannot be opened (empty,
// not Ogg Vorbis, cut inside its headers) or is shorter than the sound list says (cut
// short: the built music is exactly its listed length).
std::string damaged_ogg(const std::string& path, int length_ms) {
    std::string why;
    const auto stream = OggStream::open(path, &why);
    if (!stream) return why;
    // Multiplied in 64 bits: five minutes in milliseconds times an audio rate is too large for 32.
    const std::int64_t frames = stream->frames(), listed = std::int64_t(length_ms) * Mixer::kRate / 1000;
    // A tenth of a second is allowed for: a sound listed at 2000 ms passes with 1.9 s of frames
    // and fails with fewer. A negative frame count fails too, and is shown as 0.0 s.
    if (frames < listed - Mixer::kRate / 10) {
        char says[160];
        std::snprintf(says, sizeof says, ": %.1f s long where the sound list gives %.1f s; it is cut short",
                      static_cast<double>(std::max<std::int64_t>(frames, 0)) / Mixer::kRate,
                      static_cast<double>(listed) / Mixer::kRate);
        return path + says;
    }
    return {};
}

} // namespace

std::unordered_map<std::string, Recipe> SoundBank::checked_recipes(const Sound& list, const std::string& sounds_dir) {
    const std::string recipes_path = sounds_dir + "/effects.txt";
    auto recipes = read_recipes(recipes_path);
    // The check runs both ways: first each recipe must belong to a listed sound, then each listed
    // sound with neither a file nor a music name must have a recipe.
    for (const auto& [name, r] : recipes)
        if (!list.known(name)) throw DataError(r.file, r.line, "sound '" + name + "' is not in the sound list");
    for (const SoundInfo& s : list.list())
        if (s.file.empty() && !is_music(s.name) && recipes.find(s.name) == recipes.end()) throw no_recipe(list, s, recipes_path);
    return recipes;
}

void SoundBank::load(const Sound& list, const std::string& sounds_dir, const std::vector<std::string>& dirs) {
    const std::string recipes_path = sounds_dir + "/effects.txt";
    // Done before anything is stored, so a fault in the recipes throws with the bank unchanged.
    const auto recipes = checked_recipes(list, sounds_dir);
    const auto t0 = std::chrono::steady_clock::now();
    std::error_code ec; // a path that cannot be looked at counts as missing, never aborts
    for (const SoundInfo& s : list.list()) {
        if (!s.file.empty() || is_music(s.name)) {
            std::string found;
            if (!s.file.empty()) {
                found = sounds_dir + "/" + s.file;
                if (!fs::exists(found, ec)) faults_.push_back(found + " is missing"), found.clear();
            } else {
                // The folders are tried in order and the first that has the file wins.
                for (const std::string& d : dirs)
                    if (found.empty() && fs::exists(d + "/" + s.name + ".ogg", ec)) found = d + "/" + s.name + ".ogg";
                if (found.empty()) faults_.push_back(s.name + ".ogg is not in the music folders (the build makes it)");
            }
            if (found.empty()) continue;
            // Damaged, it is said once here and never played: the game plays on without it.
            if (const std::string why = damaged_ogg(found, s.length_ms); !why.empty())
                faults_.push_back(why + "; playing without it");
            else files_[s.name] = found;
        } else {
            auto r = recipes.find(s.name);
            if (r == recipes.end()) throw no_recipe(list, s, recipes_path);
            // Rendered once, at the mixer's rate and for the listed length; every later open
            // shares these constant samples instead of rendering again.
            effects_[s.name] = std::make_shared<const Pcm>(render(r->second, s.length_ms, Mixer::kRate));
        }
    }
    render_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<Stream> SoundBank::open(const std::string& name) const {
    if (auto e = effects_.find(name); e != effects_.end()) return std::make_unique<PcmStream>(e->second);
    if (auto f = files_.find(name); f != files_.end()) return OggStream::open(f->second);
    return nullptr;
}

// Goes by the name alone: a sound listed with a file is on the effects bus unless its name starts
// with the music prefix.
Bus SoundBank::bus(const std::string& name) const { return is_music(name) ? Bus::music : Bus::effects; }

std::shared_ptr<const Pcm> SoundBank::effect(const std::string& name) const {
    auto e = effects_.find(name);
    return e == effects_.end() ? nullptr : e->second;
}

// Returns a copy of a rendered effect. A name in neither map gives no samples, which export_sounds
// takes as a sound to skip.
Pcm SoundBank::whole(const std::string& name) const {
    if (auto e = effect(name)) return *e;
    if (auto f = files_.find(name); f != files_.end()) return decode_ogg(f->second);
    return {};
}

std::vector<std::string> music_dirs(const std::string& data_dir) { return {data_dir + "/music"}; }

// The header always says two channels, so the samples must be interleaved stereo.
bool write_wav(const std::string& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        // Written byte by byte, lowest first, as the format wants whatever the machine's own byte
        // order.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) { out.put(static_cast<char>(v)), out.put(static_cast<char>(v >> 8)); };
    const auto data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(pcm.rate);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples. A frame is 2 channels of 2 bytes,
    // hence 4 and rate * 4.
    out << "RIFF", u32(36 + data), out << "WAVEfmt ", u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    out << "data", u32(data);
    for (float s : pcm.samples) {
        // Clamped first, so that a loud sample flattens at full scale instead of wrapping round to
        // the other sign. 0.5 becomes 16384 and -1 becomes -32767, stored as 0x8001.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767);
        u16(static_cast<std::uint32_t>(v) & 0xFFFFu);
    }
    // Flushed before the answer, so that a write failing only when the buffer empties, as on a
    // full disk, is still reported.
    return static_cast<bool>(out.flush());
}

int export_sounds(const std::string& data_dir, const std::string& out_dir) {
    Sound list;
    list.load(data_dir + "/sounds/sounds.txt");
    SoundBank bank;
    bank.load(list, data_dir + "/sounds", music_dirs(data_dir));
    for (const std::string& f : bank.faults()) std::cerr << "kivaro: " << f << "\n";
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    // A faulty sound makes the status 1 but the others are still exported, whereas a file that
    // cannot be written ends the export at once. A folder that could not be made shows up as such
    // a file.
    int status = bank.faults().empty() ? 0 : 1;
    for (const SoundInfo& s : list.list()) {
        const Pcm pcm = bank.whole(s.name);
        if (pcm.samples.empty()) continue;
        const std::string path = out_dir + "/" + s.name + ".wav";
        if (!write_wav(path, pcm)) {
            std::cerr << "kivaro: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cerr << "kivaro: effects rendered in " << std::lround(bank.render_ms()) << " ms\n";
    return status;
}

} // namespace kv
