#pragma once
#include "platform/sdl/overlays.h"
#include "platform/services.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

union SDL_Event;

namespace kv::sdl {

// The phone's services on a desktop. No network and no third party: the advertisement is
// a card with a tip about the game, achievements and the best score stay in a small file
// beside the save file, and sharing puts the text on the clipboard.

// An interstitial "loads" kLoadFrames frames after it is asked for (the notice arrives from
// poll(), which the runtime calls once between frames) and shows as a card over the game.
class DesktopAdvertising : public Advertising {
public:
    static constexpr int kLoadFrames = 60;

    explicit DesktopAdvertising(Overlays& overlays) : overlays_(overlays) {}

    void start(const std::string& ad_unit) override;
    void load_interstitial() override; // ignored before start, while loading and once loaded
    void show_interstitial() override; // ignored unless one has loaded
    std::vector<ServiceEvent> poll() override;

    bool loading() const { return countdown_ > 0; }
    bool loaded() const { return loaded_; }

private:
    Overlays& overlays_;
    std::string unit_;
    bool started_ = false;
    bool loaded_ = false;
    int countdown_ = 0;
    std::size_t next_tip_ = 0;
};

// The tips that the advertisement card shows, in turn.
const std::vector<std::string>& game_tips();

// A leaderboard kept by a score server, as last fetched: its top and the player's rank.
struct RemoteBoard {
    struct Row {
        long long rank = 0; // 0: not ranked yet
        std::string name;
        long long total = 0;
        bool you = false;
    };
    bool fetched = false;
    std::vector<Row> top;
    bool has_you = false;
    Row you;
    std::string status;       // why the last fetch failed; "" when it did not
    std::size_t waiting = 0;  // runs not yet sent
    std::string name;         // the player's name on the server
    std::string name_asked;   // a new name on its way to the server; "" when none
    std::string name_refused; // the server's word on the last new name it refused
};

// Signed in as soon as it is asked; available offline. Achievements (progress in per cent,
// never going down), the best score of each leaderboard and the best kTotalsKept scores
// posted to it are kept in the file at `path`, read at sign-in and written at every change.
class DesktopGameServices : public GameServices {
public:
    // `achievement_ids`: the game's achievements, one per level in order, for the screen
    // that lists them all, locked ones included.
    DesktopGameServices(std::string path, std::vector<std::string> achievement_ids, Overlays& overlays);

    void sign_in() override;
    bool available() const override { return signed_in_; }
    void post_achievement(const std::string& id, double percent) override;
    void post_score(const std::string& leaderboard, double score) override;
    void show_achievements() override;
    void show_leaderboards() override;
    // With a score server the leaderboard screen shows its ranking: `board` is asked for it
    // once a frame while the screen is shown, and with `fetch` to fetch it anew when it opens.
    void set_remote_board(std::function<RemoteBoard(bool fetch)> board) { remote_ = std::move(board); }
    // With `rename`, the leaderboard screen has a "NAME" button: the player types a new name
    // (on a card with a text field, or with `ask` where the host has an input of its own and
    // gives the typed text, false when the player cancelled) and `rename` takes it to the
    // server; the screen then shows the server's answer.
    using AskName = std::function<bool(const std::string& current, std::string& typed)>;
    void set_rename(std::function<void(const std::string&)> rename, AskName ask = nullptr) {
        rename_ = std::move(rename);
        ask_name_ = std::move(ask);
    }
    // The typed text as a name: trimmed; "" with `why` said when there is none.
    static std::string trimmed_name(const std::string& typed, std::string& why);

    double achievement(const std::string& id) const; // 0 when never posted
    static constexpr std::size_t kTotalsKept = 8;

    double best(const std::string& leaderboard) const; // 0 when never posted
    // The scores posted to a leaderboard, best first, each once, at most kTotalsKept.
    std::vector<double> totals(const std::string& leaderboard) const;
    int unlocked() const;
    const std::string& path() const { return path_; }

private:
    void read();
    void write() const;
    std::string achievement_name(const std::string& id) const;

    std::string path_;
    std::vector<std::string> ids_;
    Overlays& overlays_;
    bool signed_in_ = false;
    std::map<std::string, double> achievements_;
    std::map<std::string, double> best_;
    std::map<std::string, std::vector<double>> totals_;
    std::map<std::string, double> latest_;
    std::function<RemoteBoard(bool)> remote_;
    std::function<void(const std::string&)> rename_;
    AskName ask_name_;
    std::string wanted_name_; // asked of the server, its answer awaited
    std::string name_said_;   // what the name entry says of the last name typed
    std::string reported_;    // the leaderboard's texts as last said on stderr
    void report(const Overlays::Screen& s);
    void show_remote_board();
    Overlays::Screen remote_screen(const RemoteBoard& b);
    void open_name_entry();
    void take_name(const std::string& typed);
    bool name_settled(const RemoteBoard& b); // the server answered for the name asked: said
    void follow_name_entry(Overlays::Screen& s);
};

// Hands the text to `copy` (the clipboard) and says so in a notice.
class DesktopShare : public ShareService {
public:
    using Copy = std::function<bool(const std::string&)>;
    DesktopShare(Overlays& overlays, Copy copy) : overlays_(overlays), copy_(std::move(copy)) {}
    void share(const std::string& text) override;

private:
    Overlays& overlays_;
    Copy copy_;
};

// Keeps the screen awake through `keep` (the screensaver switched off).
class DesktopPower : public PowerService {
public:
    explicit DesktopPower(std::function<void()> keep) : keep_(std::move(keep)) {}
    void keep_awake() override {
        if (keep_) keep_();
    }

private:
    std::function<void()> keep_;
};

// Text typed and the keys that edit it (Backspace, Enter) into a card's text field while
// one is shown; whether it took the event.
bool type_into(Overlays& overlays, const SDL_Event& e);

// "12345678" -> "12,345,678"
std::string grouped(long long n);

} // namespace kv::sdl
