#pragma once
// Something that plays by itself through the pointer, once before every frame: an autoplay
// or the monkey.
#include "platform/runtime.h"

#include <cstdint>
#include <memory>

namespace kv {

class Autopilot {
public:
    virtual ~Autopilot() = default;
    virtual void before_frame() = 0;
};

// Random pointer input and back keys (frame/monkey.cpp), the same for the same seed.
std::unique_ptr<Autopilot> make_monkey(Runtime& rt, std::uint64_t seed);

} // namespace kv
