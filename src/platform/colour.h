#pragma once
#include <cstdint>

namespace kv {

// A colour as red, green and blue bytes; written #RRGGBB in data and comments.
struct Colour {
    std::uint8_t r = 255, g = 255, b = 255;
    static constexpr Colour hex(std::uint32_t rgb) {
        return Colour{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
    }
    friend constexpr bool operator==(Colour, Colour) = default;
};

constexpr Colour kWhite = Colour::hex(0xFFFFFF);
constexpr Colour kBlack = Colour::hex(0x000000);

} // namespace kv
