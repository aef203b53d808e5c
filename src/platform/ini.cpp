#include "platform/ini.h"

#include "platform/small_file.h"
#include "platform/threads.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // Debian keeps the template bodies behind this; one file builds them
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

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

// A folder's lock, taken by a copy of the game from the open of a file in it to the close,
// so that two copies never cross: one reads, changes and writes, then the other. A process
// takes each folder's lock once, however many of its files are open (the services' file may
// be written while the save is open), and lets go of it when the last is closed.
struct HeldLock {
    int fd;
    int count;
};
std::map<std::pair<dev_t, ino_t>, HeldLock>& held_locks() {
    static std::map<std::pair<dev_t, ino_t>, HeldLock> held;
    return held;
}
// The score client's thread takes folder locks too.
std::mutex& held_locks_mutex() {
    static std::mutex m;
    return m;
}

constexpr int kNoFolder = -1; // the folder cannot be opened: the write will say why
constexpr int kTimedOut = -2; // another copy held the folder all the while

std::string locked_out(const std::string& path) {
    return "cannot save '" + path + "' (another copy of the game kept its folder locked for " +
           std::to_string(kFolderLockWaitMs / 1000) + " s)";
}

int lock_folder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return kNoFolder;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return kNoFolder;
    }
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    {
        std::lock_guard guard(held_locks_mutex());
        if (auto it = held_locks().find(id); it != held_locks().end()) {
            ::close(fd);
            ++it->second.count;
            return it->second.fd;
        }
    }
    // A copy stopped mid-save (a debugger, SIGSTOP) keeps the lock; one that died let go of it.
    for (int waited = 0;; waited += 10) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) break; // no locks on this file system: go on without
        if (waited >= kFolderLockWaitMs) {
            ::close(fd);
            return kTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard guard(held_locks_mutex());
    held_locks().emplace(id, HeldLock{fd, 1});
    return fd;
}

void unlock_folder(int fd) {
    if (fd < 0) return;
    std::lock_guard guard(held_locks_mutex());
    for (auto it = held_locks().begin(); it != held_locks().end(); ++it) {
        if (it->second.fd != fd) continue;
        if (--it->second.count == 0) {
            // Forgotten before the lock goes, so that a thread waiting for it finds no stale entry.
            held_locks().erase(it);
            ::close(fd); // also lets go of the lock
        }
        return;
    }
}

struct Place {
    std::string dir, name; // the folder of the file a path leads to, and its name there
};
bool place_of(const std::string& path, Place& out, std::string& why) {
    std::string target;
    if (!follow_links(path, target, why)) return false;
    const std::size_t slash = target.find_last_of('/');
    out.dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    out.name = slash == std::string::npos ? target : target.substr(slash + 1);
    return true;
}

// Makes the temporary file beside `name` in the locked folder `dfd`. What stands in its way
// was left by a run stopped mid-save (the lock says no other copy is saving): a file or an
// empty folder is removed; anything else is stepped around with a second name.
int make_temporary(int dfd, const Place& place, mode_t mode, std::string& tmp, std::string& why) {
    for (const char* ending : {".tmp", ".tmp2"}) {
        tmp = place.name + ending;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) return fd;
            if (errno != EEXIST) break;
            if (::unlinkat(dfd, tmp.c_str(), 0) != 0 && ::unlinkat(dfd, tmp.c_str(), AT_REMOVEDIR) != 0) break;
        }
        if (why.empty()) why = "cannot make the temporary file '" + place.dir + "/" + tmp + "': " + reason();
    }
    return -1;
}

