#include "support/game_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {
const DrawCmd* text_at(const Runtime& rt, double x, double y) {
    for (const DrawCmd& c : const_cast<Runtime&>(rt).draw().commands())
        if (c.type == DrawCmd::Type::text && c.x == x && c.y == y) return &c;
    return nullptr;
}
// Every drawing of `image` in the last frame.
std::vector<DrawCmd> drawn(Runtime& rt, const std::string& image) {
    std::vector<DrawCmd> out;
    const int id = rt.images().id(image);
    for (const DrawCmd& c : rt.draw().commands())
        if (c.type == DrawCmd::Type::image && c.image == id) out.push_back(c);
    return out;
}
// The number written in the small digits of the last frame, left to right.
std::string small_digits(Runtime& rt) {
    std::vector<DrawCmd> d = drawn(rt, "cifras");
    std::sort(d.begin(), d.end(), [](const DrawCmd& a, const DrawCmd& b) { return a.x < b.x; });
    std::string out;
    for (const DrawCmd& c : d) out += static_cast<char>('0' + c.frame);
    return out;
}
} // namespace

TEST_F(GameFixture, TheScorePanelShowsWhatIsLeftOfTheGoals) {
    // A level of points only, one with jelly and one with jelly and gold: the goal written
    // until it is met, then ticked; the track filled as far as the score has come; the jelly
    // left counted down to its tick; the gold counter ticked once its gold is in.
    struct Case {
        int level;
        double goal;
        bool jelly;
    };
    for (const Case c : {Case{1, 10000, false}, Case{30, 10000, true}, Case{90, 15000, true}}) {
        SCOPED_TRACE(c.level);
        boot();
        g->nivel = c.level;
        rt.score = 0;
        Entity& score = rt.create("score", 134, 0);
        for (int i = 0; i < 12; ++i) rt.create("gelatina", 64.0 * (i % 8), 64.0 * (1 + i / 8));
        step();
        EXPECT_EQ(small_digits(rt), std::to_string(static_cast<int>(c.goal)) + (c.jelly ? "12" : ""));
        EXPECT_TRUE(drawn(rt, "progreso_puntos").empty()) << "no score, nothing filled";
        EXPECT_EQ(drawn(rt, "gelatina_hud").size(), c.jelly ? 1u : 0u);

        rt.score = c.goal / 4;
        step();
        ASSERT_EQ(drawn(rt, "progreso_puntos").size(), 1u);
        EXPECT_DOUBLE_EQ(drawn(rt, "progreso_puntos")[0].xscale, 0.25);
        EXPECT_EQ(drawn(rt, "progreso_puntos")[0].frame, 0);
        EXPECT_TRUE(drawn(rt, "tic_objetivo").empty());

        rt.score = c.goal * 3; // past the goal: full, green, ticked
        int left = 12;
        rt.each("gelatina", [&](Entity& j) {
            if (--left < 2) return;
            rt.remove(j);
        });
        step();
        EXPECT_DOUBLE_EQ(drawn(rt, "progreso_puntos")[0].xscale, 1);
        EXPECT_EQ(drawn(rt, "progreso_puntos")[0].frame, 1);
        EXPECT_EQ(drawn(rt, "tic_objetivo").size(), 1u);
        EXPECT_EQ(small_digits(rt), c.jelly ? "2" : "");

        rt.each("gelatina", [&](Entity& j) { rt.remove(j); });
        step();
        EXPECT_EQ(drawn(rt, "tic_objetivo").size(), c.jelly ? 2u : 1u);
        EXPECT_EQ(small_digits(rt), "");
        rt.remove(score);
    }

    boot();
    g->nivel = 65; // five pieces of gold
    Entity& gold = rt.create("objetivo_oro", 5, 13);
    for (int caught : {0, 4, 5}) {
        g->oro_cogido = caught;
        step();
        EXPECT_EQ(drawn(rt, "tic_objetivo").size(), caught >= 5 ? 1u : 0u) << caught;
    }
    (void)gold;
}

