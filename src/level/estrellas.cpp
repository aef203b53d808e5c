// The stars of a passed level: the first one fixes the rating from the seconds the clock
// counted and brings in the others as earned; each falls onto the level-passed sign.
#include "level/level.h"

namespace kv {

namespace {
enum class StarTimer { // estrella1
    fall = 0,          // the first star falls
    second_star = 1,   // the second is made
    third_star = 2,    // the third is made
};
constexpr int kFallFrames = 75;
constexpr int kBeforeFall = 60, kBetweenStars = 25;

// Drawn just over the sign, wherever the sign's depth has been put.
void follow_sign(Game& game, Entity& star) {
    if (Entity* sign = game.rt.first(level_kinds(game).passed_sign)) star.depth = sign->depth - 1;
}
} // namespace

int star_rating(double seconds) {
    if (seconds <= kThreeStarSeconds) return 3;
    if (seconds <= kTwoStarSeconds) return 2;
    return 1;
}

void register_estrellas(Game& game) {
    Runtime& rt = game.rt;
    for (const char* name : {"estrella1", "estrella2", "estrella3"}) rt.kind(name).image = rt.images().id(name);
    Kind& first = rt.kind("estrella1");
    first.create = [&game](Entity& e) {
        game.g.estrellas = star_rating(game.g.segundos_barra);
        e.angle = 20;
        game.rt.set_timer(e, StarTimer::fall, kBeforeFall);
        follow_sign(game, e);
    };
    first.on_timer(StarTimer::fall, [&game](Entity& e) {
        game.rt.ease_to(e, e.x, kStarRest[1], kFallFrames, Ease::bounce_out);
        if (game.g.estrellas >= 2) game.rt.set_timer(e, StarTimer::second_star, kBetweenStars);
    });
    first.on_timer(StarTimer::second_star, [&game](Entity& e) {
        game.rt.create(level_kinds(game).star2, kStarX[2], -100);
        if (game.g.estrellas == 3) game.rt.set_timer(e, StarTimer::third_star, kBetweenStars);
    });
    first.on_timer(StarTimer::third_star, [&game](Entity&) { game.rt.create(level_kinds(game).star3, kStarX[3], -100); });

    rt.kind("estrella2").create = [&game](Entity& e) {
        game.rt.ease_to(e, kStarX[2], kStarRest[2], kFallFrames, Ease::bounce_out);
        e.angle = 0;
        follow_sign(game, e);
    };
    rt.kind("estrella3").create = [&game](Entity& e) {
        e.angle = -20;
        game.rt.ease_to(e, kStarX[3], kStarRest[3], kFallFrames, Ease::bounce_out);
        follow_sign(game, e);
    };
    for (const char* name : {"estrella1", "estrella2", "estrella3"})
        rt.kind(name).step = [&game](Entity& e) { follow_sign(game, e); };
}

} // namespace kv
