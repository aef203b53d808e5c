#include "app/scores_files.h"

#include "frame/run_record.h"
#include "platform/cli.h"
#include "platform/ini.h"
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kv::app {

namespace {

// Written whole beside its place, readable by its owner only, then put in its place: a
// crash leaves the old file or the new one, never half of one.
bool write_private(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0;
    for (std::size_t at = 0; ok && at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) ok = false;
        else at += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

bool keeping = false;
std::vector<KeptTextChange> kept;

void keep(const std::string& path, TextChange change) {
    if (keeping) kept.push_back({path, std::move(change)});
}

} // namespace

void keep_text_changes(bool on) { keeping = on; }
std::vector<KeptTextChange>& kept_text_changes() { return kept; }

std::string with_line(std::string text, const std::string& line) {
    // A game stopped mid-append left its line without an end: this run starts a line of its
    // own, or it would be glued to the broken one and never sent.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text + line + '\n';
}

std::string without_line(const std::string& text, const std::string& line) {
    std::string rest;
    bool dropped = false;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.empty()) continue;
        if (!dropped && l == line) {
            dropped = true;
            continue;
        }
        rest += l + "\n";
    }
    return rest;
}

std::string identity_path(const std::string& folder) { return folder + "/kivaro-player.ini"; }
std::string queue_path(const std::string& folder) { return folder + "/kivaro-runs.queue"; }

std::string random_hex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    for (std::size_t at = 0; at < bytes; at += 256)
        if (getentropy(raw.data() + at, std::min<std::size_t>(256, bytes - at)) != 0)
            throw SystemError("no random numbers from the system for the player's id");
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        hex += digits[c >> 4], hex += digits[c & 15];
    }
    return hex;
}

namespace {

constexpr const char* kHeader = "; The player's identity on the score server: keep the secret to yourself.\n";

// A new file is made readable by its owner only before anything is written in it; a rewrite
// keeps the file's mode.
void create_private(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, kHeader, std::strlen(kHeader));
    ::close(fd);
}

std::uint64_t run_number(const IniFile& f) {
    const double next = f.read_real("player", "next_run", 1);
    return next >= 1 && next < 9e15 ? static_cast<std::uint64_t>(next) : 1;
}

} // namespace

std::string damaged_identity_path(const std::string& folder) {
    const std::string base = identity_path(folder) + ".damaged";
    std::string path = base;
    for (int n = 2; ::access(path.c_str(), F_OK) == 0; ++n) path = base + "-" + std::to_string(n);
    return path;
}

namespace {

// The identity in the file, when it holds a usable one.
bool read_identity(const IniFile& f, PlayerIdentity& who) {
    who.id = f.read_string("player", "id", "");
    who.secret = f.read_string("player", "secret", "");
    who.name = f.read_string("player", "name", "");
    who.next_run = run_number(f);
    if (who.name.empty() && is_hex(who.id, 32)) who.name = "Player " + who.id.substr(0, 6);
    return !f.refused() && is_hex(who.id, 32) && is_hex(who.secret, 64);
}

} // namespace

PlayerIdentity load_identity(const std::string& folder) {
    const std::string path = identity_path(folder);
    PlayerIdentity who;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    {
        IniFile f;
        f.open(path);
        if (read_identity(f, who)) return who;
    }
    if (exists) {
        // The player's ranking is held by the id and secret in there: the file is kept for
        // mending, and the new player is a new file.
        const std::string aside = damaged_identity_path(folder);
        std::string damaged;
        read_small_file(path, IniFile::kMaxBytes, damaged);
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            keep(aside, [damaged](const std::string&) { return damaged; });
            std::cerr << "kivaro: " << path << " has no usable player id and secret; it is kept as " << aside
                      << " and a new player begins (put a mended file back in its place to play as the old one)\n";
        } else {
            std::cerr << "kivaro: " << path << " has no usable player id and secret, and cannot be kept aside ("
                      << std::strerror(errno) << ")\n";
            throw SystemError("the player's identity " + path + " is damaged");
        }
    }
    PlayerIdentity made;
    made.id = random_hex(16);
    made.secret = random_hex(32);
    made.name = "Player " + made.id.substr(0, 6);
    create_private(path);
    {
        IniFile f;
        f.open(path);
        // Two first starts at once (two copies, two browser tabs) make one player: the first
        // identity written stands, and the other copy takes it.
        f.change([made](IniFile& file) {
            PlayerIdentity there;
            if (read_identity(file, there)) return;
            file.write_string("player", "id", made.id);
            file.write_string("player", "secret", made.secret);
            file.write_string("player", "name", made.name);
            file.write_real("player", "next_run", 1);
        });
        if (!f.close()) return made; // said by the file; the player still plays, ranked
    }
    IniFile f;
    f.open(path);
    return read_identity(f, who) ? who : made;
}

