// The embedded store: one SQLite file in WAL mode, one connection behind a lock (the
// replays, not the writes, are the server's work).
#include "server/store.h"
#include "server/store_sql.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

namespace kv::server {

namespace {

// Owns one compiled statement. The order of use is reset, the binds from left to right, step or
// run, then the column reads while step has returned true. It is not copyable because two owners
// would finalize the same handle.
class Statement {
public:
    Statement(sqlite3* db, const char* text) : db_(db) {
        if (sqlite3_prepare_v2(db, text, -1, &st_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db) + " in: " + text);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite refuses new bindings on a statement still in the middle of its rows, and a reset
    // alone keeps the old values, so both are cleared. The code from sqlite3_reset only repeats an
    // error that step has already thrown.
    Statement& reset() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        next_ = 0;
        return *this;
    }
    // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes it
    // copy the text, which matters for temporaries such as name_key(name) that are gone before the
    // step.
    Statement& bind(const std::string& v) {
        check(sqlite3_bind_text(st_, ++next_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // An int must be cast to long long by the caller, as it would convert equally well to double
    // and the call would be ambiguous.
    Statement& bind(long long v) {
        check(sqlite3_bind_int64(st_, ++next_, v));
        return *this;
    }
    Statement& bind(double v) {
        check(sqlite3_bind_double(st_, ++next_, v));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    void run() {
        while (step()) {}
    }
    // The text is copied because SQLite's pointer lasts only until the next step or reset. A NULL
    // column reads as an empty string.
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }
    long long whole(int col) const { return sqlite3_column_int64(st_, col); }
    double real(int col) const { return sqlite3_column_double(st_, col); }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    int next_ = 0;
};

// Each public method takes mutex_ once, and the private helpers rely on that and take no lock, as
// the mutex is not recursive. The statements are shared between calls, so the lock guards their
// bindings and rows as well as the connection.
class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite hands back a handle even when the open fails, and the message lives in it, so
            // it is copied before the close. The handle is null only when there was no memory for
            // it.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        // Waits up to five seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        once("PRAGMA journal_mode=WAL")->run();
        // SQLite leaves foreign keys unchecked unless each connection asks; this gives the
        // REFERENCES clauses of the migrations their effect.
        once("PRAGMA foreign_keys=ON")->run();
        // In WAL mode this syncs at checkpoints and not at every commit: a power cut may lose the
        // latest commits but leaves the file consistent.
        once("PRAGMA synchronous=NORMAL")->run();
        migrate();
    }
    ~SqliteStore() override {
        // sqlite3_close refuses while statements remain, and the map would otherwise be destroyed
        // only after this body.
        statements_.clear();
        sqlite3_close(db_);
    }

    std::optional<PlayerRow> player(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement& st = prepared(sql::kPlayer).reset().bind(id);
        if (!st.step()) return std::nullopt;
        return PlayerRow{st.text(0), st.text(1), st.text(2), st.whole(3)};
    }

    Saved save_player(const std::string& id, const std::string& hash, const std::string& name) override {
        std::lock_guard lock(mutex_);
        // Declared after the lock and so destroyed before it: a rollback still happens with the
        // connection held.
        Transaction t(*this);
        Statement& owner = prepared(sql::kNameOwner).reset().bind(name_key(name));
        const bool taken = owner.step();
        // Copied out before the reset, which ends the row.
        const std::string holder = taken ? owner.text(0) : std::string();
        owner.reset();
        Statement& existing = prepared(sql::kPlayer).reset().bind(id);
        const bool exists = existing.step();
        const std::string old_name = exists ? existing.text(2) : std::string();
        existing.reset();
        // The return rolls back through t. The player's own name in another case passes, since the
        // holder is the same id.
        if (taken && holder != id) return Saved::name_taken;
        Saved result = Saved::created;
        if (!exists) {
            const long long joined =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            prepared(sql::kAddPlayer).reset().bind(id).bind(hash).bind(name).bind(name_key(name)).bind(joined).run();
        } else if (old_name != name) {
            prepared(sql::kRename).reset().bind(name).bind(name_key(name)).bind(id).run();
            result = Saved::renamed;
        } else {
            result = Saved::unchanged;
        }
        t.commit();
        return result;
    }

    bool add_run(const AcceptedRun& r, long long& total) override {
        std::lock_guard lock(mutex_);
        Transaction t(*this);
        prepared(sql::kAddRun)
            .reset()
            .bind(r.player)
            .bind(static_cast<long long>(r.counter))
            .bind(static_cast<long long>(r.level))
            .bind(r.digest)
            .bind(r.score)
            .bind(static_cast<long long>(r.stars))
            .bind(r.clock)
            .bind(r.frames)
            .run();
        // Counts the rows of the latest write, so it must be read before the next statement that
        // writes. It is 0 when ON CONFLICT DO NOTHING skipped the run.
        if (sqlite3_changes(db_) == 0) return false; // that run is stored already
        prepared(sql::kAddPass)
            .reset()
            .bind(r.player)
            .bind(static_cast<long long>(r.level))
            .bind(static_cast<long long>(r.counter))
            .bind(r.score)
            .run();
        Statement& sum = prepared(sql::kPassSum).reset().bind(r.player);
        sum.step();
        // The sum has one row even with no passes, thanks to COALESCE. The fraction is dropped
        // from the whole sum, not from each score.
        total = static_cast<long long>(std::floor(sum.real(0)));
        sum.reset();
        prepared(sql::kSetTotal).reset().bind(total).bind(r.player).run();
        t.commit();
        return true;
    }

    std::vector<RankedPlayer> top(int count) override {
        std::lock_guard lock(mutex_);
        std::vector<RankedPlayer> out;
        Statement& st = prepared(sql::kTop).reset().bind(static_cast<long long>(count));
        while (st.step()) {
            RankedPlayer p{0, st.text(0), st.text(1), st.whole(2)};
            // Equal totals share a rank.
            p.rank = !out.empty() && out.back().total == p.total ? out.back().rank : static_cast<long long>(out.size()) + 1;
            out.push_back(std::move(p));
        }
        st.reset();
        return out;
    }

    std::optional<RankedPlayer> rank_of(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement& st = prepared(sql::kPlayer).reset().bind(id);
        if (!st.step()) return std::nullopt;
        RankedPlayer p{0, st.text(0), st.text(2), st.whole(3)};
        st.reset();
        if (p.total <= 0) return p; // not ranked yet: rank 0
        // Reuses p.total from the row read above, under the same lock, and adds one for the
        // player's own place.
        Statement& above = prepared(sql::kAbove).reset().bind(p.total);
        above.step();
        p.rank = above.whole(0) + 1;
        above.reset();
        return p;
    }

    long long run_count() override {
        std::lock_guard lock(mutex_);
        Statement& st = prepared(sql::kRunCount).reset();
        st.step();
        const long long n = st.whole(0);
        st.reset();
        return n;
    }

    int schema_version() override {
        std::lock_guard lock(mutex_);
        return version();
    }

private:
    // Undoes its work unless commit() was reached, so an early return or an exception leaves the
    // tables as they were.
    struct Transaction {
        // IMMEDIATE takes the write lock at once, so what a method reads cannot be changed by
        // another connection before it writes. If this throws, the destructor does not run and
        // nothing is rolled back.
        explicit Transaction(SqliteStore& s) : store(s) { store.prepared("BEGIN IMMEDIATE").reset().run(); }
        ~Transaction() {
            if (!done) {
                // A destructor that throws during another exception would end the program, so a
                // failed rollback is dropped.
                try {
                    store.prepared("ROLLBACK").reset().run();
                } catch (const StoreError&) {}
            }
        }
        void commit() {
            store.prepared("COMMIT").reset().run();
            // Set only after COMMIT succeeds; if that throws, the destructor still tries a
            // rollback.
            done = true;
        }
        SqliteStore& store;
        bool done = false;
    };

    // For texts needed only at the opening: the statement is finalized at the end of the calling
    // line and not kept.
    std::unique_ptr<Statement> once(const std::string& text) { return std::make_unique<Statement>(db_, text.c_str()); }
    // Compiles a text on first use and keeps it, found by its content and not its address. A
    // second use of the same text gets the same statement, so finish reading the first before
    // starting it. If compiling throws, the empty entry is filled on the next call.
    Statement& prepared(const char* text) {
        auto& st = statements_[text];
        if (!st) st = std::make_unique<Statement>(db_, text);
        return *st;
    }
    // Takes no lock, since schema_version already holds it and migrate runs in the constructor,
    // before the store can be shared.
    int version() {
        Statement& st = prepared(sql::kVersion).reset();
        st.step();
        const int v = static_cast<int>(st.whole(0));
        st.reset();
        return v;
    }
    void migrate() {
        once(sql::kVersionTable)->run();
        const auto& steps = migrations();
        // Starts at the version found: a file at version 1 runs steps[1] alone and records 2. The
        // step and its number are committed together, so an interrupted start resumes at the step
        // it had not finished.
        for (int v = version(); v < static_cast<int>(steps.size()); ++v) {
            Transaction t(*this);
            for (const std::string& text : steps[static_cast<std::size_t>(v)]) once(text)->run();
            prepared(sql::kAddVersion).reset().bind(static_cast<long long>(v + 1)).run();
            t.commit();
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    // Filled by prepared() and emptied before the connection closes.
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

} // namespace

std::unique_ptr<Store> open_sqlite(const std::string& path) { return std::make_unique<SqliteStore>(path); }

} // namespace kv::server
