/*
 * Draws every number from the Mersenne Twister gen_, while a second one, seeds_, only supplies new
 * seeds for gen_ once fix_seed() has been called.
 */
#include "platform/random.h"

#include <chrono>
#include <utility>

namespace kv {

Random::Random() { seed_from_clock(); }

void Random::seed(std::uint64_t s) { gen_.seed(s); }

void Random::fix_seed(std::uint64_t s) {
    fixed_ = true;
    seeds_.seed(s);
    gen_.seed(s);
}

void Random::seed_from_clock() {
    // A seed left by seed_next() comes before both other sources, is used up here and takes
    // nothing from seeds_.
    if (has_next_) {
        has_next_ = false;
        gen_.seed(next_);
        return;
    }
    if (fixed_) {
        gen_.seed(seeds_());
        return;
    }
    auto now =
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::chrono::system_clock::now().time_since_epoch().count();
    gen_.seed(static_cast<std::uint64_t>(now));
}

double Random::unit() {
    // 53 random bits: exactly uniform over the doubles k / 2^53, never 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

long long Random::integer(long long lo, long long hi) {
    if (hi < lo) std::swap(lo, hi);
    const auto span = static_cast<unsigned long long>(hi - lo) + 1ULL;
    if (span == 0) return lo + static_cast<long long>(gen_()); // the full 64-bit range
    // Rejection sampling keeps every value equally likely.
    const unsigned long long limit = ~0ULL - (~0ULL % span);
    // With a span of 10, the top 6 values of the 64-bit range are drawn again, as they would
    // favour the remainders 0 to 5.
    unsigned long long v;
    do v = gen_();
    while (v >= limit);
    return lo + static_cast<long long>(v % span);
}

double Random::real(double lo, double hi) { return lo + (hi - lo) * unit(); }

} // namespace kv
