// The game's one source of randomness, seedable for tests.
#pragma once

#include <cstdint>
#include <random>

namespace garden {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [min, max); returns min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
    }
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max) {
        if (max <= min) return min;
        const double u = double(gen_()) / double(std::mt19937_64::max());
        return float(min + (double(max) - double(min)) * u);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace garden
