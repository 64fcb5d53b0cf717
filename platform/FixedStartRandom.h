#pragma once

#include "platform/RandomSource.h"

#include <cstdint>
#include <random>

// A uniform generator that starts from the same state at every program start and is never
// reseeded, so that a run's sequence of values is always the same.
class FixedStartRandom : public RandomSource {
public:
    float next() override;

    // The value in [0, 1) that one 32-bit draw of the engine gives.
    static float toUnit(std::uint32_t bits);

private:
    std::mt19937 m_engine; // default-constructed: the standard's fixed seed
};
