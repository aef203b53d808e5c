// The fruit with eyes below the board. Their two frames are eyes open and shut; each kind
// blinks on its own sequence, so that they never blink all at once.
#include "level/level.h"

#include <string>
#include <vector>

namespace kv {

namespace {

// The frames at which the eyes shut and open again, by sequence; after the last the
// sequence starts over. `timeline_ojos_1` (sequence 1) blinks three times.
const std::vector<int> kBlinks[] = {
    {150, 158, 330, 338},           // 0
    {100, 107, 115, 122, 290, 298}, // 1: timeline_ojos_1
    {210, 218, 250, 257},           // 2
    {60, 68, 260, 267, 275, 282},   // 3
};

struct Eyes {
    const char* kind;
    int sequence;
    int from; // the frame of its sequence it starts at
};
constexpr Eyes kEyes[] = {
    {"ojos_berenjena", 0, 0}, {"ojos_baya", 1, 0}, {"ojos_manzana", 2, 60}, {"ojos_zanahoria", 3, 0}, {"ojos_manzana_2", 2, 0},
};

int add_sequence(Runtime& rt, int n) {
    Timeline t;
    bool shut = true;
    for (int at : kBlinks[n]) {
        const double frame = shut ? 1 : 0;
        t.moments.emplace_back(at, [frame](Entity& e) { e.frame = frame; });
        shut = !shut;
    }
    return rt.add_timeline(n == 1 ? "timeline_ojos_1" : "timeline_ojos_seq" + std::to_string(n), std::move(t));
}

} // namespace

void register_decorations(Game& game) {
    Runtime& rt = game.rt;
    int sequences[4];
    for (int n = 0; n < 4; ++n) sequences[n] = add_sequence(rt, n);
    for (const Eyes& eyes : kEyes) {
        Kind& k = rt.kind(eyes.kind);
        k.image = rt.images().id(eyes.kind);
        k.anim_speed = 0;
        k.depth = -2;
        const int sequence = sequences[eyes.sequence], from = eyes.from;
        k.create = [&game, sequence, from](Entity& e) {
            e.anim_speed = 0;
            game.rt.timeline_start(e, sequence, true, from);
        };
    }
}

} // namespace kv
