#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

// What the game asked of the sound system, for tests, dumps and bug reports.
struct SoundEvent {
    std::int64_t frame = 0;
    std::string name;
    std::string event; // "play", "loop", "stop" or "fade"
    double gain = 1;   // for "fade": the target gain
    int ms = 0;        // for "fade": the duration
};

// Where the sounds are heard. The game's logic never waits on it: whether a sound is
// playing is kept by the Sound class on the game's own clock, so a run plays the same
// with or without an audio device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const std::string& name, bool loop, double gain) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual void stop_all() = 0;
    virtual void fade(const std::string& name, double gain, int ms) = 0;
};

struct SoundInfo {
    std::string name;
    int length_ms = 500;
    std::string file; // under data/sounds (Ogg Vorbis); empty: rendered from its recipe, or music
    int line = 0;     // its line in the sound list (0: added by code)
};

class Sound {
public:
    // Reads the sound list: one sound a line, NAME LENGTH_MS [FILE]. Throws DataError.
    void load(const std::string& path);
    // The longest sound: an effect is rendered whole at start-up, so a length far beyond
    // any sound's (the longest music is about two minutes) would take the memory instead.
    static constexpr int kMaxLengthMs = 5 * 60 * 1000;
    const std::string& list_file() const { return file_; } // the sound list read, for messages
    void add(SoundInfo info);
    bool known(std::string_view name) const;
    // A sound's id, its place in the list: NameError when the list does not hold it.
    int id(std::string_view name) const;
    const std::string& name(int id) const { return list_.at(static_cast<std::size_t>(id)).name; }
    // Every call below that names a sound which the list does not hold is a NameError; game
    // code passes the ids it resolved once.
    const std::vector<SoundInfo>& list() const { return list_; }

    void set_output(AudioOutput* out) { out_ = out; }
    // The game's clock: the runtime sets the frame before each frame's handlers run.
    void set_frame(std::int64_t frame);
    std::int64_t frame() const { return frame_; }

    void play(std::string_view name);
    void loop(std::string_view name);
    bool is_playing(std::string_view name) const;
    void stop(std::string_view name);
    void play(int sound) { play(name(sound)); }
    void loop(int sound) { loop(name(sound)); }
    bool is_playing(int sound) const { return is_playing(name(sound)); }
    void stop(int sound) { stop(name(sound)); }
    void stop_all();
    // Moves the gain to `gain` over `ms` milliseconds; the sound keeps playing, even at 0.
    void fade(std::string_view name, double gain, int ms);
    void fade(int sound, double gain, int ms) { fade(name(sound), gain, ms); }
    double gain(std::string_view name) const; // the gain reached now (1 when not playing)

    const std::vector<SoundEvent>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    // The log is kept for tests and dumps; a long play in a window that writes no dump
    // turns it off, so that it does not grow for hours.
    void set_logging(bool on) { logging_ = on; }

private:
    struct Playing {
        std::int64_t start = 0;
        std::int64_t end = 0; // the first frame it is no longer playing; -1 looping
        double gain_from = 1, gain_to = 1;
        std::int64_t fade_start = 0, fade_frames = 0;
    };
    void start(std::string_view name, bool looping);
    void require(std::string_view name) const;
    std::int64_t length_frames(std::string_view name) const;

    std::string file_;
    std::vector<SoundInfo> list_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, Playing> playing_;
    std::vector<SoundEvent> log_;
    AudioOutput* out_ = nullptr;
    std::int64_t frame_ = 0;
    bool logging_ = true;
    void note(SoundEvent e) {
        if (logging_) log_.push_back(std::move(e));
    }
};

} // namespace kv
