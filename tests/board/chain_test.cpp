// Building a chain: the press that starts it, the drag that extends it and steps back, the
// connector lines and their crackling stroke, and the cage that drops the chain.
#include "board/board.h"
#include "board/chain_level.h"
#include "frame/entity_vars.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::kLineKinds;

namespace {

// Adds a way to lay tiles from a picture and pointer gestures on cells. Each gesture sets the
// pointer and then runs one frame, since the chain answers in the step and not in the call.
struct ChainBoard : kv::testing::ChainLevel {
    // Tiles from a picture of the lowest rows of the board, the last string being row 9: a
    // digit is a tile of that kind, '.' an empty cell (only above a column's tiles). Every
    // column stands on a wall just below the board, so nothing falls.
    void lay(const std::vector<std::string>& rows) {
        walls_under();
        // A picture of two rows starts at row 8, so the last string lands on row 9 whatever the
        // number of strings.
        const int top = kRows - static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t c = 0; c < rows[i].size(); ++c)
                if (rows[i][c] >= '1' && rows[i][c] <= '7')
                    tile(rows[i][c] - '0', static_cast<int>(c), top + static_cast<int>(i));
    }

    static double centre_x(int c) { return c * kCell + 32; }
    // The board begins one cell below the top of the screen: row 8 has its centre at y = 9 * 64 +
    // 32 = 608.
    static double centre_y(int r) { return (r + 1) * kCell + 32; }
    Entity* at(int c, int r) { return rt.at_point("moviles", centre_x(c), centre_y(r)); }
    // A tile shows its kind, and its kind plus 10 while selected: 4 at rest, 14 in a chain. An
    // empty cell gives -1, so a comparison fails instead of reading through null.
    int frame_at(int c, int r) {
        Entity* t = at(c, r);
        return t ? t->display_frame() : -1;
    }

    void press_on(int c, int r) {
        rt.press(centre_x(c), centre_y(r));
        step();
    }
    void drag_to(int c, int r) {
        rt.move(centre_x(c), centre_y(r));
        step();
    }
    // Lets go where the pointer already is, so the release does not drag onto another tile.
    void release() {
        rt.release(rt.pointer().x, rt.pointer().y);
        step();
    }

    std::vector<std::string> combos() {
        std::vector<std::string> out;
        for (const std::string& s : played())
            if (s.rfind("snd_combo", 0) == 0) out.push_back(s);
        return out;
    }
    // The lines come grouped by kind, not in the order they joined, so the tests look at ls[0]
    // only when there is just one.
    std::vector<Entity*> lines() {
        std::vector<Entity*> out;
        for (const char* k : kLineKinds) rt.each(k, [&](Entity& e) { out.push_back(&e); });
        return out;
    }
    std::string kind_of(const Entity& e) const { return rt.kind_name(e.kind); }
    void expect_control_point(double x, double y) {
        EXPECT_EQ(g->punto_control_x, x);
        EXPECT_EQ(g->punto_control_y, y);
    }
    // Nothing on the board is selected.
    bool nothing_selected() {
        bool any = false;
        rt.each("moviles", [&](Entity& t) { any |= tile_selected(t); });
        return !any;
    }
};

} // namespace

// ---- The press ------------------------------------------------------------------------

TEST_F(ChainBoard, PressOnATileStartsAChainOfOne) {
    lay({"1441", "2442"});
    press_on(1, 8);
    Entity* t = at(1, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->display_frame(), 14);
    EXPECT_EQ(t->v.get(var::numero_tocada), 1);
    EXPECT_EQ(g->contadas, 1);
    EXPECT_EQ(g->ficha_inicial, 4);
    expect_control_point(t->x, t->y);
    EXPECT_EQ(played(), std::vector<std::string>{"snd_combo1"});
    EXPECT_EQ(g->sonidoficha, 2);
    EXPECT_EQ(frame_at(2, 8), 4); // its neighbours are untouched
    EXPECT_TRUE(lines().empty());
}