// Writes the file in a folder this process holds locked.
std::string write_in_locked_folder(int dfd, const Place& place, std::string_view text) {
    // The new file keeps the permissions of the old one.
    mode_t mode = 0644;
    struct stat st {};
    if (::fstatat(dfd, place.name.c_str(), &st, 0) == 0) mode = st.st_mode & 07777;
    std::string tmp, why;
    const int fd = make_temporary(dfd, place, mode, tmp, why);
    if (fd < 0) return why;
    why.clear();
    if (!write_all(fd, text) || ::fsync(fd) != 0) why = reason();
    if (::close(fd) != 0 && why.empty()) why = reason();
    if (why.empty() && ::renameat(dfd, tmp.c_str(), dfd, place.name.c_str()) != 0)
        why = "cannot put '" + place.dir + "/" + tmp + "' in its place: " + reason();
    if (!why.empty()) ::unlinkat(dfd, tmp.c_str(), 0);
    // The rename is on the disk only once the folder is.
    else if (::fsync(dfd) != 0 && errno != EINVAL) why = reason();
    return why;
}

} // namespace

namespace {
// The writer's thread says its faults at once on stderr, and hands them to the frame's
// thread, which alone looks at file_troubles(), through this list.
thread_local bool on_writer_thread = false;
std::mutex& troubles_mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& handed_troubles() {
    static std::vector<std::string> handed;
    return handed;
}
std::vector<std::string>& writer_said() {
    static std::vector<std::string> said;
    return said;
}
} // namespace

std::vector<std::string>& file_troubles() {
    static std::vector<std::string> said;
    std::lock_guard guard(troubles_mutex());
    for (std::string& t : handed_troubles())
        if (std::find(said.begin(), said.end(), t) == said.end()) said.push_back(std::move(t));
    handed_troubles().clear();
    return said;
}

void say_file_trouble(const std::string& text) {
    if (on_writer_thread) {
        std::lock_guard guard(troubles_mutex());
        auto& said = writer_said();
        if (std::find(said.begin(), said.end(), text) != said.end()) return;
        said.push_back(text);
        handed_troubles().push_back(text);
        std::cerr << "kivaro: " << text << "\n";
        return;
    }
    auto& said = file_troubles();
    if (std::find(said.begin(), said.end(), text) != said.end()) return;
    said.push_back(text);
    std::cerr << "kivaro: " << text << "\n";
}

namespace {

// What a file on the disk was when it was read: a copy of another game renames a new file
// over it, which changes this. It only decides when the game's view is read again; what
// the writer writes is always made on the file read under the folder's lock.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.ctime_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return s;
}

// A file the writer keeps: what the disk held at the last read, and the changes of this
// process not yet on the disk, in order.
struct QueuedFile {
    IniFile base;
    FileStamp stamp;
    bool known = false; // base is what the disk held at `stamp`
    bool read = false;  // and the disk held a file
    std::vector<IniChange> pending;
    bool due = false; // its path waits in SaveWriter::due
};

struct SaveWriter {
    std::mutex m;
    std::condition_variable wake, settled;
    std::map<std::string, QueuedFile> files;
    std::deque<std::string> due; // files with changes to write, in the order of their first
    bool writing = false;
    bool stop = false;
    std::thread thread;

    void run();
};

// Set and cleared by QueuedWrites on the frame's thread, which alone opens queued files.
SaveWriter* save_writer = nullptr;

void SaveWriter::run() {
    on_writer_thread = true;
    std::unique_lock lk(m);
    for (;;) {
        wake.wait(lk, [this] { return stop || !due.empty(); });
        if (due.empty()) return;
        const std::string path = std::move(due.front());
        due.pop_front();
        QueuedFile& q = files[path];
        q.due = false;
        const std::vector<IniChange> changes = q.pending;
        writing = true;
        lk.unlock();
        // The folder stays locked from the read to the stat of what was written, so that the
        // file the game reads next is known to be this one, and need not be read again.
        Place place;
        std::string why;
        const int held = place_of(path, place, why) ? lock_folder(place.dir) : kNoFolder;
        IniFile written;
        FileStamp stamp;
        bool ok = false;
        try {
            if (held == kTimedOut) {
                say_file_trouble(locked_out(path));
            } else {
                IniFile f;
                f.open(path);
                for (const IniChange& c : changes) f.change(c);
                const std::string text = f.text();
                ok = f.close();
                if (ok && held >= 0) {
                    stamp = stamp_of(path);
                    written.parse(text);
                }
            }
        } catch (const std::exception& e) {
            say_file_trouble("cannot save '" + path + "' (" + e.what() + ")");
            ok = false;
        }
        unlock_folder(held);
        lk.lock();
        writing = false;
        // A failed write is said, as a close in the frame said it, and its changes go: the
        // game reads the file as the disk holds it again.
        q.pending.erase(q.pending.begin(), q.pending.begin() + static_cast<std::ptrdiff_t>(changes.size()));
        q.known = ok && held >= 0;
        if (q.known) {
            q.base = std::move(written);
            q.stamp = stamp;
            q.read = stamp.exists;
        }
        settled.notify_all();
    }
}

