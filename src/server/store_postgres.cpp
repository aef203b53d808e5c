// The shared store: PostgreSQL, which several server processes can use at once. Every
// statement is prepared on the connection once; a run locks its player's row, so that two
// processes adding runs of one player add up the same total.
#include "server/store.h"
#include "server/store_sql.h"

#ifdef KIVARO_WITH_POSTGRES
#include <pqxx/pqxx>

#include <chrono>
#include <cmath>
#include <mutex>
#include <type_traits>

namespace kv::server {

namespace {

// The row stays locked until the transaction ends, by commit or by abort.
const char* const kLockPlayer = "SELECT id FROM players WHERE id = ? FOR UPDATE";

class PostgresStore : public Store {
public:
    // The try covers the member initialisers too, so a connection that fails also comes out as a
    // StoreError. The migrations run before the preparing, because PostgreSQL checks that the
    // tables exist when it prepares a statement.
    explicit PostgresStore(const std::string& conninfo) try : conn_(conninfo) {
        migrate();
        // Each text serves as the name of its own prepared statement, which is why the methods
        // pass the constants straight to exec_prepared. A statement used there must be in this
        // list.
        for (const char* text :
             {sql::kVersion, sql::kPlayer, sql::kNameOwner, sql::kAddPlayer, sql::kRename, sql::kAddRun, sql::kAddPass,
              sql::kPassSum, sql::kSetTotal, sql::kTop, sql::kAbove, sql::kRunCount, kLockPlayer})
            conn_.prepare(text, sql::numbered(text));
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }

    std::optional<PlayerRow> player(const std::string& id) override {
        return guarded([&] {
            pqxx::work w(conn_);
            const pqxx::result r = w.exec_prepared(sql::kPlayer, id);
            // The result holds its rows on the client, so they can be read after the commit.
            w.commit();
            if (r.empty()) return std::optional<PlayerRow>();
            return std::optional<PlayerRow>(PlayerRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                                                      r[0][2].as<std::string>(), r[0][3].as<long long>()});
        });
    }

    Saved save_player(const std::string& id, const std::string& hash, const std::string& name) override {
        return guarded([&] {
            pqxx::work w(conn_);
            const pqxx::result owner = w.exec_prepared(sql::kNameOwner, name_key(name));
            // Leaving without a commit aborts the transaction. A name held by the same id is not
            // taken: a player may go from "Ana" to "ana", which has the same key but counts as a
            // rename below.
            if (!owner.empty() && owner[0][0].as<std::string>() != id) return Saved::name_taken;
            const pqxx::result existing = w.exec_prepared(sql::kPlayer, id);
            Saved result = Saved::created;
            if (existing.empty()) {
                // Microseconds since the epoch; among equal totals kTop lists the smaller value
                // first.
                const long long joined =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                        .count();
                w.exec_prepared(sql::kAddPlayer, id, hash, name, name_key(name), joined);
            } else if (existing[0][2].as<std::string>() != name) {
                // The hash passed in is used only for a new player; a rename leaves the stored one
                // as it is.
                w.exec_prepared(sql::kRename, name, name_key(name), id);
                result = Saved::renamed;
            } else {
                result = Saved::unchanged;
            }
            w.commit();
            return result;
        });
    }

    bool add_run(const AcceptedRun& r, long long& total) override {
        return guarded([&] {
            pqxx::work w(conn_);
            // The lock must come before the sum. Without it, two processes adding runs on
            // different levels could each sum the passes without the other's, and the later update
            // would store a total that lacks one of them.
            w.exec_prepared(kLockPlayer, r.player);
            const pqxx::result added = w.exec_prepared(sql::kAddRun, r.player, static_cast<long long>(r.counter), r.level,
                                                       r.digest, r.score, r.stars, r.clock, r.frames);
            // The run was there already: total is left untouched and the transaction ends without
            // a commit.
            if (added.affected_rows() == 0) return false;
            w.exec_prepared(sql::kAddPass, r.player, r.level, static_cast<long long>(r.counter), r.score);
            const pqxx::result sum = w.exec_prepared(sql::kPassSum, r.player);
            // Rounded down once, after the sum: passes of 10.6 and 20.7 give 31, where rounding
            // each first would give 30.
            total = static_cast<long long>(std::floor(sum[0][0].as<double>()));
            w.exec_prepared(sql::kSetTotal, total, r.player);
            w.commit();
            return true;
        });
    }