TEST_F(ChainBoard, APressWhileAPowerUpWaitsIsRefusedWithATickAndANudge) {
    lay({"1441", "2442"});
    Entity& waiting = rt.create("powerup_horizontal", -1000, -1000); // about to go off
    press_on(1, 8);
    Entity* t = at(1, 8);
    ASSERT_NE(t, nullptr);
    // The rule holds: no chain starts.
    EXPECT_EQ(t->display_frame(), 4);
    EXPECT_EQ(g->contadas, 0);
    EXPECT_EQ(played(), std::vector<std::string>{"snd_ocupado"});
    // The tile shakes for a fifth of a second and comes to rest as it was, where it was.
    const double x = t->x, y = t->y;
    double widest = 0;
    for (int i = 0; i < 14; ++i) {
        widest = std::max(widest, std::abs(t->angle));
        step();
    }
    EXPECT_GT(widest, 3);
    EXPECT_EQ(t->angle, 0);
    EXPECT_EQ(t->x, x);
    EXPECT_EQ(t->y, y);
    // A press on a gap ticks too; once the power-up is gone, a press starts a chain again.
    rt.release(0, 0);
    step();
    rt.press(centre_x(5), centre_y(8));
    step();
    rt.release(0, 0);
    step();
    EXPECT_EQ(played(), (std::vector<std::string>{"snd_ocupado", "snd_ocupado"}));
    rt.remove(waiting);
    press_on(1, 8);
    EXPECT_EQ(t->display_frame(), 14);
}

TEST_F(ChainBoard, APressOrADragAnywhereOverATilesCellFindsThatTile) {
    lay({"1441", "2442"});
    // The cell's edges: its box for collisions is only x 16 to 47 of it.
    for (double dx : {0.0, 15.0, 48.0, 63.9}) {
        rt.press(kCell + dx, centre_y(8));
        step();
        EXPECT_EQ(frame_at(1, 8), 14) << dx;
        // With dx 0 the drag goes to x = 191.9, with 63.9 to x = 128, both still in column 2. The
        // y of 577 is one pixel into row 8.
        rt.move(2 * kCell + (63.9 - dx), 9 * kCell + 1); // the far edge of the next tile down the chain
        step();
        EXPECT_EQ(frame_at(2, 8), 14) << dx;
        EXPECT_EQ(g->contadas, 2) << dx;
        rt.release(rt.pointer().x, rt.pointer().y); // a chain of two clears nothing
        step();
        // An assertion, because the next pass needs both tiles unselected to begin with.
        ASSERT_EQ(frame_at(1, 8), 4) << dx;
    }
}

namespace {

// One reason to refuse a press: setup puts it on a board that would otherwise take the press at x,
// y.
struct GuardCase {
    std::string name;
    std::function<void(ChainBoard&)> setup;
    double x, y; // where the press lands
};

// Lets GoogleTest print a failing case by its name rather than as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

struct PressGuard : ChainBoard, ::testing::WithParamInterface<GuardCase> {};

// Every kind that makes a power-up at work.
constexpr const char* kPowerKinds[] = {"powerup_horizontal", "powerup_vertical", "power_derecha", "power_izquierda",
                                       "power_arriba",       "power_abajo",      "powerup_bomba", "power_bomba",
                                       "powerup_rayo",       "power_rayo"};

std::vector<GuardCase> guard_cases() {
    const double x = ChainBoard::centre_x(1), y = ChainBoard::centre_y(9);
    std::vector<GuardCase> cases = {
        {"PlayIsOver", [](ChainBoard& b) { b.g->jugando = 0; }, x, y},
        {"AboveTheBoard", [](ChainBoard& b) { b.rt.create("moviles", 64, 0).frame = 4; }, 96, 40},
        {"ATileFalls", [](ChainBoard& b) { b.rt.create("moviles", 5 * kCell, 2 * kCell + 20).frame = 1; }, x, y},
        {"ATileSlides", [](ChainBoard& b) { b.rt.create("moviles", 5 * kCell + 16, 2 * kCell).frame = 1; }, x, y},
        {"NoTileUnderThePointer", [](ChainBoard&) {}, ChainBoard::centre_x(5), y}, // an empty cell
    };
    for (const char* kind : kPowerKinds)
        cases.push_back({std::string("PowerUp_") + kind, [kind](ChainBoard& b) { b.rt.create(kind, -10000, -10000); }, x, y});
    return cases;
}

} // namespace

