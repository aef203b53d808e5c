#include "platform/ini.h"

#include "platform/small_file.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // Debian keeps the template bodies behind this; one file builds them
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kv {

namespace {

// A value as it reads: one pair of double quotes around it is taken off, so that a text
// may begin or end with spaces.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Keeps a text on one line so that the file stays readable line by line.
std::string one_line(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (char c : v) out += (c == '\n' || c == '\r' || c == '\0') ? ' ' : c;
    return out;
}

std::string reason() { return std::strerror(errno); }

// Drops the lines the parser cannot take whole. A run of NUL bytes is what a crash or a
// power cut leaves where the disk had not yet been written: it ends a line, and the text
// after it starts a new one, but the text in front of it was cut (a key's value may have
// lost its end) and is skipped, unless it is a whole section line. A section line without
// its ']' would give the keys after it a name made of both lines. A line that cannot be
// read whole is skipped whole, and the lines after it stay.
std::string readable_lines(std::string_view text) {
    static constexpr std::string_view ends("\r\n\0", 3);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of(ends, at);
        const bool cut = end != std::string_view::npos && text[end] == '\0';
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool section = first != std::string_view::npos && line[first] == '[';
        const bool closed = line.find(']', first) != std::string_view::npos;
        if (cut) {
            if (section && closed) out.append(line.substr(0, line.size() - 1));
            out += '\n';
            end = text.find_first_not_of('\0', end);
            if (end == std::string_view::npos) end = text.size();
        } else if (section && !closed) {
            out += '\n';
        } else {
            out += line;
        }
        at = end;
    }
    return out;
}

bool write_all(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names once every link on the way has been followed: the file to write.
bool follow_links(std::string path, std::string& out, std::string& why) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) break; // a new file, or a link to one not yet made
            why = reason();
            return false;
        }
        if (!S_ISLNK(st.st_mode)) break;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            why = reason();
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.empty()) {
            why = "an empty link";
            return false;
        }
        const std::size_t slash = path.find_last_of('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        if (hops == 39) {
            why = std::strerror(ELOOP);
            return false;
        }
    }
    out = path;
    return true;
}

// Saves of two copies of the game never cross: the folder is locked while one is made.
// A lock that stays taken (a copy stopped mid-save) is waited for two seconds at most.
bool lock_folder(int dfd) {
    for (int tries = 0; tries < 200; ++tries) {
        if (::flock(dfd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true; // no locks here: go on without
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

std::vector<std::string>& file_troubles() {
    static std::vector<std::string> said;
    return said;
}

void say_file_trouble(const std::string& text) {
    auto& said = file_troubles();
    if (std::find(said.begin(), said.end(), text) != said.end()) return;
    said.push_back(text);
    std::cerr << "kivaro: " << text << "\n";
}

bool IniFile::open(std::string path) {
    path_ = std::move(path);
    sections_.clear();
    section_index_.clear();
    error_.clear();
    open_ = true;
    dirty_ = false;
    refused_ = false;
    std::string content;
    const std::string why = read_small_file(path_, kMaxBytes, content);
    if (why == "no such file") return false;
    if (!why.empty()) {
        refused_ = true;
        error_ = "cannot read '" + path_ + "' (" + why + "): it is left as it is, and nothing is saved to it";
        say_file_trouble(error_);
        return false;
    }
    parse(content);
    return true;
}

void IniFile::parse(std::string_view text) {
    CSimpleIniCaseA ini;
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetQuotes(false); // values are kept as written; unquote() reads them
    ini.SetSpaces(false);
    // A byte order mark is taken off here, before the lines are looked at; the blank line
    // in front keeps the parser from taking off another one behind the lines' backs.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string clean = "\n" + readable_lines(text);
    if (ini.LoadData(clean.data(), clean.size()) < 0) return;
    // Sections and keys in the order of the file, so that a rewrite keeps that order.
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    std::vector<CSimpleIniCaseA::Entry> ordered(sections.begin(), sections.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.nOrder < b.nOrder; });
    for (const auto& s : ordered) {
        CSimpleIniCaseA::TNamesDepend keys;
        ini.GetAllKeys(s.pItem, keys);
        std::vector<CSimpleIniCaseA::Entry> in_order(keys.begin(), keys.end());
        std::sort(in_order.begin(), in_order.end(),
                  [](const auto& a, const auto& b) { return a.nOrder < b.nOrder; });
        for (const auto& k : in_order) {
            const char* v = ini.GetValue(s.pItem, k.pItem, "");
            set(s.pItem, k.pItem, v ? v : "");
        }
    }
    dirty_ = false;
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const {
    auto s = section_index_.find(std::string(section));
    if (s == section_index_.end()) return nullptr;
    const Section& sec = sections_[s->second];
    auto k = sec.index.find(std::string(key));
    return k == sec.index.end() ? nullptr : &sec.keys[k->second].second;
}

void IniFile::set(std::string_view section, std::string_view key, std::string raw) {
    auto [s, new_section] = section_index_.try_emplace(std::string(section), sections_.size());
    if (new_section) sections_.push_back(Section{std::string(section), {}, {}});
    Section& sec = sections_[s->second];
    auto [k, new_key] = sec.index.try_emplace(std::string(key), sec.keys.size());
    if (new_key) sec.keys.emplace_back(std::string(key), std::move(raw));
    else sec.keys[k->second].second = std::move(raw);
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
    const std::string* raw = find(section, key);
    if (!raw) return def;
    const std::string v(unquote(*raw));
    const char* begin = v.c_str();
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(d)) return def;
    return d;
}

std::string IniFile::read_string(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const std::string* raw = find(section, key);
    return raw ? std::string(unquote(*raw)) : std::string(def);
}

std::string IniFile::number_text(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

// Names keep off the characters that would make them read back as something else.
static std::string name_text(std::string_view v) {
    std::string s = one_line(v);
    for (char& c : s)
        if (c == '=' || c == '[' || c == ']') c = '_';
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == ';' || s.front() == '#'))
        s.front() = '_';
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.back() = '_';
    return s;
}

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
    set(name_text(section), name_text(key), number_text(value));
    dirty_ = true;
}

void IniFile::write_string(std::string_view section, std::string_view key,
                           std::string_view value) {
    // Always quoted: the quotes keep spaces at either end, and a text that is itself in
    // quotes keeps them.
    set(name_text(section), name_text(key), "\"" + one_line(value) + "\"");
    dirty_ = true;
}

std::string IniFile::text() const {
    std::string out;
    // Keys outside any section come first, where a reader finds them outside any section.
    auto put = [&out](const Section& s) {
        if (!s.name.empty()) out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.keys) out += k + "=" + v + "\n";
    };
    for (const auto& s : sections_)
        if (s.name.empty()) put(s);
    for (const auto& s : sections_)
        if (!s.name.empty()) put(s);
    // A first key whose name begins with the bytes of a UTF-8 byte order mark would lose
    // them when read back; a blank line before it keeps them.
    if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.insert(out.begin(), '\n');
    return out;
}

