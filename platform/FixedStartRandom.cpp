#include "platform/FixedStartRandom.h"

float FixedStartRandom::next() {
    return toUnit(static_cast<std::uint32_t>(m_engine()));
}

float FixedStartRandom::toUnit(std::uint32_t bits) {
    // The top 24 bits fill a float's mantissa exactly, so even the largest draw stays below
    // 1; a conversion of all 32 bits would round the largest ones up to 1.
    constexpr int kMantissaBits = 24;
    constexpr float kScale = 1.0f / 16777216.0f;
    return static_cast<float>(bits >> (32 - kMantissaBits)) * kScale;
}
