#pragma once
// What the game keeps for the score server beside the save file, for the desktop's client
// and the web's alike: the player's identity (kivaro-player.ini: a random id and secret,
// its name and next run number; only the player may read it) and the runs still to be
// sent (kivaro-runs.queue, one submission a line).
#include "platform/sdl/desktop_services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::app {

struct PlayerIdentity {
    std::string id, secret, name;
    std::uint64_t next_run = 1;
};

std::string identity_path(const std::string& folder);
std::string queue_path(const std::string& folder);

// Reads the identity, or makes a new one on a first start. The file is the player's: it is
// changed only where the game writes a key (lines written by hand stay byte for byte). A
// file without a usable id and secret is never written over: it is kept aside under a name
// of its own (said on stderr, with how to mend it) and a new player begins, so the game
// plays and ranks on while the old ranking can be had back. Throws SystemError when the
// system gives no random numbers.
PlayerIdentity load_identity(const std::string& folder);
// The identity's keys, written where they changed.
enum IdentityKey : unsigned { kIdentityId = 1, kIdentitySecret = 2, kIdentityName = 4, kIdentityNextRun = 8 };
bool write_identity(const std::string& folder, const PlayerIdentity& who, unsigned keys);
// The next run number: never one given before, by this copy of the game or another that
// shares the folder (the file's count is read and raised in one locked step).
std::uint64_t take_run_number(const std::string& folder, PlayerIdentity& who);
// Where a damaged identity file is kept aside: the first of .damaged, .damaged-2 ... free.
std::string damaged_identity_path(const std::string& folder);
std::string random_hex(std::size_t bytes);

std::vector<std::string> read_queue(const std::string& folder);
bool append_to_queue(const std::string& folder, const std::string& line);
// Drops the first line equal to `line`; the lines left.
std::size_t drop_from_queue(const std::string& folder, const std::string& line);

// A change of a file's text as a function of what the file holds, so that it can be made
// again on a newer copy: a browser tab plays on a copy of the save folder, and every change
// of the queue (a run added, a run sent) is made again on the file as the browser's storage
// holds it then, as the save's changes are (see IniChange).
using TextChange = std::function<std::string(const std::string&)>;
struct KeptTextChange {
    std::string path;
    TextChange change;
};
// While on, every change of the queue (and a damaged identity kept aside) is kept here too.
void keep_text_changes(bool on);
std::vector<KeptTextChange>& kept_text_changes();
// The queue's text with `line` added, or with the first line equal to it gone.
std::string with_line(std::string text, const std::string& line);
std::string without_line(const std::string& text, const std::string& line);

// The server's answer to GET /v1/leaderboard into `board`; false when it is none.
bool read_board(const std::string& body, sdl::RemoteBoard& board);

// How a run's answer leaves the queue: kept for later (no answer, too many runs at once, the
// server in trouble) or done with (ranked, ranked already, refused for good).
inline bool keep_for_later(int status) { return status == 0 || status == 429 || status >= 500; }

} // namespace kv::app