TEST_P(PressGuard, IgnoresThePressWithoutASound) {
    lay({"4444"});
    GetParam().setup(*this);
    // Cleared after the setup, so that sounds from laying the board are not counted.
    rt.sound().clear_log();
    rt.press(GetParam().x, GetParam().y);
    step();
    EXPECT_TRUE(nothing_selected());
    EXPECT_EQ(g->contadas, 0);
    // These are the values of a board without a chain; a release brings them back, as the cage
    // test below checks.
    EXPECT_EQ(g->ficha_inicial, -5000);
    expect_control_point(-1000, -1000);
    EXPECT_TRUE(combos().empty()); // a falling tile may sound its fall, the press nothing
}

INSTANTIATE_TEST_SUITE_P(Chain, PressGuard, ::testing::ValuesIn(guard_cases()), [](const auto& test) { return test.param.name; });

TEST_F(ChainBoard, PressOnACagedTileLosesTheChainInTheSameFrame) {
    lay({"5552"});
    place("jaula1", 0, 9);
    press_on(0, 9);
    EXPECT_EQ(played(), std::vector<std::string>{"snd_combo1"}); // it started...
    EXPECT_EQ(frame_at(0, 9), 5);                                // ...and was dropped
    EXPECT_EQ(g->contadas, 0);
    drag_to(1, 9);
    EXPECT_EQ(frame_at(1, 9), 5);
    EXPECT_EQ(played().size(), 1u);
}

// ---- The drag -------------------------------------------------------------------------

TEST_F(ChainBoard, DragDiagonallyDownRightJoinsWithAFallingLine) {
    lay({"1412", "2242"});
    press_on(1, 8);
    drag_to(2, 9);
    EXPECT_EQ(g->contadas, 2);
    EXPECT_EQ(frame_at(2, 9), 14);
    EXPECT_EQ(at(2, 9)->v.get(var::numero_tocada), 2);
    expect_control_point(2 * kCell, 10 * kCell);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(kind_of(*ls[0]), "linea_oblicua_1");
    EXPECT_EQ(ls[0]->x, 1 * kCell + 32); // the control point (64, 576) + (32, 32)
    EXPECT_EQ(ls[0]->y, 9 * kCell + 32);
    EXPECT_EQ(ls[0]->v.get(var::soy_la_linea_numero), 1);
    EXPECT_EQ(played(), (std::vector<std::string>{"snd_combo1", "snd_combo2"}));
}

