/*
 * Holds what both stores share: the folding of names, the schema's steps, the SQL texts and the
 * choice of store by the form of its address. The texts use ? for parameters, which SQLite reads
 * as it stands, and numbered() rewrites them for PostgreSQL. A new run goes through kAddRun,
 * kAddPass, kPassSum and kSetTotal in that order, so a player's total is worked out afresh from
 * the passes and never counted up.
 */
#include "server/store.h"

#include "server/store_sql.h"

namespace kv::server {

// Folds A to Z only and leaves other bytes alone, whatever the locale. The result is stored in
// players.name_key, so a changed folding would no longer match the rows already there.
std::string name_key(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// A database records how many steps it has run, so new steps go at the end; an edit to an old one
// never reaches a database already past it.
const std::vector<std::vector<std::string>>& migrations() {
    static const std::vector<std::vector<std::string>> steps = {
        // 1: players, their accepted runs, and the pass of each level that counts.
        {"CREATE TABLE players (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, name TEXT NOT NULL,"
         " name_key TEXT NOT NULL UNIQUE, total BIGINT NOT NULL DEFAULT 0, joined BIGINT NOT NULL)",
         "CREATE TABLE runs (player TEXT NOT NULL REFERENCES players(id), counter BIGINT NOT NULL,"
         " level INTEGER NOT NULL, digest TEXT NOT NULL, score DOUBLE PRECISION NOT NULL,"
         " stars INTEGER NOT NULL, clock DOUBLE PRECISION NOT NULL, frames BIGINT NOT NULL,"
         " PRIMARY KEY (player, counter))",
         "CREATE TABLE passes (player TEXT NOT NULL REFERENCES players(id), level INTEGER NOT NULL,"
         " counter BIGINT NOT NULL, score DOUBLE PRECISION NOT NULL, PRIMARY KEY (player, level))"},
        // 2: the ranking read in order of total.
        {"CREATE INDEX players_by_total ON players (total DESC, joined, id)"},
    };
    return steps;
}

namespace sql {

const char* const kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY)";
const char* const kVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
const char* const kAddVersion = "INSERT INTO schema_version (version) VALUES (?)";
const char* const kPlayer = "SELECT id, secret_hash, name, total FROM players WHERE id = ?";
const char* const kNameOwner = "SELECT id FROM players WHERE name_key = ?";
const char* const kAddPlayer = "INSERT INTO players (id, secret_hash, name, name_key, total, joined) VALUES (?, ?, ?, ?, 0, ?)";
const char* const kRename = "UPDATE players SET name = ?, name_key = ? WHERE id = ?";
const char* const kAddRun = "INSERT INTO runs (player, counter, level, digest, score, stars, clock, frames)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING";
// The higher counter wins, not the higher score: with run 7 stored, a late run 5 changes nothing,
// while run 9 replaces it even with a lower score.
const char* const kAddPass = "INSERT INTO passes (player, level, counter, score) VALUES (?, ?, ?, ?)"
                             " ON CONFLICT (player, level) DO UPDATE SET counter = excluded.counter, score = excluded.score"
                             " WHERE excluded.counter > passes.counter";
const char* const kPassSum = "SELECT COALESCE(SUM(score), 0) FROM passes WHERE player = ?";
const char* const kSetTotal = "UPDATE players SET total = ? WHERE id = ?";
const char* const kTop = "SELECT id, name, total FROM players WHERE total > 0 ORDER BY total DESC, joined, id LIMIT ?";
// Strictly above, so players with equal totals get the same count.
const char* const kAbove = "SELECT COUNT(*) FROM players WHERE total > ?";
const char* const kRunCount = "SELECT COUNT(*) FROM runs";

// Replaces each ? it meets, even inside a quoted literal, so the texts must use it for parameters
// alone.
std::string numbered(const std::string& text) {
    std::string out;
    int n = 0;
    for (char c : text) {
        if (c == '?') out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

} // namespace sql

std::unique_ptr<Store> open_store(const std::string& where) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) {
        auto store = open_postgres(where);
        if (!store) throw StoreError("this server was built without PostgreSQL");
        return store;
    }
    return open_sqlite(where);
}

} // namespace kv::server
