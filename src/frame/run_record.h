#pragma once
// A passed level as the score server checks it: the level and the digest of its data, the
// seed, the input from the level scene's first frame, and what the player claims it scored.
// The game records one (RunRecorder), the server reads one (parse_submission) and plays it
// again without a window (replay_run) before it ranks it.
#include "frame/game.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// At most this much input (its JSON text) and this many frames in a run.
constexpr std::size_t kMaxRunEventBytes = 64 * 1024;
constexpr long long kMaxRunFrames = 40000;
// A whole submission is never read beyond this.
constexpr std::size_t kMaxSubmissionBytes = 160 * 1024;

struct RunEvent {
    enum Type { press = 0, move = 1, release = 2, back = 3 };
    long long frame = 1; // 1 is the level scene's first frame
    int type = press;
    double x = 0, y = 0;
    bool operator==(const RunEvent&) const = default;
};

struct RunRecord {
    std::string player;                  // 32 lower-case hex digits
    std::uint64_t counter = 0;           // the player's run number, never used twice
    int level = 0;                       // 1..100
    std::string digest;                  // level_digest of the data it was played on
    std::uint64_t seed = 0;              // run_seed(player, counter)
    double pointer_x = 0, pointer_y = 0; // the pointer when the level scene began
    bool pointer_held = false;
    std::vector<RunEvent> events;
    long long frames = 0; // the level scene's frame in which the result was saved
    double score = 0;
    int stars = 0;
    double clock = 0; // the seconds the clock under the board counted
    bool operator==(const RunRecord&) const = default;
};

// A run as sent to the server: the run and the secret that proves the player.
struct Submission {
    RunRecord run;
    std::string secret; // 64 lower-case hex digits
};

// A submission that cannot be read; `status` is the HTTP status to answer with.
class SubmissionError : public std::runtime_error {
public:
    SubmissionError(int code, const std::string& message) : std::runtime_error(message), status(code) {}
    int status;
};

// The seed of a player's run number `counter`: another player's run replays another board.
std::uint64_t run_seed(std::string_view player, std::uint64_t counter);

// The digest of level N's data: its scene file and its row of the goals table. Throws
// DataError naming the file when the scene cannot be read.
std::string level_digest(const std::string& data_dir, int level);

bool is_hex(std::string_view text, std::size_t digits);

nlohmann::json run_to_json(const RunRecord& run);
std::string submission_text(const Submission& s);
// Reads a submission strictly: every field present with its type, no other field, ids and
// digests as hex of their length, the limits above. Throws SubmissionError.
Submission parse_submission(std::string_view body);

// What replaying a run gave (replay_run, game/replay.h).
struct ReplayOutcome {
    bool passed = false; // the level's result was saved
    double score = 0;
    int stars = 0;
    double clock = 0;
    long long frames = 0; // the level scene's frame of the save
};

// "" when the outcome is the run's claim, else what differs.
std::string replay_mismatch(const RunRecord& run, const ReplayOutcome& got);

// Records every level played in `game` from its scene's first frame: seeds the level from
// the player's next run number and hands each passed level's run to `done` once its result
// is saved. A level left unpassed is dropped.
class RunRecorder {
public:
    using NextCounter = std::function<std::uint64_t()>;
    using Done = std::function<void(RunRecord)>;
    RunRecorder(Game& game, std::string player, NextCounter next, Done done);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    bool recording() const { return active_; }

private:
    void begin(const std::string& scene);
    void input(int type, double x, double y);
    void saved(int level);

    Game& game_;
    std::string player_;
    NextCounter next_;
    Done done_;
    RunRecord run_;
    bool active_ = false;
    std::int64_t first_frame_ = 0;
};

// The level of a level scene ("room7" is 7); 0 for any other scene.
int level_of_scene(std::string_view scene);

} // namespace kv