bool write_identity(const std::string& folder, const PlayerIdentity& who, unsigned keys) {
    IniFile f;
    f.open(identity_path(folder));
    if (f.refused()) return false;
    f.change([who, keys](IniFile& file) {
        if (keys & kIdentityId) file.write_string("player", "id", who.id);
        if (keys & kIdentitySecret) file.write_string("player", "secret", who.secret);
        if (keys & kIdentityName) file.write_string("player", "name", who.name);
        // Made again on a newer copy (another browser tab's), the count never goes down.
        if (keys & kIdentityNextRun)
            file.write_real("player", "next_run", static_cast<double>(std::max(who.next_run, run_number(file))));
    });
    return f.close();
}

std::uint64_t take_run_number(const std::string& folder, PlayerIdentity& who) {
    IniFile f;
    f.open(identity_path(folder));
    const std::uint64_t n = std::max(who.next_run, run_number(f));
    who.next_run = n + 1;
    f.change([next = who.next_run](IniFile& file) {
        file.write_real("player", "next_run", static_cast<double>(std::max(next, run_number(file))));
    });
    if (!f.close()) std::cerr << "kivaro: cannot write " << identity_path(folder) << "\n";
    return n;
}

std::vector<std::string> read_queue(const std::string& folder) {
    std::vector<std::string> lines;
    std::ifstream in(queue_path(folder));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The queue changes under the save folder's lock: a copy dropping a sent run rewrites the
// file, and a run another copy appended meanwhile would go with the old one.
bool append_to_queue(const std::string& folder, const std::string& line) {
    const FolderLock lock(folder);
    if (!lock.held()) return false;
    keep(queue_path(folder), [line](const std::string& text) { return with_line(text, line); });
    const int fd = ::open(queue_path(folder).c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    char last = '\n';
    const bool cut = ::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    const std::string text = (cut ? "\n" : "") + line + "\n"; // as with_line makes it
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

std::size_t drop_from_queue(const std::string& folder, const std::string& sent) {
    const FolderLock lock(folder);
    if (!lock.held()) return read_queue(folder).size(); // sent again later, ranked once
    keep(queue_path(folder), [sent](const std::string& text) { return without_line(text, sent); });
    std::ifstream in(queue_path(folder), std::ios::binary);
    const std::string rest = without_line(std::string(std::istreambuf_iterator<char>(in), {}), sent);
    write_private(queue_path(folder), rest);
    return static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n'));
}

bool read_board(const std::string& body, sdl::RemoteBoard& board) {
    using nlohmann::json;
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("top") || !j["top"].is_array()) return false;
    const auto row = [](const json& e) {
        sdl::RemoteBoard::Row out;
        if (!e.is_object()) return out;
        const auto number = [&](const char* k) {
            return e.contains(k) && e[k].is_number_integer() ? e[k].get<long long>() : 0LL;
        };
        out.rank = number("rank");
        out.total = number("total");
        if (e.contains("name") && e["name"].is_string()) out.name = e["name"].get<std::string>();
        return out;
    };
    board.fetched = true;
    board.status.clear();
    board.top.clear();
    board.has_you = j.contains("player") && j["player"].is_object();
    if (board.has_you) board.you = row(j["player"]), board.you.you = true;
    for (const json& e : j["top"]) {
        board.top.push_back(row(e));
        board.top.back().you = board.has_you && board.top.back().name == board.you.name;
    }
    return true;
}

} // namespace kv::app
