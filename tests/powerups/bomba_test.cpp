#include "powerups/powerup_board.h"

#include <vector>

using namespace kv;
using kv::testing::PowerupBoard;

namespace {

// A bomb in column 3 of row 8, resting on a full row 9: its blast reaches columns 2 to 4
// of rows 7 to 9.
struct PowerupBomb : PowerupBoard {
    std::uint64_t bomb = 0;
    PowerupBomb() { lay_out(); }
    void lay_out() {
        walls();
        row_of_tiles(9);
        bomb = place("powerup_bomba", 3, 8).id;
        rt.sound().play("snd_tic_tac"); // as the chain that left it does
    }
    std::uint64_t tile_at(int column, int row) { return rt.at_point("moviles", column * kCell + 32, (row + 1) * kCell + 32)->id; }
};

} // namespace

TEST_F(PowerupBomb, BlastClearsEverythingBreakableInItsThreeByThreeCells) {
    std::vector<std::uint64_t> inside, outside;
    for (int c = 0; c < kColumns; ++c) (c >= 2 && c <= 4 ? inside : outside).push_back(tile_at(c, 9));
    inside.push_back(tile(2, 2, 8).id);
    inside.push_back(tile(3, 4, 8).id); // caged
    const std::uint64_t cage = place("jaula1", 4, 8).id;
    outside.push_back(tile(4, 1, 8).id);
    outside.push_back(tile(5, 5, 8).id);
    const std::uint64_t floor = place("suelo_destruible_derecha", 2, 7).id;
    const std::uint64_t jelly_in = place("gelatina", 3, 9).id;
    const std::uint64_t jelly_out = place("gelatina", 6, 9).id;
    Entity& other = place("powerup_vertical", 4, 7);
    const std::uint64_t other_id = other.id;
    rt.set_timer(other, 0, 300);

    step(89);
    ASSERT_TRUE(there_as(bomb, "powerup_bomba"));
    ASSERT_EQ(sound_events("snd_tic_tac", "stop"), 0);
    step();
    EXPECT_TRUE(there_as(bomb, "power_bomba"));
    EXPECT_EQ(sound_events("snd_tic_tac", "stop"), 1);
    EXPECT_FALSE(rt.sound().is_playing("snd_tic_tac"));
    EXPECT_EQ(sound_events("snd_explosion_bomba"), 1);
    step(2);
    EXPECT_FALSE(there(bomb));
    for (std::uint64_t t : inside) EXPECT_FALSE(there(t));
    for (std::uint64_t t : outside) EXPECT_TRUE(there(t));
    EXPECT_EQ(rt.score, 100 * static_cast<double>(inside.size()));
    EXPECT_TRUE(there(cage));
    EXPECT_FALSE(there(floor));
    EXPECT_FALSE(there(jelly_in));
    EXPECT_TRUE(there(jelly_out));
    // Another power-up in the blast is neither removed nor set off.
    EXPECT_TRUE(there_as(other_id, "powerup_vertical"));
    EXPECT_GT(rt.timer_left(other, 0), 0);
}

TEST_F(PowerupBomb, TilesFallingIntoTheBlastInItsSecondFrameAreDestroyed) {
    struct Case {
        double y; // of a tile falling at 16 pixels a frame down column 3, before the blast
        bool destroyed;
    } cases[] = {
        {424, true},  // 440 in the blast's first frame, 456 (into the box) in its second
        {416, false}, // 448 in the second frame: its bottom touches the box's top edge only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        restart();
        lay_out();
        // A destructible floor in the blast, broken in its first frame, does not end it.
        const std::uint64_t floor = place("suelo_destruible_izquierda", 2, 7).id;
        step(89);
        Entity& t = rt.create("moviles", 3 * kCell, c.y);
        t.frame = 2;
        t.vspeed = 16;
        const std::uint64_t falling = t.id;
        step();
        ASSERT_TRUE(there_as(bomb, "power_bomba"));
        EXPECT_FALSE(there(floor));
        EXPECT_TRUE(there(falling));
        step();
        EXPECT_EQ(there(falling), !c.destroyed);
        step();
        EXPECT_FALSE(there(bomb));
        EXPECT_EQ(rt.score, 300 + (c.destroyed ? 100 : 0));
    }
}
