#pragma once
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/synth.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

// Every sound of the sound list, ready to play: effects rendered from their recipes
// (data/sounds/effects.txt), music found as NAME.ogg in the music folders (made from the
// scores under data/music at build time), and a sound listed with a file streamed from it.
class SoundBank {
public:
    // Throws DataError for a fault in the recipes, for a listed effect that has no recipe
    // and for a recipe of a sound that is not listed. Music that cannot be found is a fault,
    // not an error: the game plays on without it.
    void load(const Sound& list, const std::string& sounds_dir, const std::vector<std::string>& music_dirs);
    // The recipes read and checked against the list as load does, without rendering: the
    // game checks them at start-up, with an audio device or without.
    static std::unordered_map<std::string, Recipe> checked_recipes(const Sound& list, const std::string& sounds_dir);

    // A new stream of the sound, or null when there is nothing to play.
    std::unique_ptr<Stream> open(const std::string& name) const;
    Bus bus(const std::string& name) const;
    std::shared_ptr<const Pcm> effect(const std::string& name) const;
    // Effects rendered, or music decoded whole: what --export-sounds writes.
    Pcm whole(const std::string& name) const;

    const std::vector<std::string>& faults() const { return faults_; }
    double render_ms() const { return render_ms_; } // what rendering the effects took

private:
    std::unordered_map<std::string, std::shared_ptr<const Pcm>> effects_;
    std::unordered_map<std::string, std::string> files_; // music and listed files
    std::vector<std::string> faults_;
    double render_ms_ = 0;
};

// Where the game looks for its music: beside the data, then where the build made it.
std::vector<std::string> music_dirs(const std::string& data_dir);

// Writes a 16-bit PCM WAV file; false when it cannot.
bool write_wav(const std::string& path, const Pcm& pcm);

// Writes every sound of the list as DIR/NAME.wav. Returns the exit status (0, or 1 with
// the reason on stderr).
int export_sounds(const std::string& data_dir, const std::string& out_dir);

} // namespace kv