void queue_changes(const std::string& path, std::vector<IniChange> changes) {
    SaveWriter* w = save_writer;
    if (!w) {
        // The writer ended while the file was open: written here, as a close writes.
        IniFile f;
        f.open(path);
        for (const IniChange& c : changes) f.change(c);
        f.close();
        return;
    }
    std::lock_guard lk(w->m);
    QueuedFile& q = w->files[path];
    q.pending.insert(q.pending.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
    if (!q.due) {
        q.due = true;
        w->due.push_back(path);
    }
    w->wake.notify_one();
}

} // namespace

QueuedWrites::QueuedWrites() {
    if (!kThreads || save_writer) return;
    {
        std::lock_guard guard(troubles_mutex());
        writer_said().clear(); // a new writer says what it meets, whatever an earlier one said
    }
    save_writer = new SaveWriter;
    save_writer->thread = std::thread([w = save_writer] { w->run(); });
    owner_ = true;
}

QueuedWrites::~QueuedWrites() {
    if (!owner_) return;
    SaveWriter* w = save_writer;
    {
        std::lock_guard lk(w->m);
        w->stop = true; // after what is due
    }
    w->wake.notify_one();
    w->thread.join();
    save_writer = nullptr;
    delete w;
}

void flush_queued_writes() {
    SaveWriter* w = save_writer;
    if (!w) return;
    std::unique_lock lk(w->m);
    w->settled.wait(lk, [w] { return w->due.empty() && !w->writing; });
}

void IniFile::copy_model(const IniFile& from) {
    sections_ = from.sections_;
    section_index_ = from.section_index_;
    lines_ = from.lines_;
}

bool IniFile::open_queued(std::string path) {
    SaveWriter* w = save_writer;
    if (!w) return open(std::move(path));
    open_ = false;
    close(); // forgets what was open, and lets go of a lock
    path_ = std::move(path);
    error_.clear();
    open_ = true;
    refused_ = false;
    unlocked_ = false;
    std::vector<IniChange> pending;
    bool read = false;
    {
        std::lock_guard lk(w->m);
        QueuedFile& q = w->files[path_];
        // Read again only when the file changed: a stat, no lock, no wait for another copy.
        const FileStamp now = stamp_of(path_);
        if (!q.known || !(now == q.stamp)) {
            std::string content;
            const std::string why = read_small_file(path_, kMaxBytes, content);
            q.known = why.empty() || why == "no such file";
            q.read = why.empty();
            q.stamp = now;
            q.base.parse(q.read ? std::string_view(content) : std::string_view());
            if (!q.known) {
                refused_ = true;
                error_ = "cannot read '" + path_ + "' (" + why + "): it is left as it is, and nothing is saved to it";
            }
        }
        if (!refused_) {
            copy_model(q.base);
            read = q.read;
            pending = q.pending;
        }
    }
    if (refused_) {
        say_file_trouble(error_);
        return false;
    }
    queued_ = true;
    for (const IniChange& c : pending) make(c);
    // What this process changed is there to read; only what is changed from here on is queued.
    written_.clear();
    written_index_.clear();
    dirty_ = false;
    return read || !pending.empty();
}

