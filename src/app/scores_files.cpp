#include "app/scores_files.h"

#include "frame/run_record.h"
#include "platform/cli.h"
#include "platform/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <fstream>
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

} // namespace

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

PlayerIdentity load_identity(const std::string& folder) {
    const std::string path = identity_path(folder);
    PlayerIdentity who;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    {
        IniFile f;
        f.open(path);
        who.id = f.read_string("player", "id", "");
        who.secret = f.read_string("player", "secret", "");
        who.name = f.read_string("player", "name", "");
        who.next_run = run_number(f);
        const bool usable = !f.refused() && is_hex(who.id, 32) && is_hex(who.secret, 64);
        f.close();
        if (usable) {
            if (who.name.empty()) who.name = "Player " + who.id.substr(0, 6);
            return who;
        }
    }
    if (exists) {
        // The player's ranking is held by the id and secret in there: the file is kept for
        // mending, and the new player is a new file.
        const std::string aside = damaged_identity_path(folder);
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            std::cerr << "kivaro: " << path << " has no usable player id and secret; it is kept as " << aside
                      << " and a new player begins (put a mended file back in its place to play as the old one)\n";
        else
            std::cerr << "kivaro: " << path << " has no usable player id and secret, and cannot be kept aside ("
                      << std::strerror(errno) << "); it is left as it is and no run is ranked\n";
        if (::access(path.c_str(), F_OK) == 0) throw SystemError("the player's identity " + path + " is damaged");
    }
    who.id = random_hex(16);
    who.secret = random_hex(32);
    who.name = "Player " + who.id.substr(0, 6);
    who.next_run = 1;
    create_private(path);
    write_identity(folder, who, kIdentityId | kIdentitySecret | kIdentityName | kIdentityNextRun);
    return who;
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
    const int fd = ::open(queue_path(folder).c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A game stopped mid-append left its line without an end: this run starts a line of its
    // own, or it would be glued to the broken one and never sent.
    std::string text = line + "\n";
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        text.insert(0, "\n");
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

std::size_t drop_from_queue(const std::string& folder, const std::string& sent) {
    const FolderLock lock(folder);
    if (!lock.held()) return read_queue(folder).size(); // sent again later, ranked once
    std::string rest;
    std::size_t left = 0;
    bool dropped = false;
    for (const std::string& line : read_queue(folder)) {
        if (!dropped && line == sent) {
            dropped = true;
            continue;
        }
        rest += line + "\n";
        ++left;
    }
    write_private(queue_path(folder), rest);
    return left;
}

bool read_board(const std::string& body, sdl::RemoteBoard& board) {
    using nlohmann::json;
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("top") || !j["top"].is_array()) return false;
    const auto row = [](const json& e) {
        sdl::RemoteBoard::Row out;
        if (!e.is_object()) return out;
        const auto number = [&](const char* k) { return e.contains(k) && e[k].is_number_integer() ? e[k].get<long long>() : 0LL; };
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
