#pragma once

#include <cstdint>

namespace engine {

// The engine's seedable random source. Its own generator and mappings (no standard-library
// distributions), so that one seed gives the same numbers on every platform and compiler.
class Random {
public:
    static void InitState(std::uint64_t seed);

    // A whole number from a up to but excluding b; a when the range is empty (b <= a).
    static int Range(int a, int b);
    // A number from a to b, both included (the bounds may come in either order).
    static float Range(float a, float b);
    // A number from 0 to 1, both included.
    static float value();

    // The next raw 64 random bits.
    static std::uint64_t NextBits();
};

} // namespace engine
