#pragma once
#include <cstdint>
#include <random>

namespace kv {

// The game's one random generator. Seeded from the clock, or from a fixed seed for
// reproducible runs (--seed): with a fixed seed every later "seed from the clock" reseeds
// from the same sequence, so a run can be replayed exactly.
class Random {
public:
    Random();
    void seed(std::uint64_t s);
    // Seeds from the clock, unless a fixed seed was given; then draws the next seed from it.
    void seed_from_clock();
    void fix_seed(std::uint64_t s);
    // The next seed from the clock is `s`, once (a recorded run's level start).
    void seed_next(std::uint64_t s) { next_ = s, has_next_ = true; }

    // Uniform whole number in [lo, hi], both included (hi < lo swaps them).
    long long integer(long long lo, long long hi);
    // Uniform real in [lo, hi).
    double real(double lo, double hi);
    // Uniform real in [0, 1).
    double unit();
    // A fair choice between two values.
    template <class T> T choose(T a, T b) { return integer(0, 1) == 0 ? a : b; }

private:
    std::mt19937_64 gen_;
    std::mt19937_64 seeds_;
    bool fixed_ = false;
    std::uint64_t next_ = 0;
    bool has_next_ = false;
};

} // namespace kv
