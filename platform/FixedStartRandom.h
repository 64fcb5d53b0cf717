#pragma once

#include "platform/RandomSource.h"

#include <random>

// A uniform generator that starts from the same state at every program start and is never
// reseeded, so that a run's sequence of values is always the same.
class FixedStartRandom : public RandomSource {
public:
    float next() override;

private:
    std::mt19937 m_engine; // default-constructed: the standard's fixed seed
};