    std::vector<RankedPlayer> top(int count) override {
        return guarded([&] {
            pqxx::work w(conn_);
            const pqxx::result r = w.exec_prepared(sql::kTop, count);
            w.commit();
            std::vector<RankedPlayer> out;
            for (const auto& row : r) {
                RankedPlayer p{0, row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<long long>()};
                // Equal totals share a rank and the next one skips ahead: 90, 70, 70, 50 rank 1,
                // 2, 2, 4. This agrees with rank_of, which counts the players above.
                p.rank = !out.empty() && out.back().total == p.total ? out.back().rank : static_cast<long long>(out.size()) + 1;
                out.push_back(std::move(p));
            }
            return out;
        });
    }

    std::optional<RankedPlayer> rank_of(const std::string& id) override {
        return guarded([&] {
            pqxx::work w(conn_);
            const pqxx::result r = w.exec_prepared(sql::kPlayer, id);
            if (r.empty()) return std::optional<RankedPlayer>();
            RankedPlayer p{0, r[0][0].as<std::string>(), r[0][2].as<std::string>(), r[0][3].as<long long>()};
            // A player with no total keeps rank 0, as top() leaves such players out. With totals
            // 90, 70, 70, either 70 has one player above it and ranks 2.
            if (p.total > 0) p.rank = w.exec_prepared(sql::kAbove, p.total)[0][0].as<long long>() + 1;
            w.commit();
            return std::optional<RankedPlayer>(p);
        });
    }

    long long run_count() override {
        return guarded([&] {
            pqxx::work w(conn_);
            const long long n = w.exec_prepared(sql::kRunCount)[0][0].as<long long>();
            w.commit();
            return n;
        });
    }

    int schema_version() override {
        return guarded([&] {
            pqxx::work w(conn_);
            const int v = w.exec_prepared(sql::kVersion)[0][0].as<int>();
            w.commit();
            return v;
        });
    }

private:
    // Runs f with the connection to itself, since it carries one transaction at a time, and turns
    // pqxx failures into StoreError. The transaction inside f ends before the lock is released.
    // The mutex is not recursive, so f must not call another public method.
    template <class F> std::invoke_result_t<F> guarded(F f) {
        std::lock_guard lock(mutex_);
        try {
            return f();
        } catch (const pqxx::failure& e) {
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }

    void migrate() {
        {
            // Committed on its own first, because the lock taken below needs the table to exist.
            pqxx::work w(conn_);
            w.exec(sql::kVersionTable);
            w.commit();
        }
        const auto& steps = migrations();
        // One step a transaction, with the version read again under the lock each time. A new
        // database goes through v = 0 and v = 1, then finds v = 2, the number of steps, and
        // returns. A step that fails is undone along with its version row.
        for (;;) {
            pqxx::work w(conn_);
            // One process migrates at a time; the others wait here and then find it done.
            w.exec("LOCK TABLE schema_version IN EXCLUSIVE MODE");
            const int v = w.exec(sql::kVersion)[0][0].as<int>();
            if (v >= static_cast<int>(steps.size())) {
                w.commit();
                return;
            }
            for (const std::string& text : steps[static_cast<std::size_t>(v)]) w.exec(text);
            // Sent with its parameter directly, since nothing is prepared yet when the migrations
            // run.
            w.exec_params(sql::numbered(sql::kAddVersion), v + 1);
            w.commit();
        }
    }

    pqxx::connection conn_;
    std::mutex mutex_;
};

} // namespace

// In this build a failed connection throws and null is never returned.
std::unique_ptr<Store> open_postgres(const std::string& conninfo) { return std::make_unique<PostgresStore>(conninfo); }

} // namespace kv::server

#else

namespace kv::server {
// open_store turns this null into a StoreError.
std::unique_ptr<Store> open_postgres(const std::string&) { return nullptr; }
} // namespace kv::server

#endif
