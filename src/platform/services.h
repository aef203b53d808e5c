#pragma once
#include <map>
#include <string>
#include <vector>

namespace kv {

// A notification of the advertising service, with its fields ("type" among them).
struct ServiceEvent {
    std::map<std::string, std::string> fields;
    std::string field(const std::string& name) const {
        auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
};

// Interstitial advertising. Its answers arrive between frames as service events.
class Advertising {
public:
    virtual ~Advertising() = default;
    virtual void start(const std::string& ad_unit) = 0;
    virtual void load_interstitial() = 0;
    virtual void show_interstitial() = 0;
    // The notifications that arrived since the last call; the runtime asks between frames.
    virtual std::vector<ServiceEvent> poll() = 0;
};

// Sign-in, achievements and one leaderboard.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void sign_in() = 0;
    virtual bool available() const = 0;
    virtual void post_achievement(const std::string& id, double percent) = 0;
    virtual void post_score(const std::string& leaderboard, double score) = 0;
    virtual void show_achievements() = 0;
    virtual void show_leaderboards() = 0;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void share(const std::string& text) = 0;
};

class PowerService {
public:
    virtual ~PowerService() = default;
    virtual void keep_awake() = 0;
};

// The stand-ins of a run without a phone: no advertisement ever loads, the game services
// report themselves unavailable, sharing and keeping awake do nothing. Every call is
// written down, so tests and dumps can see what the game asked.
class NullAdvertising : public Advertising {
public:
    void start(const std::string& ad_unit) override { calls.push_back("start " + ad_unit); }
    void load_interstitial() override { calls.push_back("load"); }
    void show_interstitial() override { calls.push_back("show"); }
    std::vector<ServiceEvent> poll() override {
        auto out = std::move(pending);
        pending.clear();
        return out;
    }
    std::vector<std::string> calls;
    std::vector<ServiceEvent> pending; // tests push notifications here
};

class NullGameServices : public GameServices {
public:
    void sign_in() override { calls.push_back("sign_in"); }
    bool available() const override { return is_available; }
    void post_achievement(const std::string& id, double percent) override {
        calls.push_back("achievement " + id + " " + std::to_string(static_cast<int>(percent)));
    }
    void post_score(const std::string& board, double score) override {
        calls.push_back("score " + board + " " + std::to_string(static_cast<long long>(score)));
    }
    void show_achievements() override { calls.push_back("show_achievements"); }
    void show_leaderboards() override { calls.push_back("show_leaderboards"); }
    std::vector<std::string> calls;
    bool is_available = false;
};

class NullShare : public ShareService {
public:
    void share(const std::string& text) override { shared.push_back(text); }
    std::vector<std::string> shared;
};

class NullPower : public PowerService {
public:
    void keep_awake() override { ++times; }
    int times = 0;
};

struct Services {
    Advertising* ads = nullptr;
    GameServices* games = nullptr;
    ShareService* share = nullptr;
    PowerService* power = nullptr;
};

} // namespace kv
