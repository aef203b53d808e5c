/*
 * Carries a played level from the game to the score server as JSON and compares the claim with a
 * replay. RunRecorder listens to the game: the start of a level scene seeds the generator and
 * opens a record, input fills it, and the saved result closes it and hands it on. submission_text
 * and parse_submission are the two ends of one format, so a field changed in one must change in
 * the other.
 */
#include "frame/run_record.h"

#include "frame/goals.h"
#include "platform/data_error.h"
#include "platform/digest.h"
#include "platform/small_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace kv {

namespace {

using nlohmann::json;

// Indexed by RunEvent::Type, so the order must stay press, move, release, back: run_to_json looks
// the letter up and parse_submission turns it back into the index.
constexpr const char* kEventTypes[] = {"p", "m", "r", "b"};

// to_chars writes no leading zeros, but parse_submission wants exactly 16 digits, so seed 255
// becomes "ff" behind fourteen zeros.
std::string seed_text(std::uint64_t seed) {
    char buf[17];
    auto [end, ec] = std::to_chars(buf, buf + 16, seed, 16);
    std::string digits(buf, end);
    return std::string(16 - digits.size(), '0') + digits;
}

[[noreturn]] void refuse(const std::string& why) { throw SubmissionError(400, why); }

const json& field(const json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end()) refuse(std::string("missing field '") + name + "'");
    return *it;
}

std::string hex_field(const json& obj, const char* name, std::size_t digits) {
    const json& v = field(obj, name);
    if (!v.is_string() || !is_hex(v.get_ref<const std::string&>(), digits))
        refuse(std::string("'") + name + "' must be " + std::to_string(digits) + " lower-case hex digits");
    return v.get<std::string>();
}

