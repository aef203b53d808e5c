// The monkey: random presses, drags, releases and back keys at random frames, anywhere on
// the screen and a little beyond it, in whatever scene is on. It looks for faults that no
// player would take the trouble to find: a soak under the sanitizers runs it in every scene.
#include "frame/autopilot.h"

#include <random>

namespace kv {

namespace {

class Monkey : public Autopilot {
public:
    Monkey(Runtime& rt, std::uint64_t seed) : rt_(rt), gen_(seed) {}

    void before_frame() override {
        if (held_) {
            if (chance(0.08)) {
                rt_.release(x_, y_);
                held_ = false;
            } else if (chance(0.5)) {
                // Mostly short drags, now and then a leap across the screen.
                if (chance(0.9)) x_ += real(-70, 70), y_ += real(-70, 70);
                else point();
                rt_.move(x_, y_);
            }
        } else if (chance(0.06)) {
            point();
            rt_.press(x_, y_);
            held_ = true;
        } else if (chance(0.004)) {
            point();
            rt_.move(x_, y_);
        }
        if (chance(0.0005)) rt_.back(); // about every half minute
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen_); }
    void point() {
        x_ = rt_.camera_left + real(-40, Runtime::kViewWidth + 40);
        y_ = rt_.camera_top + real(-40, Runtime::kViewHeight + 40);
    }

    Runtime& rt_;
    std::mt19937_64 gen_;
    bool held_ = false;
    double x_ = 0, y_ = 0;
};

} // namespace

std::unique_ptr<Autopilot> make_monkey(Runtime& rt, std::uint64_t seed) { return std::make_unique<Monkey>(rt, seed); }

} // namespace kv
