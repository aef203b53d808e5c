#include "powerups/powerup_board.h"

using namespace kv;
using kv::testing::PowerupBoard;

using PowerupSettle = PowerupBoard;

// Each power-up moves the next settle check when its work ends, and not before.
TEST_F(PowerupSettle, EachPowerUpArmsTheSettleCheckWhenItsWorkEnds) {
    struct Case {
        const char* kind;
        int frames; // from its creation to the setting
        long long settle;
    } cases[] = {
        {"powerup_horizontal", 90, 90}, // goes off
        {"powerup_vertical", 90, 210},  // goes off
        {"powerup_bomba", 92, 210},     // the blast ends, two frames after the explosion
        {"powerup_rayo", 210, 210},     // the strikes end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        restart();
        walls();
        rt.set_timer(*control, 0, 5000);
        place(c.kind, 1, 9);
        step(c.frames - 1);
        EXPECT_EQ(settle_left(), 5000 - (c.frames - 1));
        step();
        EXPECT_EQ(settle_left(), c.settle);
    }
}
