#include "platform/ini.h"

#include <ini.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kv {

namespace {

std::string unquote(std::string v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Keeps a text on one line so that the file stays readable line by line.
std::string one_line(std::string_view v) {
    std::string out;
    for (char c : v) out += (c == '\n' || c == '\r' || c == '\0') ? ' ' : c;
    return out;
}

} // namespace

bool IniFile::open(std::string path) {
    path_ = std::move(path);
    sections_.clear();
    open_ = true;
    dirty_ = false;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string content = ss.str();
    // inih reads line by line and goes on past lines it cannot make sense of.
    ini_parse_string(
        content.c_str(),
        [](void* user, const char* section, const char* name, const char* value) -> int {
            auto* self = static_cast<IniFile*>(user);
            if (name == nullptr) return 1; // a bare section line
            self->set(section, name, unquote(value ? value : ""));
            return 1;
        },
        this);
    dirty_ = false;
    return true;
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& [k, v] : s.keys)
                if (k == key) return &v;
    return nullptr;
}

void IniFile::set(std::string_view section, std::string_view key, std::string value) {
    Section* sec = nullptr;
    for (auto& s : sections_)
        if (s.name == section) sec = &s;
    if (!sec) sec = &sections_.emplace_back(Section{std::string(section), {}});
    for (auto& [k, v] : sec->keys)
        if (k == key) {
            v = std::move(value);
            return;
        }
    sec->keys.emplace_back(std::string(key), std::move(value));
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
    const std::string* v = find(section, key);
    if (!v) return def;
    const char* begin = v->c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(d)) return def;
    return d;
}

std::string IniFile::read_string(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const std::string* v = find(section, key);
    return v ? *v : std::string(def);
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

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
    set(one_line(section), one_line(key), number_text(value));
    dirty_ = true;
}

void IniFile::write_string(std::string_view section, std::string_view key,
                           std::string_view value) {
    set(one_line(section), one_line(key), "\"" + one_line(value) + "\"");
    dirty_ = true;
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.keys) out += k + "=" + v + "\n";
    }
    return out;
}

bool IniFile::close() {
    bool ok = true;
    if (open_ && dirty_) ok = write_file_atomically(path_, text());
    open_ = false;
    dirty_ = false;
    sections_.clear();
    return ok;
}

bool write_file_atomically(const std::string& path, std::string_view text) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos
                                         ? 0 : path.find_last_of('/'));
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace kv
