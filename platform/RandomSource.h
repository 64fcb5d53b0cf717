#pragma once

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next uniform value in [0, 1).
    virtual float next() = 0;
};
