#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64: fast, small state, good statistical quality.
struct Generator {
    std::uint64_t s[4];

    explicit Generator(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed)
    {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& State()
{
    static Generator generator(0x46495245u); // a fixed default seed, so unseeded runs repeat too
    return generator;
}
} // namespace

void Random::InitState(std::uint64_t seed) { State().Seed(seed); }

std::uint64_t Random::NextBits() { return State().Next(); }

int Random::Range(int a, int b)
{
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(bits % span));
}

float Random::value()
{
    // 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 lets 1 itself come up.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

} // namespace engine
