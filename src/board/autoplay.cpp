#include "frame/session.h"

namespace kv {

namespace {
class NoAutoplay : public Autopilot {
public:
    void before_frame() override {}
};
} // namespace

std::unique_ptr<Autopilot> make_autoplay(Game&) { return std::make_unique<NoAutoplay>(); }

} // namespace kv