IniFile::IniFile(IniFile&& o) noexcept { *this = std::move(o); }

IniFile& IniFile::operator=(IniFile&& o) noexcept {
    if (this == &o) return *this;
    release_lock();
    path_ = std::move(o.path_);
    sections_ = std::move(o.sections_);
    section_index_ = std::move(o.section_index_);
    lines_ = std::move(o.lines_);
    written_ = std::move(o.written_);
    written_index_ = std::move(o.written_index_);
    writes_ = o.writes_;
    lock_fd_ = std::exchange(o.lock_fd_, -1);
    unlocked_ = o.unlocked_;
    error_ = std::move(o.error_);
    open_ = std::exchange(o.open_, false);
    dirty_ = std::exchange(o.dirty_, false);
    refused_ = o.refused_;
    queued_ = std::exchange(o.queued_, false);
    in_change_ = false;
    queued_changes_ = std::move(o.queued_changes_);
    return *this;
}

IniFile::~IniFile() { release_lock(); }

void IniFile::release_lock() {
    unlock_folder(lock_fd_);
    lock_fd_ = -1;
}

bool IniFile::open(std::string path) {
    release_lock();
    queued_ = false;
    queued_changes_.clear();
    path_ = std::move(path);
    sections_.clear();
    section_index_.clear();
    lines_.clear();
    written_.clear();
    written_index_.clear();
    error_.clear();
    open_ = true;
    dirty_ = false;
    refused_ = false;
    unlocked_ = false;
    // The lock comes before the read: what another copy saves meanwhile is read, not lost.
    Place place;
    std::string why;
    if (place_of(path_, place, why)) {
        lock_fd_ = lock_folder(place.dir);
        unlocked_ = lock_fd_ == kTimedOut;
        if (lock_fd_ < 0) lock_fd_ = -1;
    }
    std::string content;
    why = read_small_file(path_, kMaxBytes, content);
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
    // A byte order mark is kept for the rewrite, but the lines are looked at behind it.
    const bool mark = text.substr(0, 3) == "\xEF\xBB\xBF";
    lines_ = (mark ? "\xEF\xBB\xBF" : "") + readable_lines(mark ? text.substr(3) : text);
    written_.clear();
    written_index_.clear();
    load(lines_);
    dirty_ = false;
}

void IniFile::load(std::string_view text) {
    sections_.clear();
    section_index_.clear();
    CSimpleIniCaseA ini;
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetQuotes(false); // values are kept as written; unquote() reads them
    ini.SetSpaces(false);
    // A byte order mark is taken off here, before the lines are looked at; the blank line
    // in front keeps the parser from taking off another one behind the lines' backs.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string clean = "\n" + std::string(text);
    if (ini.LoadData(clean.data(), clean.size()) < 0) return;
    // Sections and keys in the order of the file, so that a rewrite keeps that order.
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    std::vector<CSimpleIniCaseA::Entry> ordered(sections.begin(), sections.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.nOrder < b.nOrder; });
    for (const auto& s : ordered) {
        CSimpleIniCaseA::TNamesDepend keys;
        ini.GetAllKeys(s.pItem, keys);
        std::vector<CSimpleIniCaseA::Entry> in_order(keys.begin(), keys.end());
        std::sort(in_order.begin(), in_order.end(), [](const auto& a, const auto& b) { return a.nOrder < b.nOrder; });
        for (const auto& k : in_order) {
            const char* v = ini.GetValue(s.pItem, k.pItem, "");
            set(s.pItem, k.pItem, v ? v : "");
        }
    }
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

bool IniFile::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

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

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string* raw = find(section, key);
    return raw ? std::string(unquote(*raw)) : std::string(def);
}

std::string IniFile::number_text(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

// Names keep off the characters that would make them read back as something else.
static std::string name_text(std::string_view v) {
    std::string s = one_line(v);
    for (char& c : s)
        if (c == '=' || c == '[' || c == ']') c = '_';
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == ';' || s.front() == '#')) s.front() = '_';
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.back() = '_';
    return s;
}

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
    write_raw(name_text(section), name_text(key), number_text(value));
}

void IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
    // Always quoted: the quotes keep spaces at either end, and a text that is itself in
    // quotes keeps them.
    write_raw(name_text(section), name_text(key), "\"" + one_line(value) + "\"");
}

void IniFile::write_raw(std::string section, std::string key, std::string raw) {
    // A write outside a change could not be made again by the writer: it would be lost.
    if (queued_ && !in_change_)
        throw std::logic_error("'" + path_ + "' is opened for the save writer: write it through change()");
    // A value written as it stands changes nothing: the file is not written again for it
    // (a press on play writes "eula" = 1 every time, and a save costs a flush to the disk).
    if (const std::string* now = find(section, key); now && *now == raw) return;
    // Names hold no line breaks, so one joins the two without doubt.
    if (written_index_.insert(section + '\n' + key).second) written_.emplace_back(section, key);
    set(section, key, std::move(raw));
    dirty_ = true;
    ++writes_;
}

namespace {
bool keeping_changes = false;
}
void keep_ini_changes(bool on) { keeping_changes = on; }
std::vector<KeptIniChange>& kept_ini_changes() {
    static std::vector<KeptIniChange> kept;
    return kept;
}

void IniFile::make(const IniChange& c) {
    in_change_ = true;
    try {
        c(*this);
    } catch (...) {
        in_change_ = false;
        throw;
    }
    in_change_ = false;
}

void IniFile::change(const IniChange& c) {
    const std::size_t before = writes_;
    make(c);
    if (writes_ == before) return;
    if (queued_) queued_changes_.push_back(c);
    // The writer's thread makes changes too; it never keeps them (no browser build has one).
    if (keeping_changes && !on_writer_thread) kept_ini_changes().push_back({path_, c});
}

std::string IniFile::plain_text() const {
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

namespace {
std::string_view trimmed(std::string_view v) {
    const std::size_t first = v.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return v.substr(first, v.find_last_not_of(" \t") - first + 1);
}

// One line of a file as a rewrite sees it.
struct Line {
    std::string_view text;   // without its line break
    std::string_view ending; // "\n", "\r\n", "\r" or "" (the last line)
    bool section = false;    // a section line, whose name is `name`
    bool key = false;        // a key line: `name` = the value from `value_at` on
    std::string_view name;
    std::size_t value_at = 0;
};

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        Line l;
        if (end == std::string_view::npos) {
            l.text = text.substr(at);
            at = text.size();
        } else {
            const std::size_t len = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
            l.text = text.substr(at, end - at);
            l.ending = text.substr(end, len);
            at = end + len;
        }
        std::string_view body = l.text;
        if (lines.empty() && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        const std::string_view t = trimmed(body);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            l.section = true;
            l.name = trimmed(t.substr(1, t.find(']') - 1));
        } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.find('=') != std::string_view::npos) {
            const std::size_t eq = l.text.find('=');
            l.key = true;
            l.name = trimmed(body.substr(0, body.find('=')));
            l.value_at = l.text.find_first_not_of(" \t", eq + 1);
            if (l.value_at == std::string_view::npos) l.value_at = l.text.size();
        }
        lines.push_back(l);
    }
    return lines;
}
} // namespace