long long whole_field(const json& obj, const char* name, long long lo, long long hi) {
    const json& v = field(obj, name);
    if (!v.is_number_integer()) refuse(std::string("'") + name + "' must be a whole number");
    // An unsigned value beyond the signed range would turn negative in a long long, so one above
    // hi becomes hi + 1, which the range test refuses: with hi 100, 2^64 - 1 counts as 101, not
    // -1. This needs hi to be non-negative and below the largest long long.
    const long long n =
        v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ? hi + 1 : v.get<long long>();
    if (n < lo || n > hi) refuse(std::string("'") + name + "' must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

double number_field(const json& v, const char* name) {
    if (!v.is_number()) refuse(std::string("'") + name + "' must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) refuse(std::string("'") + name + "' is out of range");
    return d;
}

} // namespace

bool is_hex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::uint64_t run_seed(std::string_view player, std::uint64_t counter) {
    const std::string hex = md5_hex("kivaro run " + std::string(player) + " " + std::to_string(counter));
    std::uint64_t seed = 0;
    // The first 16 of the digest's 32 hex digits fill the 64 bits exactly, so the conversion
    // cannot overflow.
    std::from_chars(hex.data(), hex.data() + 16, seed, 16);
    return seed;
}

std::string level_digest(const std::string& data_dir, int level) {
    if (level < 1 || level > kLevels) throw DataError("", 0, "there is no level " + std::to_string(level));
    const std::string path = data_dir + "/scenes/room" + std::to_string(level) + ".scene";
    std::string text;
    const std::string fault = read_small_file(path, 1 << 20, text);
    if (!fault.empty()) throw DataError(path, 0, fault);
    Shared goals;
    fill_goals(goals);
    // The goals are hashed along with the scene text, so a changed goal gives another digest even
    // when the scene file is the same.
    return md5_hex(text + "\ngoals " + std::to_string(goals.goal_points(level)) + " " + std::to_string(goals.goal_jelly(level)) +
                   " " + std::to_string(goals.goal_gold(level)) + "\n");
}

int level_of_scene(std::string_view scene) {
    if (scene.substr(0, 4) != "room") return 0;
    int n = 0;
    const char* first = scene.data() + 4;
    const char* last = scene.data() + scene.size();
    auto [end, ec] = std::from_chars(first, last, n);
    // *first is read only after first == last has been ruled out. "room7" gives 7, while "room07"
    // fails on its leading zero, "room7b" on the unread rest and "room101" on the range.
    if (ec != std::errc() || end != last || first == last || *first == '0' || n < 1 || n > kLevels) return 0;
    return n;
}

json run_to_json(const RunRecord& r) {
    json events = json::array();
    for (const RunEvent& e : r.events) events.push_back({e.frame, kEventTypes[e.type], e.x, e.y});
    return {{"player", r.player}, {"counter", r.counter},      {"level", r.level},
            {"digest", r.digest}, {"seed", seed_text(r.seed)}, {"pointer", {r.pointer_x, r.pointer_y, r.pointer_held}},
            {"events", events},   {"frames", r.frames},        {"score", r.score},
            {"stars", r.stars},   {"clock", r.clock}};
}

std::string submission_text(const Submission& s) {
    json j = run_to_json(s.run);
    j["secret"] = s.secret;
    return j.dump();
}

// The size is checked before parsing, the field names before their values, and 'frames' is read
// before the events because it bounds them. The first failure throws, so the caller gets a
// complete Submission or none.
Submission parse_submission(std::string_view body) {
    if (body.size() > kMaxSubmissionBytes) throw SubmissionError(413, "the submission is larger than 160 KB");
    // With false as the last argument a syntax error gives a discarded value instead of the
    // library's own exception.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) refuse("the submission is not JSON");
    if (!j.is_object()) refuse("the submission must be a JSON object");
    static const std::set<std::string> known = {"player",  "secret", "counter", "level", "digest", "seed",
                                                "pointer", "events", "frames",  "score", "stars",  "clock"};
    for (const auto& [key, value] : j.items())
        if (!known.count(key)) refuse("unknown field '" + key + "'");
    Submission s;
    RunRecord& r = s.run;
    r.player = hex_field(j, "player", 32);
    s.secret = hex_field(j, "secret", 64);
    r.counter = static_cast<std::uint64_t>(whole_field(j, "counter", 0, (1LL << 53)));
    r.level = static_cast<int>(whole_field(j, "level", 1, kLevels));
    r.digest = hex_field(j, "digest", 32);
    const std::string seed = hex_field(j, "seed", 16);
    std::from_chars(seed.data(), seed.data() + seed.size(), r.seed, 16);
    const json& pointer = field(j, "pointer");
    if (!pointer.is_array() || pointer.size() != 3 || !pointer[2].is_boolean()) refuse("'pointer' must be [x, y, held]");
    r.pointer_x = number_field(pointer[0], "pointer");
    r.pointer_y = number_field(pointer[1], "pointer");
    r.pointer_held = pointer[2].get<bool>();
    r.frames = whole_field(j, "frames", 1, kMaxRunFrames);
    r.score = number_field(field(j, "score"), "score");
    r.stars = static_cast<int>(whole_field(j, "stars", 1, 3));
    r.clock = number_field(field(j, "clock"), "clock");

    const json& events = field(j, "events");
    if (!events.is_array()) refuse("'events' must be an array");
    // Measured on the compact text that dump() makes, so spaces in the body do not count towards
    // this limit.
    if (events.dump().size() > kMaxRunEventBytes) throw SubmissionError(413, "the events are larger than 64 KB");
    long long last = 1;
    r.events.reserve(events.size());
    for (const json& e : events) {
        if (!e.is_array() || e.size() != 4 || !e[0].is_number_integer() || !e[1].is_string())
            refuse("an event must be [frame, type, x, y]");
        RunEvent ev;
        ev.frame = e[0].get<long long>();
        // Equal frames pass, since one frame can hold several events: 3, 3, 5 is accepted and 3, 2
        // is not. A frame number too large for a long long turns negative in the conversion and is
        // refused here as well.
        if (ev.frame < last || ev.frame > r.frames) refuse("the events' frames must rise from 1 to 'frames'");
        last = ev.frame;
        const std::string& type = e[1].get_ref<const std::string&>();
        ev.type = -1;
        for (int t = 0; t < 4; ++t)
            if (type == kEventTypes[t]) ev.type = t;
        if (ev.type < 0) refuse("unknown event type '" + type + "'");
        ev.x = number_field(e[2], "event x");
        ev.y = number_field(e[3], "event y");
        r.events.push_back(ev);
    }
    return s;
}

// The pass is checked first, since the other values describe the save of a passed level. Score and
// clock must be equal to the last bit; the rounding serves only the message.
std::string replay_mismatch(const RunRecord& run, const ReplayOutcome& got) {
    if (!got.passed) return "the replay did not pass the level within the run's frames";
    if (got.frames != run.frames) return "the replay passed the level in another frame";
    if (got.score != run.score)
        return "the replay scored " + std::to_string(std::llround(got.score)) + ", not " +
               std::to_string(std::llround(run.score));
    if (got.stars != run.stars)
        return "the replay earned " + std::to_string(got.stars) + " stars, not " + std::to_string(run.stars);
    if (got.clock != run.clock) return "the replay's clock differs from the claimed one";
    return "";
}

// ---- Recording ----------------------------------------------------------------------

RunRecorder::RunRecorder(Game& game, std::string player, NextCounter next, Done done)
    : game_(game), player_(std::move(player)), next_(std::move(next)), done_(std::move(done)) {
    // The callbacks hold this pointer, so the game must outlive the recorder, whose destructor
    // takes them out again.
    game_.rt.on_scene_begin = [this](const std::string& scene) { begin(scene); };
    game_.rt.on_input = [this](int type, double x, double y) { input(type, x, y); };
    game_.on_result_saved = [this](int level) { saved(level); };
}

RunRecorder::~RunRecorder() {
    game_.rt.on_scene_begin = nullptr;
    game_.rt.on_input = nullptr;
    game_.on_result_saved = nullptr;
}

void RunRecorder::begin(const std::string& scene) {
    // Cleared before anything else, so that entering any scene drops an unfinished run, and a
    // throw from level_digest leaves no half-filled record active.
    active_ = false;
    const int level = level_of_scene(scene);
    if (level == 0) return;
    Runtime& rt = game_.rt;
    run_ = RunRecord{};
    run_.player = player_;
    // The run number is taken when the level starts, so an unpassed level uses one up too. The
    // seed below depends on it.
    run_.counter = next_();
    run_.level = level;
    run_.digest = level_digest(game_.data_dir, level);
    run_.seed = run_seed(player_, run_.counter);
    run_.pointer_x = rt.pointer().x;
    run_.pointer_y = rt.pointer().y;
    run_.pointer_held = rt.pointer().held;
    rt.random().seed(run_.seed);
    rt.random().seed_next(run_.seed);
    // Frames in the record count from 1: if the runtime stands at frame 500 here, first_frame_ is
    // 501, and a result saved in frame 1500 gives 1000 frames.
    first_frame_ = rt.frame() + 1;
    active_ = true;
}

// Only the newest event is compared, so a move, a press and a move in one frame stay three events
// and keep their order.
void RunRecorder::input(int type, double x, double y) {
    if (!active_) return;
    RunEvent ev{game_.rt.frame() - first_frame_ + 1, type, x, y};
    // Of several moves in one frame only the last counts: the pointer ends there.
    if (type == RunEvent::move && !run_.events.empty() && run_.events.back().type == RunEvent::move &&
        run_.events.back().frame == ev.frame) {
        run_.events.back() = ev;
        return;
    }
    run_.events.push_back(ev);
}

void RunRecorder::saved(int level) {
    if (!active_ || level != run_.level) return;
    // Cleared before the run is moved out, so a second save of the same level hands nothing on;
    // begin() fills run_ afresh.
    active_ = false;
    run_.frames = game_.rt.frame() - first_frame_ + 1;
    run_.score = game_.rt.score;
    run_.stars = static_cast<int>(game_.g.estrellas);
    run_.clock = game_.g.segundos_barra;
    if (done_) done_(std::move(run_));
}

} // namespace kv
