/*
 * Answers the score API: it registers players, checks and ranks submitted runs, and reports the
 * leaderboard and the server's state. mount ties each route to a method that returns a Reply, and
 * one shared wrapper turns that, or an exception, into a JSON response. Both POST methods pass the
 * address limit before they read the body, then check the player's secret against the stored hash.
 * A run must also match its seed and the server's level data before it is replayed, and only a run
 * that agrees with its replay reaches the store.
 */
#include "server/scores_server.h"

#include "frame/run_record.h"
#include "frame/shared.h"
#include "game/replay.h"
#include "platform/data_error.h"

#include <httplib.h>
#include <sodium.h>

#include <algorithm>

namespace kv::server {

namespace {

using nlohmann::json;

ScoreServer::Reply refusal(int status, const std::string& why) { return {status, json{{"error", why}}}; }

// sodium_bin2hex also writes a terminating zero, so the buffer is one longer than the digits and
// loses that byte afterwards: 32 bytes need 65 and give 64.
std::string hex_of(const unsigned char* bytes, std::size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

// The length of the UTF-8 sequence that starts with `c`, 0 when none does.
int sequence_length(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xc0 and 0xc1 could only start an overlong form of an ASCII character, so they start nothing
    // here.
    if ((c & 0xe0) == 0xc0) return c >= 0xc2 ? 2 : 0;
    if ((c & 0xf0) == 0xe0) return 3;
    // Leads above 0xf4 would encode values past U+10FFFF.
    if ((c & 0xf8) == 0xf0) return c <= 0xf4 ? 4 : 0;
    // What is left are continuation bytes, 0x80 to 0xbf, and 0xf8 upwards, which UTF-8 does not
    // use.
    return 0;
}

} // namespace

// ---- Rate limits --------------------------------------------------------------------

bool RateLimiter::allow(const std::string& key) { return allow(key, std::chrono::steady_clock::now()); }

// Buckets are refilled on demand, from the time since their last use, so no timer is needed. The
// lock covers the whole call because the requests run on several threads and share the table.
bool RateLimiter::allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Full buckets say nothing: they are dropped now and then so the table stays small.
    if (buckets_.size() > 100000)
        std::erase_if(buckets_, [&](const auto& kv) {
            return kv.second.tokens + rate_ * std::chrono::duration<double>(now - kv.second.at).count() >= burst_;
        });
    // A new key starts with a full bucket, which is why dropping a full one changes no later
    // answer.
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        // With 20 a second and a burst of 60, a bucket at 0.5 holds 2.5 after a tenth of a second,
        // and never more than 60 however long it rests.
        b.tokens = std::min(burst_, b.tokens + rate_ * std::chrono::duration<double>(now - b.at).count());
        b.at = now;
    }
    // A refused request costs nothing, and the fraction stays in the bucket to grow.
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

// ---- Players ------------------------------------------------------------------------

std::string display_name(const std::string& raw, std::string& why) {
    // Only spaces and tabs at the ends are trimmed; those inside remain, and a tab there is
    // refused below as a control character.
    std::size_t first = 0, last = raw.size();
    while (first < last && (raw[first] == ' ' || raw[first] == '\t')) ++first;
    while (last > first && (raw[last - 1] == ' ' || raw[last - 1] == '\t')) --last;
    const std::string name = raw.substr(first, last - first);
    int chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const int n = sequence_length(c);
        // The second test catches a sequence cut off by the end of the name, before the loop below
        // would read past it.
        if (n == 0 || i + static_cast<std::size_t>(n) > name.size()) {
            why = "the name is not UTF-8";
            return "";
        }
        // The mask keeps the lead byte's payload: 5 bits for two bytes, 4 for three, 3 for four.
        // Each continuation byte then adds 6 bits, so 0xc3 0xa9 gives 3 * 64 + 41 = 233, an é.
        char32_t cp = static_cast<char32_t>(n == 1 ? c : (c & (0x7f >> n)));
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xc0) != 0x80) {
                why = "the name is not UTF-8";
                return "";
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // The smallest value that needs each length. A lower one is an overlong form: 0xe0 0x82
        // 0xa9 decodes to 0xa9, below 0x800. Surrogates, 0xd800 to 0xdfff, are no characters in
        // UTF-8 either.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            why = "the name is not UTF-8";
            return "";
        }
        // Control characters, and the invisible ones that turn or hide text (a name shown
        // to everyone must read as it is).
        if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) ||
            (cp >= 0x2060 && cp <= 0x2069) || cp == 0xfeff) {
            why = "a name holds no control characters";
            return "";
        }
        i += static_cast<std::size_t>(n);
        ++chars;
    }
    // Counts code points rather than bytes, so sixteen é pass although they take 32 bytes. An
    // empty or blank name fails here too, which leaves "" free to mean refusal.
    if (chars < 1 || chars > 16) {
        why = "a name is 1 to 16 characters";
        return "";
    }
    return name;
}

