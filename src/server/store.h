#pragma once
// Where the score server keeps its players and accepted runs: SQLite (one file, WAL) by
// default, PostgreSQL when given a connection string. Both run the same versioned
// migrations and only prepared statements. A store is safe to use from several threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlayerRow {
    std::string id;
    std::string secret_hash;
    std::string name;
    long long total = 0;
};

struct RankedPlayer {
    long long rank = 0;
    std::string id;
    std::string name;
    long long total = 0;
};

struct AcceptedRun {
    std::string player;
    std::uint64_t counter = 0;
    int level = 0;
    std::string digest;
    double score = 0;
    int stars = 0;
    double clock = 0;
    long long frames = 0;
};

class Store {
public:
    virtual ~Store() = default;

    virtual std::optional<PlayerRow> player(const std::string& id) = 0;
    enum class Saved { created, renamed, unchanged, name_taken };
    // Creates the player, or renames an existing one (whose secret the caller has checked).
    virtual Saved save_player(const std::string& id, const std::string& secret_hash, const std::string& name) = 0;
    // Stores an accepted run and, in the same transaction, the player's pass of its level
    // (the run with the highest number counts) and new total. False when the player's run
    // of that number is already stored: nothing changes.
    virtual bool add_run(const AcceptedRun& run, long long& total) = 0;
    virtual std::vector<RankedPlayer> top(int count) = 0;
    virtual std::optional<RankedPlayer> rank_of(const std::string& id) = 0;
    virtual long long run_count() = 0;
    virtual int schema_version() = 0;
};

// The case-folded form of a name under which names are unique ("Ana" and "ana" are one).
std::string name_key(const std::string& name);

std::unique_ptr<Store> open_sqlite(const std::string& path);
// Null when the server was built without PostgreSQL.
std::unique_ptr<Store> open_postgres(const std::string& conninfo);
std::unique_ptr<Store> open_store(const std::string& where); // "postgresql://..." or a file

// The migrations, in order: version i + 1 is migrations()[i]; each a list of statements
// that both databases read.
const std::vector<std::vector<std::string>>& migrations();

} // namespace kv::server
