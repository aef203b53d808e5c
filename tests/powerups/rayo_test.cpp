/*
 * Checks the lightning power-up and the function that draws its bolts. After 120 frames it puts a
 * strike on the tiles of the kind in ficha_del_rayo, the strikes last 90 frames under a looping
 * sound, and at their end the tiles go and score. The fixture tests follow that timing from a
 * fixed layout, changing the board during the strike to see what is decided at the start and what
 * at the end. The last test calls draw_lightning() directly on a bare Runtime and measures the
 * commands it leaves.
 */
#include "powerups/powerup_board.h"
#include "powerups/powerups.h"

#include <cmath>
#include <set>
#include <utility>

using namespace kv;
using kv::testing::PowerupBoard;

namespace {

// A lightning power-up in column 2 of row 8 on a row of tiles, striking kind 3.
struct PowerupLightning : PowerupBoard {
    std::uint64_t rayo = 0;
    // The list fills row 9 from column 0 rightwards. Column 2 needs a tile, since the power-up
    // rests on it in row 8. The id is kept because the entity is gone once the strikes end.
    void set_up(std::initializer_list<int> row9) {
        walls();
        int c = 0;
        for (int k : row9) tile(k, c++, 9);
        g->ficha_del_rayo = 3;
        rayo = place("powerup_rayo", 2, 8).id;
    }
    // Points into the draw list itself, so it has to be fetched again after a step. Null when no
    // strip was drawn.
    const DrawCmd* last_strip() {
        const DrawCmd* s = nullptr;
        for (const DrawCmd& c : rt.draw().commands())
            if (c.type == DrawCmd::Type::strip) s = &c;
        return s;
    }
};

} // namespace

TEST_F(PowerupLightning, StrikesEveryUnselectedTileOfItsKindOnTheBoardForTwoHundredEach) {
    set_up({3, 1, 2, 1, 13, 3, 3, 2});
    place("jaula1", 6, 9);
    place("gelatina", 5, 9);
    // Stands in row 0 right under the tile placed above the board, which keeps that tile from
    // falling into play.
    place("muro", 7, 0);
    const std::uint64_t above = tile(3, 7, -1).id; // y 0: above the board
    const std::uint64_t selected = rt.at_point("moviles", 4 * kCell + 32, 10 * kCell + 32)->id;
    step(119);
    EXPECT_EQ(count("power_rayo"), 0);
    step();
    std::set<std::pair<double, double>> struck;
    // A set would hide two strikes on the same point; the count of three further down rules that
    // out.
    rt.each("power_rayo", [&](Entity& s) { struck.insert({s.x, s.y}); });
    EXPECT_EQ(struck, (std::set<std::pair<double, double>>{{0, 640}, {320, 640}, {384, 640}}));
    EXPECT_EQ(sound_events("snd_electricidad", "loop"), 1);
    step(89);
    EXPECT_EQ(count("power_rayo"), 3);
    EXPECT_TRUE(there(rayo));
    EXPECT_TRUE(rt.sound().is_playing("snd_electricidad"));
    EXPECT_EQ(rt.score, 0);
    step();
    EXPECT_EQ(count("power_rayo"), 0);
    EXPECT_FALSE(there(rayo));
    EXPECT_FALSE(rt.sound().is_playing("snd_electricidad"));
    EXPECT_EQ(sound_events("snd_explosion_bomba"), 1);
    // Three tiles at 200 each, in columns 0, 5 and 6. The 13 in column 4 and the tile above the
    // board are not struck.
    EXPECT_EQ(rt.score, 600);
    EXPECT_EQ(count("moviles"), 6); // 9 less the three struck
    EXPECT_TRUE(there(above));
    EXPECT_TRUE(there(selected));
    EXPECT_EQ(count("jaula1"), 1); // the caged tile went, the cage stays
    EXPECT_EQ(count("gelatina"), 0);
}