TEST_F(ChainBoard, EveryNeighbourGetsItsLine) {
    lay({"444", "444", "444", "111"}); // kind 4 around the centre (1, 7)
    const double cx = 1 * kCell, cy = 8 * kCell;
    struct Case {
        int column, row;
        const char* kind;
        double dx, dy; // the line's position from the control point
    } cases[] = {
        {0, 6, "linea_oblicua_1", -32, -32}, {1, 6, "linea_vert", 32, -32},     {2, 6, "linea_oblicua_2", 32, -32},
        {0, 7, "linea_horiz", -32, 32},      {2, 7, "linea_horiz", 32, 32},     {0, 8, "linea_oblicua_2", -32, 32},
        {1, 8, "linea_vert", 32, 32},        {2, 8, "linea_oblicua_1", 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        press_on(1, 7);
        drag_to(c.column, c.row);
        EXPECT_EQ(g->contadas, 2);
        auto ls = lines();
        ASSERT_EQ(ls.size(), 1u);
        EXPECT_EQ(kind_of(*ls[0]), c.kind);
        EXPECT_EQ(ls[0]->x, cx + c.dx);
        EXPECT_EQ(ls[0]->y, cy + c.dy);
        release(); // two tiles: only unselected
        EXPECT_TRUE(lines().empty());
        EXPECT_TRUE(nothing_selected());
    }
}

TEST_F(ChainBoard, DragOntoATileThatCannotJoinChangesNothing) {
    lay({"4212", "4442"});
    press_on(0, 9);
    drag_to(1, 9);
    drag_to(2, 9); // chain A (0,9), B (1,9), C (2,9)
    ASSERT_EQ(g->contadas, 3);
    const auto sounds = played().size();
    // The tile before the last, (1, 9), is not in this list because a drag onto it would step the
    // chain back. The pointer jumps from cell to cell in one frame, so it does not touch (1, 9) on
    // the way from (0, 9) to (2, 9).
    struct Case {
        const char* name;
        int column, row;
    } cases[] = {
        {"another kind", 2, 8},
        {"two cells away", 0, 8},
        {"the first tile of the chain", 0, 9},
        {"the last tile itself", 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag_to(c.column, c.row);
        EXPECT_EQ(g->contadas, 3);
        EXPECT_EQ(lines().size(), 2u);
        EXPECT_EQ(played().size(), sounds);
        expect_control_point(2 * kCell, 10 * kCell);
        EXPECT_EQ(frame_at(0, 9), 14);
        EXPECT_EQ(frame_at(1, 9), 14);
        EXPECT_EQ(frame_at(2, 9), 14);
        EXPECT_EQ(frame_at(0, 8), 4);
        EXPECT_EQ(frame_at(2, 8), 1);
    }
}

TEST_F(ChainBoard, DragIsIgnoredOutOfPlayAndAboveTheBoard) {
    lay(std::vector<std::string>(kRows, "22"));
    rt.create("moviles", 0, 0).frame = 2; // above column 0
    press_on(0, 0);
    // The chain is already begun when play stops: it keeps its one tile but takes no more.
    g->jugando = 0;
    drag_to(1, 0);
    EXPECT_EQ(g->contadas, 1);
    g->jugando = 1;
    // The tile here is of the same kind and right above the pressed one, so only its place over
    // the board keeps it out.
    rt.move(32, 32);
    step();
    EXPECT_EQ(g->contadas, 1);
    EXPECT_EQ(rt.at_point("moviles", 32, 32)->display_frame(), 2);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(ChainBoard, StepBackTakesTheLastTileOut) {
    lay({"3332"});
    press_on(0, 9);
    drag_to(1, 9);
    drag_to(2, 9);
    rt.sound().clear_log();

    drag_to(1, 9); // back onto the tile before the last
    EXPECT_EQ(g->contadas, 2);
    EXPECT_EQ(frame_at(2, 9), 3);
    EXPECT_EQ(frame_at(1, 9), 13);
    expect_control_point(1 * kCell, 10 * kCell);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0]->v.get(var::soy_la_linea_numero), 1);
    EXPECT_EQ(played(), std::vector<std::string>{"snd_combo2"}); // the sound of the tile now last

    drag_to(2, 9); // and forward again: the tile joins anew
    EXPECT_EQ(g->contadas, 3);
    EXPECT_EQ(frame_at(2, 9), 13);
    EXPECT_EQ(lines().size(), 2u);

    drag_to(1, 9);
    drag_to(0, 9);
    EXPECT_EQ(g->contadas, 1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(frame_at(0, 9), 13);
    EXPECT_EQ(frame_at(1, 9), 3);
    EXPECT_EQ(played(), (std::vector<std::string>{"snd_combo2", "snd_combo3", "snd_combo2", "snd_combo1"}));
}

TEST_F(ChainBoard, StepBackReplaysTheSoundBeforeTheNext) {
    lay({"66"});
    struct Case {
        int sonidoficha;
        const char* plays;
    } cases[] = {{1, "snd_combo12"}, {2, "snd_combo12"}, {3, "snd_combo1"}, {7, "snd_combo5"}, {12, "snd_combo10"}};
    press_on(0, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sonidoficha);
        drag_to(1, 9);
        ASSERT_EQ(g->contadas, 2);
        g->sonidoficha = c.sonidoficha;
        rt.sound().clear_log();
        drag_to(0, 9);
        EXPECT_EQ(g->contadas, 1);
        EXPECT_EQ(played(), std::vector<std::string>{c.plays});
    }
}

TEST_F(ChainBoard, AChainOfThirteenWrapsTheComboSounds) {
    lay({"11111111", "11111111"});
    press_on(0, 9);
    for (int c = 1; c < 8; ++c) drag_to(c, 9);
    // Eight tiles along row 9, then five back along row 8 from column 7 to 3, make thirteen, each
    // beside the one before.
    for (int c = 7; c >= 3; --c) drag_to(c, 8);
    EXPECT_EQ(g->contadas, 13);
    EXPECT_EQ(lines().size(), 12u);
    std::vector<std::string> want;
    for (int i = 1; i <= 12; ++i) want.push_back("snd_combo" + std::to_string(i));
    want.push_back("snd_combo1");
    EXPECT_EQ(played(), want);
    // The thirteenth tile played sound 1 again, so the next would be 2.
    EXPECT_EQ(g->sonidoficha, 2);
}

TEST_F(ChainBoard, ANewTileStopsTheChainFromGrowing) {
    lay({"2222"});
    press_on(1, 9);
    drag_to(2, 9);
    tile(6, 0, 8);         // a feeder's tile lands on column 0...
    reset_chain_state(*g); // ...and resets the chain state, as every new tile does
    rt.sound().clear_log();
    drag_to(3, 9);
    EXPECT_EQ(g->contadas, 2);
    EXPECT_EQ(frame_at(3, 9), 2);
    EXPECT_TRUE(played().empty());

    drag_to(1, 9); // it can still step back...
    EXPECT_EQ(g->contadas, 1);
    EXPECT_EQ(played(), std::vector<std::string>{"snd_combo1"});
    // ...but the control point no longer names the tile taken out, so it stays lit.
    EXPECT_EQ(frame_at(2, 9), 12);
    release(); // ...and be released
    EXPECT_TRUE(nothing_selected());
    EXPECT_EQ(rt.count("moviles"), 5);
}

// ---- The cage -------------------------------------------------------------------------

namespace {
// The parameter is the kind of cage laid over the tile.
struct CageCancel : ChainBoard, ::testing::WithParamInterface<const char*> {};
} // namespace

TEST_P(CageCancel, TouchingACageDropsTheWholeChain) {
    lay({"4446"});
    place(GetParam(), 3, 9); // over the kind-6 tile
    press_on(0, 9);
    drag_to(1, 9);
    drag_to(2, 9);
    ASSERT_EQ(g->contadas, 3);
    // The tile under the cage is of another kind and could not join anyway, so it is touching the
    // cage that drops the chain.
    drag_to(3, 9);
    EXPECT_TRUE(nothing_selected());
    EXPECT_EQ(g->contadas, 0);
    EXPECT_TRUE(lines().empty());
    // A dropped chain is marked by -5000 here, unlike the -1000 of a board at rest, and
    // ficha_inicial keeps its kind until the release.
    expect_control_point(-5000, -5000);
    EXPECT_EQ(g->ficha_inicial, 4);

    rt.sound().clear_log();
    for (int c : {2, 1, 0, 1}) drag_to(c, 9); // nothing joins, nothing steps back
    EXPECT_EQ(g->contadas, 0);
    EXPECT_TRUE(nothing_selected());
    EXPECT_TRUE(played().empty());

    // Set to a value other than 150, so that the 150 found below must come from the release.
    rt.set_timer(*controller, 0, 40);
    release();
    EXPECT_EQ(rt.count("moviles"), 4);
    EXPECT_EQ(rt.score, 0);
    EXPECT_EQ(rt.timer_left(*controller, 0), 150);
    EXPECT_EQ(g->ficha_inicial, -5000);
    expect_control_point(-1000, -1000);
}

INSTANTIATE_TEST_SUITE_P(Chain, CageCancel, ::testing::Values("jaula1", "jaula2"));

// ---- The connector lines --------------------------------------------------------------

TEST_F(ChainBoard, ConnectorLinesCrackleAlongTheirStrokes) {
    struct Case {
        const char* kind;
        double x1, y1, x2, y2; // the stroke's ends from the line's position
        double cyan_alpha;
        std::size_t vertices; // 72 pixels straight or 72·√2 diagonally, a vertex every 10
    } cases[] = {
        {"linea_horiz", -4, 0, 68, 0, 1, 9},
        {"linea_vert", 0, -4, 0, 68, 0.6, 9},
        {"linea_oblicua_1", -4, -4, 68, 68, 0.6, 12},
        {"linea_oblicua_2", 68, -4, -4, 68, 0.6, 12},
    };
    const Colour cyan = Colour::hex(0x00FFFF);
    const double x = 100, y = 300;
    g->contadas = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Entity& line = rt.create(c.kind, x, y);
        EXPECT_EQ(line.v.get(var::soy_la_linea_numero), 5);
        EXPECT_LT(line.depth, rt.kind("moviles").depth); // drawn over the tiles

        auto strips = [&] {
            std::vector<std::vector<Vertex>> out;
            for (const DrawCmd& d : rt.draw().commands())
                if (d.type == DrawCmd::Type::strip) out.push_back(d.vertices);
            return out;
        };
        rt.draw().set_blend(Blend::additive);
        step();
        EXPECT_EQ(rt.draw().blend(), Blend::normal);
        const auto drawn = strips();
        ASSERT_EQ(drawn.size(), 4u); // cyan, then white; two passes each

        const double x1 = x + c.x1, y1 = y + c.y1, x2 = x + c.x2, y2 = y + c.y2;
        const double dir = std::atan2(-(y2 - y1), x2 - x1);
        bool jagged = false;
        for (std::size_t s = 0; s < drawn.size(); ++s) {
            SCOPED_TRACE(s);
            const auto& v = drawn[s];
            const int p = static_cast<int>(s % 2);
            const Colour colour = s < 2 ? cyan : kWhite;
            const double inner_alpha = s < 2 ? c.cyan_alpha : 1;
            ASSERT_EQ(v.size(), c.vertices);
            EXPECT_EQ(v.front().x, x1 + p);
            EXPECT_EQ(v.front().y, y1 + p);
            EXPECT_EQ(v.front().alpha, 1);
            EXPECT_EQ(v.back().x, x2);
            EXPECT_EQ(v.back().y, y2);
            EXPECT_EQ(v.back().alpha, 1);
            for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].colour, colour) << i;
            for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                const double t = 10.0 * static_cast<double>(i);
                const double ox = v[i].x - (x1 + p + t * std::cos(dir));
                const double oy = v[i].y - (y1 - p - t * std::sin(dir));
                EXPECT_LT(std::abs(ox), 15) << i;
                EXPECT_LT(std::abs(oy), 15) << i;
                EXPECT_EQ(v[i].alpha, inner_alpha) << i;
                jagged |= std::abs(ox) > 0.5 || std::abs(oy) > 0.5;
            }
        }
        EXPECT_TRUE(jagged);
        step();
        EXPECT_NE(strips()[0][1].x, drawn[0][1].x); // new jitter every frame
        rt.remove(line);
    }
}

