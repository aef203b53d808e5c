/*
 * Runs advertising, achievements, leaderboards, sharing and name entry locally, handing what the
 * player sees to Overlays as cards or notices. An advertisement goes through start, load, a
 * countdown in poll() and then show; a load or show out of that order is dropped. Scores and
 * achievements live in maps that sign_in fills from an ini file; postings before it are ignored,
 * and a later posting that changes something writes the file again. With a remote board set, the
 * leaderboard screen is built from its snapshots instead, and a new name goes out through
 * take_name and is answered through name_settled, which the shown screen polls.
 */
#include "platform/sdl/desktop_services.h"

#include "platform/ini.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

namespace kv::sdl {

// ---- Advertising --------------------------------------------------------------------

const std::vector<std::string>& game_tips() {
    static const std::vector<std::string> tips = {
        "Tip: chains of 6 leave a bomb.",
        "Tip: a chain of 4 or 5 leaves a line power-up that clears a whole row or column.",
        "Tip: chain 7 or more and lightning strikes every tile of that kind.",
        "Tip: chains run in all eight directions, diagonals too.",
        "Tip: bring the gold pieces down into the baskets at the bottom of the board.",
        "Tip: clear the tiles that stand on jelly to clear the jelly too.",
        "Tip: finish a level quickly for three stars.",
        "Tip: power-ups set each other off. Line them up!",
    };
    return tips;
}

void DesktopAdvertising::start(const std::string& ad_unit) {
    unit_ = ad_unit;
    started_ = true;
}

void DesktopAdvertising::load_interstitial() {
    if (!started_ || loaded_ || countdown_ > 0) return;
    countdown_ = kLoadFrames;
}

void DesktopAdvertising::show_interstitial() {
    // Showing uses up the load, so the next card needs a new load_interstitial and its whole
    // countdown.
    if (!loaded_) return;
    loaded_ = false;
    const auto& tips = game_tips();
    // The index only grows and the remainder wraps it: with eight tips, the ninth card shows the
    // first tip again.
    overlays_.show(
        {.kind = Overlays::Kind::ad, .title = "Kivaro", .lines = {tips[next_tip_++ % tips.size()]}, .footer = "Tap to continue"});
}

std::vector<ServiceEvent> DesktopAdvertising::poll() {
    // An idle countdown stays at 0 and reports nothing. From 60, the first 59 polls only count
    // down; the 60th reaches 0 and falls through, so each load gives exactly one event.
    if (countdown_ <= 0 || --countdown_ > 0) return {};
    loaded_ = true;
    ServiceEvent ev;
    ev.fields["type"] = "interstitial_load";
    ev.fields["ad_unit"] = unit_;
    return {ev};
}

// ---- Game services ------------------------------------------------------------------

DesktopGameServices::DesktopGameServices(std::string path, std::vector<std::string> ids, Overlays& o)
    : path_(std::move(path)), ids_(std::move(ids)), overlays_(o) {}

void DesktopGameServices::read() {
    achievements_.clear();
    best_.clear();
    IniFile f;
    f.open_queued(path_); // written, like the save, by the save writer's thread
    // Achievements by the ids of the settings; leaderboards by the list the file keeps.
    for (const std::string& id : ids_)
        if (!id.empty() && f.has("achievements", id)) achievements_[id] = f.read_real("achievements", id, 0);
    // An ini key is looked up by name, so the boards are found through this space-separated list,
    // which write() stores under "ids". A board missing from it is not read, even if its scores
    // are in the file.
    std::istringstream boards(f.read_string("leaderboards", "ids", ""));
    for (std::string id; std::getline(boards, id, ' ');) {
        if (id.empty()) continue;
        best_[id] = f.read_real("leaderboards", id, 0);
        // Without a stored latest score, the best one stands in for it.
        latest_[id] = f.read_real("leaderboards", id + ".latest", best_[id]);
        std::istringstream list(f.read_string("leaderboards", id + ".totals", ""));
        for (std::string word; list >> word;) {
            char* stop = nullptr;
            const double v = std::strtod(word.c_str(), &stop);
            // A word counts only if strtod consumed all of it and the value is finite: "120" is
            // kept, "12x" and "inf" are dropped.
            if (stop && *stop == '\0' && std::isfinite(v)) totals_[id].push_back(v);
        }
        auto& t = totals_[id];
        // Brings the list into the order post_score keeps, whatever the file held. The sort must
        // come first, as unique removes only neighbours: 300 500 300 becomes 500 300 300, then 500
        // 300. Cutting last drops the lowest scores.
        std::sort(t.begin(), t.end(), std::greater<>());
        t.erase(std::unique(t.begin(), t.end()), t.end());
        if (t.size() > kTotalsKept) t.resize(kTotalsKept);
    }
    f.close();
}

void DesktopGameServices::write() const {
    // What this copy holds, made as one change of the file (a browser tab makes it again on
    // the copy another tab stored meanwhile).
    struct Write {
        std::string section, key;
        // Chooses the value that counts: words when true, number when false.
        bool text;
        double number;
        std::string words;
    };
    std::vector<Write> writes;
    for (const auto& [id, percent] : achievements_) writes.push_back({"achievements", id, false, percent, {}});
    std::string boards;
    for (const auto& [id, score] : best_) {
        writes.push_back({"leaderboards", id, false, score, {}});
        // Collects the ids for the "ids" entry below, without which read() would not find these
        // boards again.
        boards += (boards.empty() ? "" : " ") + id;
        std::string list;
        for (double v : totals(id)) list += (list.empty() ? "" : " ") + IniFile::number_text(v);
        writes.push_back({"leaderboards", id + ".totals", true, 0, list});
        if (auto it = latest_.find(id); it != latest_.end())
            writes.push_back({"leaderboards", id + ".latest", false, it->second, {}});
    }
    writes.push_back({"leaderboards", "ids", true, 0, boards});
    IniFile f;
    f.open_queued(path_);
    // The change owns its list of values and uses nothing of this object, so it can be run again
    // later and still write the same state.
    f.change([writes = std::move(writes)](IniFile& file) {
        for (const Write& w : writes) {
            if (w.text) file.write_string(w.section, w.key, w.words);
            else file.write_real(w.section, w.key, w.number);
        }
    });
    f.close();
}

void DesktopGameServices::sign_in() {
    // A second sign-in must not read the file again over the values held in memory.
    if (signed_in_) return;
    signed_in_ = true;
    read();
}

// The place in ids_ gives the level: the third id is "Level 3". An id not in the list is shown as
// it is.
std::string DesktopGameServices::achievement_name(const std::string& id) const {
    auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end()) return id;
    return "Level " + std::to_string(it - ids_.begin() + 1);
}

