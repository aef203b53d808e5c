#include "platform/sdl/desktop_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kv::sdl {
namespace {

// Polls `ads` once per frame; returns the frames (1-based) in which a load notice came.
std::vector<int> notices(DesktopAdvertising& ads, int frames) {
    std::vector<int> at;
    // Goes on polling after a notice has come, so a load reported twice gives two entries.
    for (int f = 1; f <= frames; ++f)
        for (const ServiceEvent& e : ads.poll())
            if (e.field("type") == "interstitial_load") at.push_back(f);
    return at;
}

TEST(DesktopAdvertising, AdLoadsAMomentAfterTheRequestOnce) {
    Overlays o;
    DesktopAdvertising ads(o);
    ads.start("unit-1");
    ads.load_interstitial();
    EXPECT_TRUE(ads.loading());
    // The one entry is the frame of the notice: the load takes exactly kLoadFrames polls from the
    // request, and nothing follows in the rest of the 200.
    EXPECT_EQ(notices(ads, 200), std::vector<int>{DesktopAdvertising::kLoadFrames});
    EXPECT_TRUE(ads.loaded());
}

TEST(DesktopAdvertising, RequestsThatCannotLoadAnythingNew) {
    struct Case {
        const char* what;
        bool start;
        int extra_requests; // more requests while the first loads
        bool reload_after;  // one more request once loaded
        std::vector<int> want;
    } cases[] = {
        {"before the service is started", false, 0, false, {}},
        {"repeated while loading", true, 3, false, {DesktopAdvertising::kLoadFrames}},
        {"repeated once loaded and not shown", true, 0, true, {DesktopAdvertising::kLoadFrames}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Overlays o;
        DesktopAdvertising ads(o);
        if (c.start) ads.start("unit");
        ads.load_interstitial();
        std::vector<int> got;
        for (int f = 1; f <= 300; ++f) {
            // The repeats fall in frames 1 to 3, ahead of that frame's poll. They must neither
            // start the wait again nor queue a second load.
            if (f <= c.extra_requests) ads.load_interstitial();
            // Five frames after the notice the ad is loaded and still unshown, so this request has
            // nothing new to fetch.
            if (c.reload_after && f == DesktopAdvertising::kLoadFrames + 5) ads.load_interstitial();
            for (const ServiceEvent& e : ads.poll()) {
                EXPECT_EQ(e.field("type"), "interstitial_load");
                got.push_back(f);
            }
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST(DesktopAdvertising, ShowingTheLoadedAdShowsATipCardUntilPressed) {
    Overlays o;
    DesktopAdvertising ads(o);
    ads.show_interstitial(); // nothing loaded
    EXPECT_FALSE(o.showing());
    ads.start("unit");
    ads.load_interstitial();
    // Called for its polling, which is what lets the load finish; the frames it returns are not
    // needed.
    notices(ads, DesktopAdvertising::kLoadFrames);
    ads.show_interstitial();
    ASSERT_TRUE(o.showing());
    EXPECT_EQ(o.screen().kind, Overlays::Kind::ad);
    ASSERT_EQ(o.screen().lines.size(), 1u);
    EXPECT_EQ(o.screen().lines[0].rfind("Tip:", 0), 0u);
    EXPECT_FALSE(ads.loaded()); // shown once; the next needs a new load
    // A press at once is taken but does not close it: it may have been meant for the game.
    EXPECT_TRUE(o.press());
    EXPECT_TRUE(o.showing());
    for (int i = 0; i < Overlays::kGuardFrames; ++i) o.tick();
    EXPECT_TRUE(o.press());
    EXPECT_FALSE(o.showing());
    EXPECT_FALSE(o.press()); // no card: the game gets presses again
    // The next ad shows another tip, and the back key closes it too.
    ads.load_interstitial();
    notices(ads, DesktopAdvertising::kLoadFrames);
    const std::string first_tip = game_tips()[0];
    ads.show_interstitial();
    EXPECT_NE(o.screen().lines[0], first_tip);
    // No tick has passed since the card opened, so the guard that holds back presses does not hold
    // back the back key.
    EXPECT_TRUE(o.back());
    EXPECT_FALSE(o.showing());
}

class DesktopGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files. Whatever an earlier process with the same id left behind is cleared
        // before the directory is made.
        dir = std::filesystem::temp_directory_path() / ("kivaro-services-" + std::to_string(getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "kivaro-services.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Called twice on the same path, it gives a second service that knows just what the first one
    // wrote to the file.
    DesktopGameServices make(Overlays& o) { return DesktopGameServices(path, ids, o); }

    std::filesystem::path dir;
    std::string path;
    // The position in this list is the level number shown to the player, so "ach-002" is announced
    // as "Level 2", and it is also the place in the achievements grid.
    std::vector<std::string> ids = {"ach-001", "ach-002", "ach-003"};
};

TEST_F(DesktopGameServicesTest, AchievementsAndBestScoreSurviveARestart) {
    {
        // The first service is destroyed at the end of this block, so what the second one reports
        // must have come from the file.
        Overlays o;
        auto gs = make(o);
        EXPECT_FALSE(gs.available());
        gs.sign_in();
        ASSERT_TRUE(gs.available());
        gs.post_achievement("ach-002", 100);
        // Progress short of 100 is kept but announces nothing: the notice is still the one for
        // Level 2, and unlocked() counts 1 after the restart.
        gs.post_achievement("ach-003", 40);
        gs.post_score("board-a", 12000);
        gs.post_score("board-a", 9000); // lower: the best stays
        gs.post_score("board-b", 5);
        EXPECT_EQ(o.notice(), "Achievement unlocked: Level 2");
    }
    Overlays o;
    auto gs = make(o);
    EXPECT_EQ(gs.achievement("ach-002"), 0) << "read at sign-in, not before";
    gs.sign_in();
    EXPECT_EQ(gs.achievement("ach-001"), 0);
    EXPECT_EQ(gs.achievement("ach-002"), 100);
    EXPECT_EQ(gs.achievement("ach-003"), 40);
    EXPECT_EQ(gs.best("board-a"), 12000);
    EXPECT_EQ(gs.best("board-b"), 5);
    EXPECT_EQ(gs.unlocked(), 1);
}

TEST_F(DesktopGameServicesTest, ProgressNeverGoesDownAndNothingIsKeptBeforeSignIn) {
    Overlays o;
    auto gs = make(o);
    gs.post_achievement("ach-001", 100); // not signed in: dropped
    gs.post_score("board", 50);
    EXPECT_FALSE(std::filesystem::exists(path));
    gs.sign_in();
    gs.post_achievement("ach-001", 60);
    gs.post_achievement("ach-001", 30);
    // 60 was raised from 0, 30 was below it and ignored, and 250 is cut to 100. The score posted
    // before sign-in is gone for good, so its board reads 0.
    gs.post_achievement("ach-001", 250); // clamped
    EXPECT_EQ(gs.achievement("ach-001"), 100);
    EXPECT_EQ(gs.best("board"), 0);
}

TEST_F(DesktopGameServicesTest, DamagedFileIsReadAsFarAsItGoes) {
    {
        std::ofstream f(path);
        // A line without an equals sign is passed over and a value that is not a number reads as
        // 0. The section after the damage is still read, which gives b its 77.
        f << "[achievements]\nach-001=100\nthis line is not ini\nach-002=oops\n[leaderboards]\nids=b\nb=77\n";
    }
    Overlays o;
    auto gs = make(o);
    gs.sign_in();
    EXPECT_EQ(gs.achievement("ach-001"), 100);
    EXPECT_EQ(gs.achievement("ach-002"), 0);
    EXPECT_EQ(gs.best("b"), 77);
}

TEST_F(DesktopGameServicesTest, ScreensListEveryAchievementAndTheBestScore) {
    Overlays o;
    auto gs = make(o);
    gs.show_achievements(); // not signed in
    o.tick();
    EXPECT_FALSE(o.showing());
    gs.sign_in();
    gs.post_achievement("ach-003", 100);
    gs.show_achievements();
    EXPECT_FALSE(o.showing()) << "the frame of the press draws the button pressed, the card comes next";
    o.tick();
    ASSERT_EQ(o.screen().kind, Overlays::Kind::achievements);
    // One entry for each id in list order, with the third one unlocked.
    EXPECT_EQ(o.screen().grid, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(o.screen().lines[0], "1 of 3 unlocked");
    o.close();
    gs.post_score("kivaro-total-points", 1234567);
    gs.show_leaderboards();
    o.tick();
    ASSERT_EQ(o.screen().kind, Overlays::Kind::leaderboard);
    const auto& l = o.screen().lines;
    EXPECT_NE(std::find(l.begin(), l.end(), "Your best: 1,234,567"), l.end());
}

TEST_F(DesktopGameServicesTest, TheLeaderboardListsThePostedTotalsBestFirstAndKeepsThem) {
    {
        Overlays o;
        auto gs = make(o);
        gs.sign_in();
        // The objectives post the total each time they open, changed or not.
        for (double total : {300.0, 12000.0, 300.0, 9000.0, 9000.0}) gs.post_score("board", total);
        // Posts 100 to 119, more than the list has room for, so the lowest have to drop out.
        for (int i = 0; i < 20; ++i) gs.post_score("board", 100 + i);
    }
    Overlays o;
    auto gs = make(o);
    gs.sign_in();
    const auto totals = gs.totals("board");
    ASSERT_EQ(totals.size(), DesktopGameServices::kTotalsKept);
    EXPECT_EQ(totals[0], 12000);
    EXPECT_EQ(totals[1], 9000);
    EXPECT_EQ(totals[2], 300);
    // Equal totals count once, leaving 12000, 9000 and 300 ahead of 119, 118, 117, 116 and 115.
    // That fills the eight places, and 115 is the last to fit.
    EXPECT_EQ(totals.back(), 115);
    // Already in the list, so it adds no row; it moves the mark of the latest total to the second
    // place.
    gs.post_score("board", 9000);
    gs.show_leaderboards();
    o.tick();
    const auto& t = o.screen().table;
    ASSERT_EQ(t.size(), DesktopGameServices::kTotalsKept);
    EXPECT_EQ(t[0].rank, "1");
    EXPECT_EQ(t[0].value, "12,000");
    EXPECT_FALSE(t[0].latest);
    EXPECT_TRUE(t[1].latest) << "the total posted last is marked";
}

TEST_F(DesktopGameServicesTest, WithAScoreServerTheLeaderboardIsItsVerifiedRanking) {
    Overlays o;
    auto gs = make(o);
    gs.sign_in();
    // Gives the service a local total, so the empty table below shows that it was held back and
    // not merely absent.
    gs.post_score("kivaro-total-points", 500);
    RemoteBoard board;
    int asked = 0;
    gs.set_remote_board([&](bool fetch) {
        // Adds 1 for a call that asks for a fetch and 0 for one that just reads the board, so
        // ticks of an open screen leave the count alone. The board is returned as it stands at
        // that moment, which lets the test change the answer between ticks.
        asked += fetch;
        return board;
    });
    gs.show_leaderboards();
    o.tick();
    EXPECT_EQ(asked, 1) << "opening the screen asks for a fresh ranking";
    EXPECT_EQ(o.screen().lines.at(1), "Asking the score server...");
    EXPECT_TRUE(o.screen().table.empty()) << "never the local totals in place of the server's";

    board.status = "Cannot reach the score server";
    o.tick();
    EXPECT_EQ(o.screen().lines.at(1), "Cannot reach the score server") << "an open screen follows the board";
    EXPECT_EQ(asked, 1) << "and only opening it fetches";

    board = RemoteBoard{};
    board.fetched = true;
    board.waiting = 2;
    // Ranks 1 to 10 with falling totals: rank 1 has 100000 - 1000 = 99,000.
    for (int i = 1; i <= 10; ++i) board.top.push_back({i, "P" + std::to_string(i), 100000 - i * 1000, false});
    board.has_you = true;
    // Rank 12 lies outside the ten rows, so the player's own entry is added as an eleventh and
    // marked.
    board.you = {12, "Ana", 1234, true};
    gs.show_leaderboards();
    o.tick();
    const Overlays::Screen& s = o.screen();
    EXPECT_EQ(s.lines.at(1), "Your rank: 12, verified");
    ASSERT_EQ(s.table.size(), 11u) << "the top 10, then the player's own row";
    EXPECT_EQ(s.table[0].rank, "1");
    EXPECT_EQ(s.table[0].value, "P1  99,000");
    EXPECT_EQ(s.table[10].rank, "12");
    EXPECT_EQ(s.table[10].value, "Ana  1,234");
    EXPECT_TRUE(s.table[10].latest);
    EXPECT_NE(s.note.find("verified"), std::string::npos);
    EXPECT_NE(s.note.find("2 runs to send"), std::string::npos);

    // Now the player is one of the ten, so the row in the table takes the mark and no extra row is
    // added.
    board.you.rank = 3;
    board.top[2].you = true;
    gs.show_leaderboards();
    o.tick();
    EXPECT_EQ(o.screen().table.size(), 10u) << "a player in the top 10 is marked there";
    EXPECT_TRUE(o.screen().table[2].latest);
}

TEST(DesktopShare, PutsTheTextOnTheClipboardAndSaysSo) {
    Overlays o;
    std::string clipboard;
    // The comma stores the text first and then returns true, which tells the service that the copy
    // worked.
    DesktopShare ok(o, [&](const std::string& t) { return clipboard = t, true; });
    ok.share("Play this game at https://x");
    EXPECT_EQ(clipboard, "Play this game at https://x");
    EXPECT_EQ(o.notice(), "Copied to the clipboard: Play this game at https://x");
    EXPECT_FALSE(o.showing()) << "a notice takes no presses";
    DesktopShare broken(o, [](const std::string&) { return false; });
    broken.share("x");
    EXPECT_EQ(o.notice(), "Could not reach the clipboard");
}

TEST(Overlays, NoticeFadesAndGoes) {
    Overlays o;
    o.notify("hello", 40);
    EXPECT_EQ(o.notice_alpha(), 1);
    for (int i = 0; i < 25; ++i) o.tick();
    // 15 of the 40 frames are left and the notice is half faded, so a linear fade takes up the
    // last 30 frames: 15 / 30 = 0.5.
    EXPECT_NEAR(o.notice_alpha(), 0.5, 1e-9);
    for (int i = 0; i < 15; ++i) o.tick();
    EXPECT_EQ(o.notice(), "");
    EXPECT_EQ(o.notice_alpha(), 0);
}

TEST_F(DesktopGameServicesTest, TheLeaderboardsNameButtonTakesANameToTheServer) {
    Overlays o;
    auto gs = make(o);
    gs.sign_in();
    RemoteBoard board;
    board.fetched = true;
    board.name = "Player 0a1b2c";
    std::vector<std::string> asked;
    gs.set_remote_board([&](bool) { return board; });
    // Plays the server's side of a rename: name_asked stays filled while the answer is pending.
    // The test answers later by clearing it and setting either name_refused or the new name.
    gs.set_rename([&](const std::string& name) {
        asked.push_back(name);
        board.name_asked = name;
    });
    gs.show_leaderboards();
    // The first tick opens the card and the other kGuardFrames let its guard run out; with one
    // tick fewer the press on the button below could still be held back.
    for (int i = 0; i <= Overlays::kGuardFrames; ++i) o.tick();
    ASSERT_EQ(o.screen().action, "NAME");
    EXPECT_NE(o.screen().note.find("You play as Player 0a1b2c"), std::string::npos);
    const Overlays::Box name_button{100, 700, 200, 750}, ok_button{300, 700, 400, 750};
    // A press is matched against these boxes, so they must be set before the first press at a
    // position. The name entry card has no NAME button, hence the empty first box when they are
    // set again.
    o.place_buttons(name_button, ok_button); // as the view drew them
    ASSERT_TRUE(o.press(150, 720));
    ASSERT_EQ(o.screen().kind, Overlays::Kind::name_entry);
    EXPECT_EQ(o.screen().text, "Player 0a1b2c") << "the field starts with the name as it is";
    for (int i = 0; i <= Overlays::kGuardFrames; ++i) o.tick();
    o.place_buttons({}, ok_button);

    // Typing: control characters never enter, at most 16 characters (not bytes), Backspace
    // takes a whole character.
    const std::string e_acute = "\xc3\xa9";
    // Each of these characters takes two bytes, so the string is 32 bytes long and still within
    // the 16 characters allowed. A limit counted in bytes would cut it at eight.
    std::string sixteen, seventeen;
    for (int i = 0; i < 16; ++i) sixteen += e_acute;
    seventeen = sixteen + "!";
    const struct {
        std::string typed;
        int erased;
        std::string field;
    } edits[] = {
        {"Ana", 0, "Ana"},
        {"Ana\x01\n\x7f", 0, "Ana"},
        {"Ma" + e_acute, 1, "Ma"},
        {e_acute + e_acute, 1, e_acute},
        {"0123456789abcdefXYZ", 0, "0123456789abcdef"},
        {seventeen, 0, sixteen},
    };
    // The field is emptied by erasing before each row, since it keeps its text between them and
    // typing adds at the end.
    for (const auto& e : edits) {
        while (!o.screen().text.empty()) o.erase();
        o.type(e.typed);
        for (int i = 0; i < e.erased; ++i) o.erase();
        EXPECT_EQ(o.screen().text, e.field) << e.typed;
    }

    // Spaces alone are no name: said on the card, nothing asked.
    while (!o.screen().text.empty()) o.erase();
    o.type("   ");
    o.enter();
    o.tick();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(o.screen().lines.at(1), "Type a name of 1 to 16 characters");
    EXPECT_TRUE(o.press(10, 10)) << "a press beside the buttons";
    EXPECT_EQ(o.screen().kind, Overlays::Kind::name_entry) << "leaves the field open";

    // A name taken: the server's own words on the card, to type another.
    while (!o.screen().text.empty()) o.erase();
    o.type("  Ana ");
    // The typed text is trimmed for the request alone. The field keeps "  Ana " as typed, and the
    // card stays open while the server is asked.
    ASSERT_TRUE(o.press(350, 720)); // OK
    ASSERT_EQ(asked, std::vector<std::string>{"Ana"}) << "trimmed";
    o.tick();
    EXPECT_EQ(o.screen().lines.at(1), "Asking the score server...");
    board.name_asked.clear();
    board.name_refused = "The name 'Ana' is taken";
    o.tick();
    EXPECT_EQ(o.screen().kind, Overlays::Kind::name_entry);
    EXPECT_EQ(o.screen().lines.at(1), "The name 'Ana' is taken");
    EXPECT_EQ(o.notice(), "The name 'Ana' is taken");

    // Taken on: back to the leaderboard, which says it.
    o.type("2");
    o.enter();
    // Typing went on after the trailing blank still in the field, making "  Ana 2", which is
    // trimmed to "Ana 2".
    ASSERT_EQ(asked.back(), "Ana 2");
    // The answer is a yes when nothing is pending, nothing was refused and the board carries the
    // name asked for. The next tick then leaves the name card for the leaderboard.
    board.name_asked.clear();
    board.name_refused.clear();
    board.name = "Ana 2";
    o.tick();
    EXPECT_EQ(o.screen().kind, Overlays::Kind::leaderboard);
    EXPECT_NE(o.screen().note.find("You play as Ana 2"), std::string::npos);
    EXPECT_EQ(o.notice(), "Your name on the leaderboard: Ana 2");

    // Escape leaves the name as it was.
    for (int i = 0; i <= Overlays::kGuardFrames; ++i) o.tick();
    o.place_buttons(name_button, ok_button);
    ASSERT_TRUE(o.press(150, 720));
    o.type("Bea");
    // Closes the card altogether instead of going back to the leaderboard. "Bea" is dropped, so
    // the requests remain the two for "Ana" and "Ana 2".
    EXPECT_TRUE(o.back());
    EXPECT_FALSE(o.showing());
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
} // namespace kv::sdl