TEST_F(GameFixture, TheTimeBarMarksWhereItsEndStandsAtEachStarTime) {
    boot();
    Entity& bar = rt.create("barra", 254, 852);
    // The bar loses 0.5 % of its 240 px every 2 seconds: at 132 s its end stands 160.8 px in,
    // at 322 s 46.8 px in. A mark turns grey once its time has passed.
    struct When {
        double seconds;
        int three_frame, two_frame;
    };
    for (const When w : {When{0, 0, 1}, When{132, 0, 1}, When{134, 2, 1}, When{322, 2, 1}, When{324, 2, 3}}) {
        g->segundos_barra = w.seconds;
        step();
        std::vector<DrawCmd> marks = drawn(rt, "marca_estrellas");
        ASSERT_EQ(marks.size(), 2u);
        std::sort(marks.begin(), marks.end(), [](const DrawCmd& a, const DrawCmd& b) { return a.x > b.x; });
        EXPECT_NEAR(marks[0].x, 254 + 160.8, 1e-9);
        EXPECT_NEAR(marks[1].x, 254 + 46.8, 1e-9);
        EXPECT_EQ(marks[0].y, bar.y);
        EXPECT_EQ(marks[0].frame, w.three_frame) << w.seconds;
        EXPECT_EQ(marks[1].frame, w.two_frame) << w.seconds;
    }
    // The clock run for real to 132 seconds: the bar's end stands on the three-star mark.
    rt.remove(bar);
    Entity& running = rt.create("barra", 254, 852);
    step(66 * 120 + 1);
    EXPECT_EQ(g->segundos_barra, 132);
    EXPECT_NEAR(running.x + 240 * running.xscale, 254 + 160.8, 1e-6);
}

TEST_F(GameFixture, TheDisplayWritesScoreLevelAndGoldOverItsPanels) {
    boot();
    g->nivel = 65; // a gold level: five pieces
    g->oro_cogido = 2;
    rt.score = 1200;
    Entity& score = rt.create("score", 134, 0);
    Entity& level = rt.create("level", 265, 600);
    Entity& gold = rt.create("objetivo_oro", 5, 13);
    step();
    const DrawCmd* s = text_at(rt, score.x + 78, score.y + 34);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text, "1200");
    EXPECT_EQ(s->font, g->font_peq);
    const DrawCmd* l = text_at(rt, level.x + 130, level.y + 29);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, "65");
    EXPECT_EQ(l->font, g->font);
    EXPECT_EQ(l->colour, kWhite);
    // The gold count stands in its panel, in view.
    const DrawCmd* o = text_at(rt, gold.x + 52, gold.y + 25);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, "2,5"); // gathered, a comma, wanted
    EXPECT_EQ(o->colour, kWhite);
    EXPECT_GT(o->y, 13);
    EXPECT_LT(o->x, 512);
    // The numbers come after every image of the frame.
    const auto& cmds = rt.draw().commands();
    std::size_t last_image = 0, first_text = cmds.size();
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].type == DrawCmd::Type::image) last_image = i;
        if (cmds[i].type == DrawCmd::Type::text) first_text = std::min(first_text, i);
    }
    EXPECT_LT(last_image, first_text);

    // It counts up from 0,5 to 5,5 as the gold reaches the baskets.
    for (int caught = 0; caught <= 5; ++caught) {
        g->oro_cogido = caught;
        step();
        const DrawCmd* c = text_at(rt, gold.x + 52, gold.y + 25);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text, std::to_string(caught) + ",5");
    }
}

TEST_F(GameFixture, TheEyesBlinkOnTheirOwnSequencesOverAndOver) {
    boot();
    Entity& baya = rt.create("ojos_baya", 226, 752);
    Entity& zanahoria = rt.create("ojos_zanahoria", 112, 761);
    std::vector<int> baya_frames, zanahoria_frames;
    int last_baya = 0, last_zanahoria = 0, blinks_together = 0;
    for (int n = 0; n < 2 * 340; ++n) {
        step();
        if (baya.display_frame() != last_baya) baya_frames.push_back(last_baya = baya.display_frame());
        if (zanahoria.display_frame() != last_zanahoria) zanahoria_frames.push_back(last_zanahoria = zanahoria.display_frame());
        blinks_together += baya.display_frame() == 1 && zanahoria.display_frame() == 1;
    }
    EXPECT_EQ(baya.anim_speed, 0);
    // Three blinks a round, and the round starts over.
    EXPECT_EQ(baya_frames, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_GE(zanahoria_frames.size(), 8u);
    EXPECT_LT(blinks_together, 10);
}

TEST_F(GameFixture, ThePanelsKeepShowingTheLevelPlayedAfterItsResultIsSaved) {
    // The result of a won level is saved as its sign arrives, which moves `nivel` on while the
    // panels are still in sight: they go on showing the level that was played.
    boot();
    g->nivel = 49; // the last level of 10000 points; 50 asks 15000 and gold
    rt.score = 3000;
    Entity& level = rt.create("level", 265, 860);
    rt.create("score", 134, 0);
    g->nivel = 50;
    step();
    const DrawCmd* l = text_at(rt, level.x + 130, level.y + 29);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, "49");
    EXPECT_EQ(small_digits(rt), "10000"); // its points goal, not level 50's 15000
}