std::string IniFile::kept_text() const {
    const std::vector<Line> lines = split_lines(lines_);
    const std::string_view eol = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    // Where each key was read from (its last line, as the reader takes the last), and the
    // last line of each section, after which its new keys go.
    std::unordered_map<std::string, std::size_t> key_line;
    std::unordered_map<std::string, std::size_t> section_end;
    std::string section;
    bool any_section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.section) {
            section = std::string(l.name);
            any_section = true;
        }
        if (l.section || l.key) section_end[section] = i;
        if (l.key) key_line[section + '\n' + std::string(l.name)] = i;
    }
    std::vector<std::string> replaced(lines.size());
    std::vector<bool> is_replaced(lines.size(), false);
    std::unordered_map<std::size_t, std::string> after; // new lines after line i
    std::string before_first_section;                   // new keys outside any section
    std::vector<std::string> new_sections;              // in order of writing
    std::unordered_map<std::string, std::string> new_section_lines;
    for (const auto& [sec, key] : written_) {
        const std::string* value = find(sec, key);
        if (!value) continue;
        if (auto it = key_line.find(sec + '\n' + key); it != key_line.end()) {
            const Line& l = lines[it->second];
            replaced[it->second] = std::string(l.text.substr(0, l.value_at)) + *value;
            is_replaced[it->second] = true;
        } else if (auto end = section_end.find(sec); end != section_end.end() && (!sec.empty() || !any_section)) {
            after[end->second] += key + "=" + *value + std::string(eol);
        } else if (sec.empty()) {
            before_first_section += key + "=" + *value + std::string(eol);
        } else {
            if (!new_section_lines.count(sec)) new_sections.push_back(sec);
            new_section_lines[sec] += key + "=" + *value + std::string(eol);
        }
    }
    std::string out;
    out.reserve(lines_.size() + 64 * written_.size());
    bool put_early = before_first_section.empty();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (!put_early && l.section) {
            out += before_first_section;
            put_early = true;
        }
        out += is_replaced[i] ? std::string_view(replaced[i]) : l.text;
        if (auto it = after.find(i); it != after.end()) {
            out += l.ending.empty() ? eol : l.ending;
            out += it->second;
            // what follows keeps its own line break
            continue;
        }
        out += l.ending;
    }
    if (!put_early) {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        out += before_first_section;
    }
    for (const std::string& sec : new_sections) {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        out += "[" + sec + "]" + std::string(eol) + new_section_lines[sec];
    }
    return out;
}

std::string IniFile::text() const {
    if (written_.empty() && !lines_.empty()) return lines_;
    std::string kept = kept_text();
    // The kept lines must read back as every key stands now; where they would not (lines
    // the reader takes otherwise than a rewrite sees them), every key is written plainly.
    IniFile check;
    check.load(kept);
    bool same = check.sections_.size() == sections_.size();
    for (std::size_t i = 0; same && i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        const auto found = check.section_index_.find(s.name);
        same = found != check.section_index_.end() && check.sections_[found->second].keys.size() == s.keys.size();
        for (std::size_t k = 0; same && k < s.keys.size(); ++k) {
            const std::string* v = check.find(s.name, s.keys[k].first);
            same = v && *v == s.keys[k].second;
        }
    }
    return same ? kept : plain_text();
}

bool IniFile::close() {
    bool ok = true;
    if (queued_) {
        // The writer makes the changes again on the file as it is then, and says a failure.
        if (open_ && !refused_ && !queued_changes_.empty()) queue_changes(path_, std::move(queued_changes_));
        queued_ = false;
        queued_changes_.clear();
        dirty_ = false; // nothing is written here
    }
    if (open_ && dirty_) {
        const std::string out = text();
        if (refused_) {
            ok = false; // said at the open
        } else if (unlocked_) {
            error_ = locked_out(path_);
            say_file_trouble(error_);
            ok = false;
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
    lines_.clear();
    written_.clear();
    written_index_.clear();
    release_lock();
    return ok;
}

FolderLock::FolderLock(const std::string& dir) : fd_(lock_folder(dir)) {}
FolderLock::~FolderLock() { unlock_folder(fd_); }

std::string write_file_atomically(const std::string& path, std::string_view text) {
    Place place;
    std::string why;
    if (!place_of(path, place, why)) return why;
    const int dfd = lock_folder(place.dir);
    if (dfd == kTimedOut) return "another copy of the game kept its folder locked";
    if (dfd == kNoFolder) return "cannot open the folder '" + place.dir + "': " + reason();
    why = write_in_locked_folder(dfd, place, text);
    unlock_folder(dfd);
    return why;
}

} // namespace kv