void DesktopGameServices::post_achievement(const std::string& id, double percent) {
    if (!signed_in_ || id.empty() || !std::isfinite(percent)) return;
    percent = std::clamp(percent, 0.0, 100.0);
    const double before = achievement(id);
    // Progress only rises: after 40, a posting of 30 stops here. So does a repeated 100, which
    // keeps the unlock notice to one showing, and a first posting of 0, which leaves nothing
    // stored.
    if (percent <= before) return;
    achievements_[id] = percent;
    write();
    if (percent >= 100) overlays_.notify("Achievement unlocked: " + achievement_name(id));
}

// Keeps three things for a board: the list of distinct scores, the latest score and the best. The
// list stays sorted from the highest down, since the screen takes ranks from its order.
void DesktopGameServices::post_score(const std::string& board, double score) {
    if (!signed_in_ || board.empty() || !std::isfinite(score)) return;
    auto& t = totals_[board];
    const bool known = std::find(t.begin(), t.end(), score) != t.end();
    // A score already listed still counts as a change if it was not the latest, because the mark
    // on the table moves. With 900 and 500 listed and 900 the latest, posting 500 leaves the list
    // alone but writes the file; posting 500 again does not.
    const bool changed = !known || latest_[board] != score;
    if (!known) {
        t.push_back(score);
        std::sort(t.begin(), t.end(), std::greater<>());
        // A score below a full list is cut off again here, yet it still becomes the latest; the
        // table then marks no row.
        if (t.size() > kTotalsKept) t.resize(kTotalsKept);
    }
    latest_[board] = score;
    auto it = best_.find(board);
    if (it == best_.end() || score > it->second) best_[board] = score;
    if (changed) write();
}

double DesktopGameServices::achievement(const std::string& id) const {
    auto it = achievements_.find(id);
    return it == achievements_.end() ? 0 : it->second;
}

std::vector<double> DesktopGameServices::totals(const std::string& board) const {
    auto it = totals_.find(board);
    return it == totals_.end() ? std::vector<double>{} : it->second;
}

double DesktopGameServices::best(const std::string& board) const {
    auto it = best_.find(board);
    return it == best_.end() ? 0 : it->second;
}

int DesktopGameServices::unlocked() const {
    int n = 0;
    // Counts only the ids of the settings, so the number cannot exceed the total shown beside it.
    for (const std::string& id : ids_) n += achievement(id) >= 100;
    return n;
}

