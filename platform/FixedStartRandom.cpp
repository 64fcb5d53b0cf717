#include "platform/FixedStartRandom.h"

float FixedStartRandom::next() {
    // 24 random bits fill a float's mantissa exactly, so the value is below 1.
    constexpr float kScale = 1.0f / 16777216.0f;
    return static_cast<float>(m_engine() >> 8) * kScale;
}
