/*
 * Keeps track of which sounds are playing, and at what gain, by counting game frames at 60 a
 * second, and passes each request on to the audio output if one is set. The list comes first: load
 * or add fills it, and the other calls look names up in it. play and loop both go through start,
 * which records the first frame after the sound, and set_frame drops the records whose end has
 * come. Since nothing is read back from the output, the answers depend on the frame and the calls
 * alone.
 */
#include "platform/sound.h"

#include "platform/data_reader.h"

#include <algorithm>

namespace kv {

void Sound::load(const std::string& path) {
    DataReader in = DataReader::open(path, "the sound list");
    file_ = path;
    DataLine w;
    while (in.next(w)) {
        if (w.size() < 2 || w.size() > 3) throw w.error("a sound is NAME LENGTH_MS [FILE]");
        SoundInfo info;
        info.name = w[0];
        info.length_ms = static_cast<int>(w.whole_in(1, 1, kMaxLengthMs, "a sound's length in milliseconds"));
        if (w.size() == 3) info.file = w[2];
        info.line = w.number;
        // Checked before add, which would point the name at the new entry and leave the earlier
        // one in the list, out of reach by name.
        if (known(info.name)) throw w.error("sound '" + info.name + "' is listed twice");
        add(std::move(info));
    }
}

void Sound::add(SoundInfo info) {
    // Taken before the push, the size is the place the new entry will get; the name is also read
    // before `info` is moved from.
    index_[info.name] = list_.size();
    list_.push_back(std::move(info));
}

bool Sound::known(std::string_view name) const { return index_.count(std::string(name)) > 0; }

void Sound::require(std::string_view name) const {
    if (!known(name)) throw NameError("unknown sound '" + std::string(name) + "'");
}

int Sound::id(std::string_view name) const {
    require(name);
    return static_cast<int>(index_.at(std::string(name)));
}

void Sound::set_frame(std::int64_t frame) {
    frame_ = frame;
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (it->second.end >= 0 && frame_ >= it->second.end) it = playing_.erase(it);
        else ++it;
    }
}

std::int64_t Sound::length_frames(std::string_view name) const {
    const int ms = list_[index_.at(std::string(name))].length_ms;
    // Rounded up to whole frames: 500 ms gives 30999 / 1000 = 30, and 501 ms gives 31059 / 1000 =
    // 31. At least one frame, so that a sound just started counts as playing.
    return std::max<std::int64_t>(1, (ms * 60 + 999) / 1000);
}

void Sound::start(std::string_view name, bool looping) {
    require(name);
    Playing p;
    p.start = frame_;
    p.end = looping ? -1 : frame_ + length_frames(name);
    // Starting a sound that is already playing replaces its record: its end is counted anew and an
    // earlier fade is forgotten, with the gain back at 1.
    playing_[std::string(name)] = p;
    note({frame_, std::string(name), looping ? "loop" : "play"});
    if (out_) out_->play(std::string(name), looping, 1.0);
}

void Sound::play(std::string_view name) { start(name, false); }
void Sound::loop(std::string_view name) { start(name, true); }

bool Sound::is_playing(std::string_view name) const {
    require(name);
    auto it = playing_.find(std::string(name));
    if (it == playing_.end()) return false;
    return it->second.end < 0 || frame_ < it->second.end;
}

void Sound::stop(std::string_view name) {
    require(name);
    playing_.erase(std::string(name));
    note({frame_, std::string(name), "stop"});
    if (out_) out_->stop(std::string(name));
}

void Sound::stop_all() {
    playing_.clear();
    note({frame_, "all", "stop"});
    if (out_) out_->stop_all();
}

double Sound::gain(std::string_view name) const {
    require(name);
    auto it = playing_.find(std::string(name));
    if (it == playing_.end()) return 1;
    const Playing& p = it->second;
    // A record never faded has no fade frames and a target of 1, so it returns here, before the
    // division by zero.
    if (p.fade_frames <= 0 || frame_ >= p.fade_start + p.fade_frames) return p.gain_to;
    double u = double(frame_ - p.fade_start) / double(p.fade_frames);
    return p.gain_from + (p.gain_to - p.gain_from) * u;
}

void Sound::fade(std::string_view name, double gain_to, int ms) {
    require(name);
    gain_to = std::clamp(gain_to, 0.0, 1.0);
    note({frame_, std::string(name), "fade", gain_to, ms});
    auto it = playing_.find(std::string(name));
    if (it != playing_.end()) {
        // Read before the record is overwritten, so that a fade begun during another goes on from
        // the gain reached: 30 frames into a fade from 1 to 0 over 60, the new one starts at 0.5.
        double now = gain(name);
        Playing& p = it->second;
        p.gain_from = now;
        p.gain_to = gain_to;
        p.fade_start = frame_;
        p.fade_frames = std::max<std::int64_t>(0, (std::int64_t(ms) * 60 + 999) / 1000);
    }
    if (out_) out_->fade(std::string(name), gain_to, ms);
}

} // namespace kv