void DesktopGameServices::show_achievements() {
    if (!signed_in_) return;
    Overlays::Screen s{.kind = Overlays::Kind::achievements,
                       .title = "Achievements",
                       .lines = {std::to_string(unlocked()) + " of " + std::to_string(ids_.size()) + " unlocked"},
                       .footer = "Tap to close"};
    // One cell for each id in level order, true when unlocked.
    for (const std::string& id : ids_) s.grid.push_back(achievement(id) >= 100);
    overlays_.show_from_next_frame(std::move(s));
}

void DesktopGameServices::show_leaderboards() {
    if (!signed_in_) return;
    if (remote_) return show_remote_board();
    Overlays::Screen s{.kind = Overlays::Kind::leaderboard, .title = "Leaderboard", .footer = "Tap to close"};
    if (best_.empty()) s.lines.push_back("No score posted yet.");
    for (const auto& [id, score] : best_) {
        s.lines.push_back("Total points");
        s.lines.push_back("Your best: " + grouped(std::llround(score)));
        const auto latest = latest_.find(id);
        int rank = 0;
        // The rank is the place in the sorted list, and the row equal to the latest score is
        // marked as the player's newest.
        for (double v : totals(id))
            s.table.push_back({std::to_string(++rank), grouped(std::llround(v)), latest != latest_.end() && latest->second == v});
    }
#ifdef __EMSCRIPTEN__
    s.note = "Offline: scores stay on this device."; // a phone, a tablet or a computer's browser
#else
    s.note = "Offline: scores stay on this computer.";
#endif
    overlays_.show_from_next_frame(std::move(s));
}

// Asks for a fresh fetch once, on opening; the live updates pass false and take what is already
// there.
void DesktopGameServices::show_remote_board() { overlays_.show_from_next_frame(remote_screen(remote_(true))); }

// KIVARO_VERBOSE: the leaderboard's texts on stderr whenever they change, one line each time,
// for a test that drives a window (and for a player asking what the server said).
void DesktopGameServices::report(const Overlays::Screen& s) {
    // The environment is read at the first call only; unset, empty or "0" means off.
    static const bool on = [] {
        const char* v = std::getenv("KIVARO_VERBOSE");
        return v && *v && std::string(v) != "0";
    }();
    if (!on) return;
    std::string line = s.title;
    for (const std::string& l : s.lines) line += " | " + l;
    for (const Overlays::Screen::Row& r : s.table) line += " | " + r.rank + ". " + r.value;
    line += " | " + s.note;
    // The note can hold a line break before its name text, which would split the report over two
    // lines.
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (line == reported_) return;
    reported_ = line;
    std::cerr << "kivaro: shown: " << line << "\n";
}

// Builds the whole screen from one snapshot. The live hook builds it anew from a later snapshot,
// so a text added here is kept up to date without further code.
Overlays::Screen DesktopGameServices::remote_screen(const RemoteBoard& b) {
    Overlays::Screen s{
        .kind = Overlays::Kind::leaderboard, .title = "Leaderboard", .lines = {"Total points"}, .footer = "Tap to close"};
    if (!b.fetched) s.lines.push_back(b.status.empty() ? "Asking the score server..." : b.status);
    else if (b.has_you && b.you.rank > 0) s.lines.push_back("Your rank: " + std::to_string(b.you.rank) + ", verified");
    else s.lines.push_back("No verified run of yours yet");
    for (const RemoteBoard::Row& r : b.top) s.table.push_back({std::to_string(r.rank), r.name + "  " + grouped(r.total), r.you});
    // Adds the player's own row below the top when the rank is past 10: rank 11 gets one, rank 10
    // does not.
    if (b.has_you && b.you.rank > 10)
        s.table.push_back({std::to_string(b.you.rank), b.you.name + "  " + grouped(b.you.total), true});
    s.note = "verified: every run replayed by the server";
    if (b.waiting > 0) s.note += "; " + std::to_string(b.waiting) + (b.waiting == 1 ? " run" : " runs") + " to send";
    if (rename_) {
        // One name line at most: a request under way hides an earlier refusal, and a refusal hides
        // the current name.
        if (!b.name_asked.empty()) s.note += "\nAsking for the name " + b.name_asked + "...";
        else if (!b.name_refused.empty()) s.note += "\n" + b.name_refused;
        else if (!b.name.empty()) s.note += "\nYou play as " + b.name;
        s.action = "NAME";
        s.on_action = [this] { open_name_entry(); };
    }
    // Kept up to date while shown: the ranking and the answers arrive as the server gives them.
    s.live = [this](Overlays::Screen& shown) {
        if (!remote_) return; // the server's link let go (the game ending)
        const RemoteBoard now = remote_(false);
        // Where the host has its own input no card is open, so the answer to a new name is picked
        // up here.
        name_settled(now);
        shown = remote_screen(now);
        report(shown);
    };
    return s;
}

