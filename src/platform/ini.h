#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kv {

// One INI file, opened, read and written, and closed within a handler.
//
// A file that does not exist opens as empty and comes into being at the first write.
// A damaged file never stops the game: a line that cannot be read whole is skipped whole
// and the rest is kept. A file that exists but cannot be read (no permission, an I/O
// error, a folder, a pipe, a device, or larger than any file of ours can be) opens as
// empty and is refused: it is never written over, so nothing the player had is lost.
//
// Closing a file that was written replaces it in one step (a temporary file beside it is
// written, flushed to the disk and renamed over it), so a crash or a power cut in the
// middle of a save leaves either the old file or the new one, never a broken one. A file
// that is a link is written through to the file it points to.
//
// From the open to the close the file's folder is locked, so that two copies of the game
// never cross: each reads what the other wrote before it, and a save changes only the keys
// it writes. A rewrite keeps every line it does not write byte for byte (comments, spacing,
// quotes, a second key of the same name); a key written anew replaces the value of the line
// it was read from, and a new key goes at the end of its section.
//
// Every fault is said once on stderr and kept in file_troubles(), for a window's notice
// and the program's exit code.
class IniFile;

// One access's writes, as a function of what the file holds: it can be made again on a
// newer copy of the file. A browser's tabs each hold a copy of the save; every change one tab
// makes is kept and made again on the copy stored by then, so tabs never undo each other; a
// save written off the frame (open_queued) is made again on the file as it is when written.
// Made twice on the same file, a change gives what it gave once.
using IniChange = std::function<void(IniFile&)>;

class IniFile {
public:
    IniFile() = default;
    IniFile(IniFile&& other) noexcept;
    IniFile& operator=(IniFile&& other) noexcept;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    ~IniFile(); // lets go of the folder's lock; an unclosed file is not written

    // Files larger than this are not ours: a full save is a few kilobytes.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Reads the file at `path`. Returns false when there was nothing to read (no file, or
    // a refused one: see refused()); it then opens empty.
    bool open(std::string path);
    // The file exists but could not be read: it is never written.
    bool refused() const { return refused_; }

    // Opens the file as the save writer (QueuedWrites) will have it: the file as last read
    // from the disk, with every change of this process not yet written made on it, so that
    // the game reads its own writes at once. Takes no lock and never waits for another copy.
    // Such a file is written only through change(), and its close() queues those changes for
    // the writer's thread instead of writing them. Without a writer it is open().
    bool open_queued(std::string path);

    // Reads `text` as the content of a file (for tests and fuzzing); nothing is written.
    void parse(std::string_view text);

    double read_real(std::string_view section, std::string_view key, double def) const;
    std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
    bool has(std::string_view section, std::string_view key) const;

    // Makes `change` on this file; while changes are kept (keep_ini_changes), keeps it,
    // with the file's path, when it wrote anything.
    void change(const IniChange& change);

    void write_real(std::string_view section, std::string_view key, double value);
    void write_string(std::string_view section, std::string_view key, std::string_view value);

    // Whether anything was written since the open.
    bool changed() const { return dirty_; }

    // Writes the file if anything was written since it was opened, then forgets it.
    // Returns false when the file could not be written (the old file then stands as it
    // was); the reason is said on stderr and kept in error().
    bool close();
    const std::string& error() const { return error_; }

    // The text as it would be written now: the lines read, with the keys written since.
    std::string text() const;

    // The decimal text in which numbers are written: whole numbers without a decimal point.
    static std::string number_text(double v);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys; // key, value as written
        std::unordered_map<std::string, std::size_t> index;
    };
    const std::string* find(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string raw);
    void write_raw(std::string section, std::string key, std::string raw);
    void load(std::string_view text); // the model of sections and keys, from readable lines
    std::string plain_text() const;   // every key, none of the lines around them
    std::string kept_text() const;    // the lines read, the keys written put in
    void release_lock();
    void copy_model(const IniFile& from); // the keys and lines, not the path or the lock
    void make(const IniChange& c);        // a change made on a queued file

    std::string path_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> section_index_;
    std::string lines_; // the readable lines of the file as read, for a rewrite that keeps them
    std::vector<std::pair<std::string, std::string>> written_; // section, key: in order, once each
    std::unordered_set<std::string> written_index_;
    std::size_t writes_ = 0;
    int lock_fd_ = -1;      // the locked folder, from the open to the close
    bool unlocked_ = false; // the folder could not be locked in time: nothing is written
    std::string error_;
    bool open_ = false;
    bool dirty_ = false;
    bool refused_ = false;
    bool queued_ = false;                   // opened with open_queued while a writer runs
    bool in_change_ = false;                // a queued file's writes are made inside a change
    std::vector<IniChange> queued_changes_; // made since the open, queued at the close
};

// The writer of the files opened with open_queued: one thread of the process, which makes
// their changes in the order they were made, again on the file as it is then (read under its
// folder's lock, so another copy's saves stay), and writes it as close() does. A failure is
// said as a failed close() says it (file_troubles), and the changes stay queued, to be made
// again with the next save of that file. While none runs (a build without threads, a test
// that starts none), open_queued is open() and a close writes at once.
class QueuedWrites {
public:
    QueuedWrites();  // starts the thread, unless one runs already or the build has no threads
    ~QueuedWrites(); // flush(), then ends the thread
    QueuedWrites(const QueuedWrites&) = delete;
    QueuedWrites& operator=(const QueuedWrites&) = delete;
    bool running() const { return owner_; } // this one started the thread

private:
    bool owner_ = false;
};

// Waits until every change queued so far is written, or failed and said; at once without a
// writer. Called before the program ends, on every way out.
void flush_queued_writes();

// Writes `text` to `path` so that the file is either fully old or fully new at any moment.
// A link at `path` is followed and its target replaced. The folder is locked meanwhile,
// unless this process holds its lock already. Returns "" or what went wrong.
std::string write_file_atomically(const std::string& path, std::string_view text);

// The changes made since they were last taken, in order, while keeping is on.
struct KeptIniChange {
    std::string path;
    IniChange change;
};
void keep_ini_changes(bool on);
std::vector<KeptIniChange>& kept_ini_changes();

// The lock of a folder that the save shares, held for a change of another file in it (the
// score client's queue), so that two copies of the game never cross there either. held() is
// false when another copy kept it past the wait; one with no locks on its file system holds it.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// How long a copy of the game waits for another to finish with a folder.
inline constexpr int kFolderLockWaitMs = 5000;

// The faults met with the files kept by IniFile in this run, each said once on stderr. For
// the frame's thread only: what the writer's thread met joins them at the next call.
std::vector<std::string>& file_troubles();
void say_file_trouble(const std::string& text);

} // namespace kv