// The fixed text is the hash's key, 20 bytes long. Changing it, or the output size, would make
// every stored hash stop matching.
std::string secret_hash(const std::string& secret) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>("kivaro player secret"), 20);
    return hex_of(out, sizeof out);
}

// Hashes the given secret again and compares in constant time, so the duration does not tell how
// many digits agree. The lengths are compared first because sodium_memcmp reads the same number of
// bytes from both.
bool secret_matches(const std::string& secret, const std::string& stored) {
    const std::string h = secret_hash(secret);
    return h.size() == stored.size() && sodium_memcmp(h.data(), stored.data(), h.size()) == 0;
}

// ---- The API ------------------------------------------------------------------------

ScoreServer::ScoreServer(Store& store, std::string data_dir, Limits limits)
    : store_(store), data_dir_(std::move(data_dir)), by_player_(limits.player_rate, limits.player_burst),
      by_address_(limits.address_rate, limits.address_burst) {
    // libsodium must be started before its other functions are used. It returns 1 if it was
    // started already, so only a negative result is a failure.
    if (sodium_init() < 0) throw StoreError("libsodium cannot start");
    // One entry more than there are levels, so a level is its own index and entry 0 stays empty.
    // Computed once here, for submit_run to compare against.
    digests_.resize(kLevels + 1);
    for (int level = 1; level <= kLevels; ++level) digests_[static_cast<std::size_t>(level)] = level_digest(data_dir_, level);
}