// Strips spaces and tabs from both ends and keeps those inside: "  Ann Lee " gives "Ann Lee". The
// reason is emptied when a name remains, so an old message does not linger.
std::string DesktopGameServices::trimmed_name(const std::string& typed, std::string& why) {
    std::size_t first = 0, last = typed.size();
    while (first < last && (typed[first] == ' ' || typed[first] == '\t')) ++first;
    while (last > first && (typed[last - 1] == ' ' || typed[last - 1] == '\t')) --last;
    why = first == last ? "Type a name of 1 to 16 characters" : "";
    return typed.substr(first, last - first);
}

void DesktopGameServices::open_name_entry() {
    if (!remote_ || !rename_) return;
    const RemoteBoard b = remote_(false);
    if (ask_name_) {
        // The host's own input (a browser's): the leaderboard stays, and shows the answer.
        std::string typed;
        if (ask_name_(b.name, typed)) take_name(typed);
        return;
    }
    // A message about an earlier try must not appear on a newly opened card.
    name_said_.clear();
    // The empty second line is needed: follow_name_entry writes its message into lines[1].
    overlays_.show({.kind = Overlays::Kind::name_entry,
                    .title = "Your name",
                    .lines = {"1 to 16 characters, for everyone to see", ""},
                    .note = "Enter to keep it, Escape to leave it as it was",
                    .footer = "OK",
                    .entry = true,
                    .text = b.name,
                    .on_enter = [this](const std::string& typed) { take_name(typed); },
                    .live = [this](Overlays::Screen& shown) { follow_name_entry(shown); }});
}

void DesktopGameServices::take_name(const std::string& typed) {
    std::string why;
    const std::string name = trimmed_name(typed, why);
    if (name.empty()) {
        name_said_ = why;
        return;
    }
    name_said_.clear();
    if (!rename_) return;
    // Marks an answer as awaited; name_settled does nothing while this is empty.
    wanted_name_ = name;
    rename_(name);
}

bool DesktopGameServices::name_settled(const RemoteBoard& b) {
    // A name still on its way has no answer yet, so the wait goes on.
    if (wanted_name_.empty() || !b.name_asked.empty()) return false;
    // Success needs both the wanted name in place and no refusal. Wanting "Ann" while the board
    // says "Bob" is a failure even without a reason given, and gets the general message.
    if (b.name == wanted_name_ && b.name_refused.empty()) {
        overlays_.notify("Your name on the leaderboard: " + b.name);
        name_said_.clear();
    } else {
        name_said_ = b.name_refused.empty() ? "The score server kept the name as it was" : b.name_refused;
        overlays_.notify(name_said_);
    }
    // Clearing the wish makes the answer be told once, though this is polled repeatedly.
    wanted_name_.clear();
    return true;
}

void DesktopGameServices::follow_name_entry(Overlays::Screen& s) {
    if (!remote_) return;
    const RemoteBoard b = remote_(false);
    // name_settled has just set name_said_, so empty means accepted. After a refusal the card
    // stays open with the reason, ready for another try.
    if (name_settled(b) && name_said_.empty()) {
        s = remote_screen(b); // taken: back to the leaderboard, which shows it
        return;
    }
    s.lines[1] = !wanted_name_.empty() ? "Asking the score server..." : name_said_;
}

// ---- Sharing ------------------------------------------------------------------------

void DesktopShare::share(const std::string& text) {
    // A missing copy function counts as a failed copy.
    const bool ok = copy_ && copy_(text);
    overlays_.notify(ok ? "Copied to the clipboard: " + text : "Could not reach the clipboard");
}

bool type_into(Overlays& o, const SDL_Event& e) {
    if (!o.typing()) return false;
    if (e.type == SDL_TEXTINPUT) {
        o.type(e.text.text);
        return true;
    }
    // Characters arrive as SDL_TEXTINPUT, so the key press of a letter is left untaken here. Keys
    // held with Alt, Ctrl or GUI are left to the caller as shortcuts; Shift is not among them.
    if (e.type != SDL_KEYDOWN || (e.key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI))) return false;
    switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE:
        o.erase();
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        o.enter();
        return true;
    default:
        return false;
    }
}

std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 that is at 2 (six left) and 5 (three left), giving 1,234,567. The test
        // on i keeps 123 from starting with a comma, and the sign is added afterwards so that it
        // is not counted.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

} // namespace kv::sdl