bool IniFile::close() {
    bool ok = true;
    if (open_ && dirty_) {
        const std::string out = text();
        if (refused_) {
            ok = false; // said at the open
        } else if (out.size() > kMaxBytes) {
            // A file that the next open would refuse is not written: the old one stays.
            error_ = "cannot save '" + path_ + "' (it would be larger than " + std::to_string(kMaxBytes) + " bytes)";
            say_file_trouble(error_);
            ok = false;
        } else if (std::string why = write_file_atomically(path_, out); !why.empty()) {
            error_ = "cannot save '" + path_ + "' (" + why + ")";
            say_file_trouble(error_);
            ok = false;
        }
    }
    open_ = false;
    dirty_ = false;
    sections_.clear();
    section_index_.clear();
    return ok;
}

std::string write_file_atomically(const std::string& path, std::string_view text) {
    std::string target, why;
    if (!follow_links(path, target, why)) return why;
    const std::size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string tmp = name + ".tmp";

    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return reason();
    if (!lock_folder(dfd)) {
        ::close(dfd);
        return "another copy of the game is saving";
    }
    // The new file keeps the permissions of the old one.
    mode_t mode = 0644;
    struct stat st {};
    if (::fstatat(dfd, name.c_str(), &st, 0) == 0) mode = st.st_mode & 07777;
    // Made afresh, never through a link planted in its place; what is there is a
    // temporary file left by a run that was stopped mid-save, or something worse.
    int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST && ::unlinkat(dfd, tmp.c_str(), 0) == 0)
        fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        why = reason();
        ::close(dfd);
        return why;
    }
    if (!write_all(fd, text) || ::fsync(fd) != 0) why = reason();
    if (::close(fd) != 0 && why.empty()) why = reason();
    if (why.empty() && ::renameat(dfd, tmp.c_str(), dfd, name.c_str()) != 0) why = reason();
    if (!why.empty()) ::unlinkat(dfd, tmp.c_str(), 0);
    // The rename is on the disk only once the folder is.
    else if (::fsync(dfd) != 0 && errno != EINVAL) why = reason();
    ::close(dfd); // also lets go of the lock
    return why;
}

} // namespace kv
