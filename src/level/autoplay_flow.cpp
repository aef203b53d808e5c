// The level flow's autoplay: what a player presses between two boards. In the objectives
// scene it presses the goal card; on a passed level, once the sign and its stars rest, the
// next-level button (or replay); on a lost one, once the sign has slid in, the sign. Each a
// short while after it could, and once a scene, through the same pointer events a player makes.
#include "level/autoplay_flow.h"
#include "level/level.h"
#include "level/objetivos.h"

#include <array>

namespace kv {

namespace {

constexpr int kLookFrames = 45; // a player's moment to look before pressing

class FlowAutoplay : public Autopilot {
public:
    FlowAutoplay(Game& game, bool replay) : game_(game), replay_(replay) {
        for (std::size_t i = 0; i < kGoalCards.size(); ++i) cards_[i] = game.rt.kind_id(kGoalCards[i]);
    }

    void before_frame() override {
        Runtime& rt = game_.rt;
        if (releasing_) { // a press is let go the frame after it was made
            rt.release(at_x_, at_y_);
            releasing_ = false;
            return;
        }
        const std::uint64_t scene = scene_key();
        if (scene != scene_) {
            scene_ = scene;
            pressed_ = false;
            ready_ = 0;
        }
        if (pressed_ || rt.pointer().held) return;
        double x = 0, y = 0;
        if (!target(x, y)) {
            ready_ = 0;
            return;
        }
        if (++ready_ < kLookFrames) return;
        rt.press(x, y);
        at_x_ = x;
        at_y_ = y;
        releasing_ = true;
        pressed_ = true;
    }

private:
    // The controller of the scene, which is new with every scene entered.
    std::uint64_t scene_key() {
        const LevelKinds& k = level_kinds(game_);
        for (int kind : {k.objectives, k.controller})
            if (Entity* e = game_.rt.first(kind)) return e->id;
        return 0;
    }

    // What to press now, if anything.
    bool target(double& x, double& y) {
        Runtime& rt = game_.rt;
        const LevelKinds& k = level_kinds(game_);
        if (rt.exists(k.objectives)) {
            for (int card : cards_)
                if (Entity* e = rt.first(card)) {
                    x = e->x, y = e->y;
                    const Entity* curtain = rt.first(k.curtain_left);
                    return !curtain || !curtain->move.active; // the curtains have parted
                }
            return false;
        }
        if (!rt.exists(k.controller)) return false;
        if (result_landed(game_)) {
            Entity* button = rt.first(replay_ ? k.replay_button : k.next_button);
            if (!button) return false;
            x = button->x, y = button->y;
            return true;
        }
        Entity* failed = rt.first(k.failed_sign);
        if (failed && !game_.g.jugando && failed->x == 256 && !failed->move.active) {
            x = failed->x, y = failed->y;
            return true;
        }
        return false;
    }

    Game& game_;
    bool replay_;
    std::array<int, kGoalCards.size()> cards_{};
    std::uint64_t scene_ = 0;
    bool pressed_ = false, releasing_ = false;
    int ready_ = 0;
    double at_x_ = 0, at_y_ = 0;
};

} // namespace

std::unique_ptr<Autopilot> make_flow_autoplay(Game& game, bool replay) { return std::make_unique<FlowAutoplay>(game, replay); }

} // namespace kv
