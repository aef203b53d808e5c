#pragma once
// The score server's HTTP API over a store. Every run is replayed before it is ranked.
//   POST /v1/players      {"player", "secret", "name"}  register, or rename with the secret
//   POST /v1/runs         a submission (frame/run_record.h)  replayed, then ranked
//   GET  /v1/leaderboard  ?player=ID                    the top 10 and the player's rank
//   GET  /v1/health                                     runs stored, schema version
// Answers are JSON; a refusal is {"error": "..."} with its status.
#include "server/store.h"

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace httplib {
class Server;
}

namespace kv::server {

// Token buckets by key: `rate` requests a second, at most `burst` at once.
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
    bool allow(const std::string& key);
    bool allow(const std::string& key, std::chrono::steady_clock::time_point now);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

struct Limits {
    double player_rate = 2, player_burst = 30;    // runs a second per player
    double address_rate = 20, address_burst = 60; // requests a second per address
};

// A display name as given, trimmed; "" with `why` set when it cannot be one: 1 to 16
// printable characters (UTF-8), no control characters.
std::string display_name(const std::string& raw, std::string& why);

// The stored form of a secret (64 hex digits): its BLAKE2b hash, as hex.
std::string secret_hash(const std::string& secret);
bool secret_matches(const std::string& secret, const std::string& stored_hash);

class ScoreServer {
public:
    ScoreServer(Store& store, std::string data_dir, Limits limits = {});

    struct Reply {
        int status = 200;
        nlohmann::json body;
    };
    Reply register_player(const std::string& body, const std::string& address);
    Reply submit_run(const std::string& body, const std::string& address);
    Reply leaderboard(const std::string& player);
    Reply health();

    // Serves the API on `http` (its routes and the largest body it reads).
    void mount(httplib::Server& http);

private:
    Store& store_;
    std::string data_dir_;
    std::vector<std::string> digests_; // by level, 1..100
    RateLimiter by_player_, by_address_;
};

} // namespace kv::server