ScoreServer::Reply ScoreServer::register_player(const std::string& body, const std::string& address) {
    if (!by_address_.allow(address)) return refusal(429, "too many requests from this address");
    // With exceptions off, bad JSON comes back as a discarded value and gets a 400 instead of the
    // wrapper's 500.
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refusal(400, "the request is not a JSON object");
    for (const auto& [key, value] : j.items())
        if (key != "player" && key != "secret" && key != "name") return refusal(400, "unknown field '" + key + "'");
    // Null for a field that is absent or not a string. The pointer leads into j, so j must outlive
    // its use.
    const auto text = [&](const char* k) -> const std::string* {
        auto it = j.find(k);
        return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    const std::string *id = text("player"), *secret = text("secret"), *raw = text("name");
    if (!id || !is_hex(*id, 32)) return refusal(400, "'player' must be 32 lower-case hex digits");
    if (!secret || !is_hex(*secret, 64)) return refusal(400, "'secret' must be 64 lower-case hex digits");
    if (!raw) return refusal(400, "'name' must be a text");
    std::string why;
    const std::string name = display_name(*raw, why);
    if (name.empty()) return refusal(400, why);
    // Only a known player has to prove the secret; an unknown id goes on and is registered with
    // the one it brought.
    if (auto known = store_.player(*id); known && !secret_matches(*secret, known->secret_hash))
        return refusal(401, "wrong secret for this player");
    switch (store_.save_player(*id, secret_hash(*secret), name)) {
    case Store::Saved::name_taken:
        return refusal(409, "the name '" + name + "' is taken");
    case Store::Saved::created:
        return {201, {{"player", *id}, {"name", name}}};
    default:
        return {200, {{"player", *id}, {"name", name}}};
    }
}

ScoreServer::Reply ScoreServer::submit_run(const std::string& body, const std::string& address) {
    if (!by_address_.allow(address)) return refusal(429, "too many requests from this address");
    Submission s;
    try {
        s = parse_submission(body);
    } catch (const SubmissionError& e) {
        return refusal(e.status, e.what());
    }
    const RunRecord& run = s.run;
    const auto known = store_.player(run.player);
    if (!known || !secret_matches(s.secret, known->secret_hash)) return refusal(401, "unknown player or wrong secret");
    // Counted after the secret is checked, so a request with a wrong secret uses up none of this
    // player's runs.
    if (!by_player_.allow(run.player)) return refusal(429, "too many runs from this player");
    // The seed must follow from the player and the counter, so a run recorded for one player
    // cannot be submitted under another's id.
    if (run.seed != run_seed(run.player, run.counter)) return refusal(403, "this run was not played by this player");
    // A replay on different level data would not repeat the run, so this is told apart from a
    // wrong result and answered with 412.
    if (run.digest != digests_[static_cast<std::size_t>(run.level)])
        return refusal(412, "this server does not know the data this level was played on");
    ReplayOutcome got;
    try {
        got = replay_run(data_dir_, run);
    } catch (const DataError& e) {
        // A DataError is answered as the server's failure, not the player's, hence 500.
        return refusal(500, std::string("the replay failed: ") + e.what());
    }
    // An empty text means the replay agrees with what the run claims; otherwise it is the reason
    // sent back.
    if (const std::string why = replay_mismatch(run, got); !why.empty()) return refusal(422, why);
    AcceptedRun a{run.player, run.counter, run.level, run.digest, run.score, run.stars, run.clock, run.frames};
    long long total = 0;
    // The store refuses a run it already holds, so sending one twice does not count twice. On
    // success it fills in the total.
    if (!store_.add_run(a, total)) return refusal(409, "this run is ranked already");
    const auto ranked = store_.rank_of(run.player);
    return {201, {{"accepted", true}, {"total", total}, {"rank", ranked ? ranked->rank : 0}, {"verified", true}}};
}

ScoreServer::Reply ScoreServer::leaderboard(const std::string& player) {
    json top = json::array();
    for (const RankedPlayer& p : store_.top(10)) top.push_back({{"rank", p.rank}, {"name", p.name}, {"total", p.total}});
    // Stays null in the answer both when no player was asked for and when the store has no rank
    // for the one given.
    json you = nullptr;
    if (!player.empty()) {
        if (!is_hex(player, 32)) return refusal(400, "'player' must be 32 lower-case hex digits");
        if (auto p = store_.rank_of(player)) you = {{"rank", p->rank}, {"name", p->name}, {"total", p->total}};
    }
    return {200, {{"top", top}, {"player", you}, {"verified", true}}};
}

ScoreServer::Reply ScoreServer::health() { return {200, {{"runs", store_.run_count()}, {"schema", store_.schema_version()}}}; }

void ScoreServer::mount(httplib::Server& http) {
    const auto answer = [](httplib::Response& res, const Reply& r) {
        res.status = r.status;
        // dump throws on text that is not valid UTF-8 by default; the replace handler substitutes
        // such bytes, so an answer always goes out.
        res.set_content(r.body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    };
    // The handlers run long after mount has returned, so they hold copies of these lambdas. They
    // also hold this, so the ScoreServer must outlive http.
    const auto guarded = [answer](httplib::Response& res, const std::function<Reply()>& f) {
        try {
            answer(res, f());
        } catch (const std::exception& e) {
            answer(res, refusal(500, e.what()));
        }
    };
    // httplib refuses a larger body itself, before a handler sees it.
    http.set_payload_max_length(kMaxSubmissionBytes);
    // The web build posts from the page's own origin: any origin may, since every request
    // proves itself by its secret, never by a cookie.
    http.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // A browser asks with OPTIONS before it posts JSON to another origin. The answer has no body,
    // and may be remembered for 86400 seconds, a day.
    http.Options(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "86400");
        res.status = 204;
    });
    http.Post("/v1/players", [this, guarded](const httplib::Request& req, httplib::Response& res) {
        guarded(res, [&] { return register_player(req.body, req.remote_addr); });
    });
    http.Post("/v1/runs", [this, guarded](const httplib::Request& req, httplib::Response& res) {
        guarded(res, [&] { return submit_run(req.body, req.remote_addr); });
    });
    http.Get("/v1/leaderboard", [this, guarded](const httplib::Request& req, httplib::Response& res) {
        // A missing parameter reads as "", which leaderboard takes as no player asked for.
        guarded(res, [&] { return leaderboard(req.get_param_value("player")); });
    });
    http.Get("/v1/health",
             [this, guarded](const httplib::Request&, httplib::Response& res) { guarded(res, [&] { return health(); }); });
}

} // namespace kv::server