TEST_F(ChainBoard, TheCrackleJittersEveryInnerVertexOfBothPassesWithinItsReach) {
    // 70 pixels up and to the right at step 10: inner vertices at 10..60, none on the end.
    const double x1 = 50, y1 = 400, x2 = 50 + 42, y2 = 400 - 56;
    const Colour colour = Colour::hex(0x123456);
    // The sides 42, 56 and 70 give exactly 0.6 and 0.8.
    const double ux = 42.0 / 70, uy = 56.0 / 70; // cos and sin of the direction, y upward
    // The lambda returns a copy of the commands, so the first stroke can still be compared after a
    // later call clears the list.
    auto draw = [&] {
        rt.draw().clear_commands();
        draw_crackle(*game, x1, y1, x2, y2, 10, colour, 15, 0.25);
        return rt.draw().commands();
    };
    const auto cmds = draw();
    ASSERT_EQ(cmds.size(), 2u);
    for (int p = 0; p <= 1; ++p) {
        SCOPED_TRACE(p);
        const auto& v = cmds[static_cast<std::size_t>(p)].vertices;
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[0].x, x1 + p); // the second pass one pixel off the first
        EXPECT_EQ(v[0].y, y1 + p);
        bool jagged = false;
        for (std::size_t i = 1; i <= 6; ++i) {
            // Each inner vertex lies within the jitter of its point on the line, on either axis.
            const double t = 10.0 * static_cast<double>(i);
            // For i = 3 the point on the line is (68, 376) in the first pass and (69, 375) in the
            // second.
            const double ox = v[i].x - (x1 + p + t * ux), oy = v[i].y - (y1 - p - t * uy);
            EXPECT_LE(std::abs(ox), 15) << i;
            EXPECT_LE(std::abs(oy), 15) << i;
            jagged |= std::abs(ox) > 0.5 || std::abs(oy) > 0.5;
            EXPECT_EQ(v[i].alpha, 0.25);
            EXPECT_EQ(v[i].colour, colour);
        }
        EXPECT_TRUE(jagged);
        EXPECT_EQ(v[7].x, x2);
        EXPECT_EQ(v[7].y, y2);
        EXPECT_EQ(v[7].alpha, 1);
    }
    // The pixel between the passes is taken off first, otherwise it alone would make the two
    // values differ.
    EXPECT_NE(cmds[0].vertices[3].x, cmds[1].vertices[3].x - 1) << "each pass jitters on its own";
    EXPECT_NE(draw()[0].vertices[3].x, cmds[0].vertices[3].x) << "a new jitter every stroke";
}