TEST_F(PowerupLightning, WithNoTileOfItsKindItStillCracklesNinetyFramesAndEnds) {
    set_up({1, 2, 4, 5, 6, 7, 1, 2});
    // The 90 frames run even without a strike to show, so sound, explosion and removal come at
    // frame 210 as usual.
    step(120);
    EXPECT_EQ(count("power_rayo"), 0);
    step(89);
    EXPECT_TRUE(there(rayo));
    EXPECT_TRUE(rt.sound().is_playing("snd_electricidad"));
    step();
    EXPECT_FALSE(there(rayo));
    EXPECT_FALSE(rt.sound().is_playing("snd_electricidad"));
    EXPECT_EQ(sound_events("snd_explosion_bomba"), 1);
    EXPECT_EQ(rt.score, 0);
}

// The target is chosen as a point when the strike starts, but what lies there is looked up when it
// ends. A tile swapped in meanwhile is destroyed and scores whatever its kind, and an emptied
// point scores nothing yet still loses its jelly.
TEST_F(PowerupLightning, AStrikeActsOnItsPointWhateverCoversItAtTheEnd) {
    struct Case {
        const char* name;
        int replacement; // kind of a tile put on the point during the strike; 0: none; -1: keep the tile
        double score;
    } cases[] = {
        {"the struck tile still there", -1, 200},
        {"a tile of another kind took its place", 5, 200},
        {"nothing there any more", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        set_up({3, 1, 2, 1, 2, 1, 2, 1});
        place("gelatina", 0, 9);
        step(120);
        ASSERT_EQ(count("power_rayo"), 1);
        if (c.replacement >= 0) {
            rt.remove(*rt.at_point("moviles", 32, 10 * kCell + 32));
            if (c.replacement > 0) tile(c.replacement, 0, 9);
        }
        step(90);
        EXPECT_EQ(rt.score, c.score);
        EXPECT_EQ(rt.at_point("moviles", 32, 10 * kCell + 32), nullptr);
        EXPECT_EQ(count("gelatina"), 0); // also when no tile is left there
        // Seven in all three cases: 8 - 1 when the tile is kept, 8 - 1 + 1 - 1 when it is
        // replaced, and 8 - 1 when it was taken away beforehand.
        EXPECT_EQ(count("moviles"), 7);
    }
}

TEST_F(PowerupLightning, BoltsRunFromTheStruckPointToThePowerUpAndFollowItsFall) {
    set_up({3, 1, 1, 2, 1, 2, 1, 2});
    step(120);
    const DrawCmd* s = last_strip();
    ASSERT_NE(s, nullptr);
    // (32, 672) is the centre of column 0 in row 9, where the only tile of kind 3 lies. The other
    // end is the centre of the power-up's cell.
    EXPECT_EQ(s->vertices.front().x, 32);
    EXPECT_EQ(s->vertices.front().y, 672);
    EXPECT_EQ(s->vertices.back().x, 2 * kCell + 32);
    EXPECT_EQ(s->vertices.back().y, 9 * kCell + 32);
    // Knock out the tile under the power-up: it falls onto the board's floor.
    rt.remove(*rt.at_point("moviles", 2 * kCell + 32, 10 * kCell + 32));
    // Five frames catch the power-up in mid-fall and twenty more see it landed, all within the 90
    // frames of the strike, so a bolt is still being drawn.
    step(5);
    EXPECT_EQ(last_strip()->vertices.back().y, g->y_powerup_rayo + 32);
    EXPECT_GT(g->y_powerup_rayo, 9 * kCell);
    step(20);
    EXPECT_EQ(g->y_powerup_rayo, 10 * kCell);
    EXPECT_EQ(last_strip()->vertices.back().x, 2 * kCell + 32);
    EXPECT_EQ(last_strip()->vertices.back().y, 10 * kCell + 32);
}

TEST(PowerupDrawLightning, PointsEveryStepNearTheLineOverGlowDiscsAndBlendingLeftNormal) {
    Runtime rt;
    // A fixed seed makes the random offsets and colours the same on every run.
    rt.random().fix_seed(7);
    // a and b differ by 0x80 in all three channels, so one shared fraction has to shift red, green
    // and blue by the same amount.
    const Colour a = Colour::hex(0x204060), b = Colour::hex(0xA0C0E0), glow = Colour::hex(0xFF0000);
    struct Case {
        double sx, sy, ex, ey;
        // Points come every 15 pixels strictly before the end. Length 100 gives 15 to 90, so 6;
        // length 30 gives just 1, as the second would fall on the end itself; length 31 gives 2.
        int inner; // vertices between the two ends
    } cases[] = {
        {0, 0, 100, 0, 6}, {50, 200, 50, 20, 11}, {10, 10, -50, 90, 6}, // length 100
        {0, 0, 30, 0, 1},  {0, 0, 31, 0, 2},      {5, 5, 5, 20, 0},     // length 15: ends only
        {0, 0, 6, 8, 0},   {40, 40, 40, 40, 0},
    };
    int left = 0, right = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy << " -> " << c.ex << "," << c.ey);
        rt.draw().clear_commands();
        // Starting from additive makes the check for normal blending afterwards mean something.
        rt.draw().set_blend(Blend::additive);
        draw_lightning(rt, c.sx, c.sy, c.ex, c.ey, a, b, glow, 15, 15);
        EXPECT_EQ(rt.draw().blend(), Blend::normal);
        const auto& cmds = rt.draw().commands();
        ASSERT_EQ(cmds.size(), static_cast<std::size_t>(c.inner + 1));
        const DrawCmd& strip = cmds.back(); // the discs come first: they lie under the strip
        ASSERT_EQ(strip.type, DrawCmd::Type::strip);
        EXPECT_EQ(strip.blend, Blend::normal);
        ASSERT_EQ(strip.vertices.size(), static_cast<std::size_t>(c.inner + 2));
        EXPECT_EQ(strip.vertices.front().x, c.sx);
        EXPECT_EQ(strip.vertices.front().y, c.sy);
        EXPECT_EQ(strip.vertices.back().x, c.ex);
        EXPECT_EQ(strip.vertices.back().y, c.ey);
        // Zero for the case whose ends coincide. That case has no inner vertices, so the divisions
        // by len below are not reached.
        const double len = std::hypot(c.ex - c.sx, c.ey - c.sy);
        for (int i = 1; i <= c.inner; ++i) {
            const Vertex& v = strip.vertices[static_cast<std::size_t>(i)];
            const double ux = (c.ex - c.sx) / len, uy = (c.ey - c.sy) / len;
            // Splits the vertex's offset into a part along the line and a part at right angles to
            // it. On the line from (0, 0) to (100, 0) these are simply x and y, so the second
            // vertex must have x = 30 and y within 7.5 of zero.
            const double along = (v.x - c.sx) * ux + (v.y - c.sy) * uy;
            const double across = (v.x - c.sx) * -uy + (v.y - c.sy) * ux;
            EXPECT_NEAR(along, 15 * i, 1e-9);
            EXPECT_LT(std::abs(across), 7.5);
            (across < 0 ? left : right) += 1;
            // Disc i - 1 belongs to vertex i, because the starting point has no disc.
            const DrawCmd& disc = cmds[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(disc.type, DrawCmd::Type::disc);
            EXPECT_EQ(disc.blend, Blend::additive);
            EXPECT_DOUBLE_EQ(disc.x, v.x);
            EXPECT_DOUBLE_EQ(disc.y, v.y);
            EXPECT_EQ(disc.radius, 15);
            EXPECT_EQ(disc.colour, glow);
            EXPECT_EQ(disc.rim, kBlack);
        }
        for (const Vertex& v : strip.vertices) {
            // One random fraction for all three channels, from a toward b.
            const int f = v.colour.r - a.r;
            EXPECT_GE(f, 0);
            EXPECT_LE(f, 0x80);
            // One unit of slack allows for rounding each channel to a whole number.
            EXPECT_NEAR(v.colour.g - a.g, f, 1);
            EXPECT_NEAR(v.colour.b - a.b, f, 1);
            EXPECT_EQ(v.alpha, 1);
        }
    }
    // Summed over the 26 inner vertices of all cases, so offsets that went to one side alone would
    // fail.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}
