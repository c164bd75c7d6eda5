#pragma once
// The demo data's own random numbers: xoshiro256** seeded through splitmix64. Written out here
// (no std::random distributions) so that one seed gives the same data with every compiler and
// library version.

#include <cstdint>
#include <initializer_list>

namespace ye::demo {

inline std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class Prng {
public:
    // A stream for (seed, stream): each employee draws from its own stream, so its data do
    // not depend on how many employees come before it.
    Prng(std::uint64_t seed, std::uint64_t stream) {
        std::uint64_t sm = seed ^ (stream * 0xD1B54A32D192ED03ULL + 0x8CB92BA72F3D8DD7ULL);
        for (auto& w : s_) w = SplitMix64(sm);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // Uniform in 0..n-1 (n > 0), without modulo bias.
    std::uint64_t Below(std::uint64_t n) {
        const std::uint64_t limit = ~0ULL - (~0ULL % n);
        std::uint64_t x;
        do x = Next();
        while (x >= limit);
        return x % n;
    }
    // Uniform in lo..hi, both included.
    int Range(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<std::uint64_t>(hi - lo + 1)));
    }
    // True with probability perMille / 1000.
    bool Chance(int perMille) { return Below(1000) < static_cast<std::uint64_t>(perMille); }
    // Index chosen by weights.
    int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int w : weights) total += w;
        int x = static_cast<int>(Below(static_cast<std::uint64_t>(total)));
        int i = 0;
        for (int w : weights) {
            if (x < w) return i;
            x -= w;
            ++i;
        }
        return i - 1;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace ye::demo
