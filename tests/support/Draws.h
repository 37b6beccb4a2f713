#pragma once

#include <cstdlib>
#include <vector>

/// Seeds `rand`, and tells what it is going to give: `draws(2, -1, 1)` is the third draw as a number from -1 to 1.
class Draws {
public:
    explicit Draws(unsigned seed = 1)
    {
        std::srand(seed);
        for (int& value : values)
            value = std::rand();
        std::srand(seed);
    }

    float operator()(std::size_t index, float from, float to) const
    {
        return from + (to - from) * static_cast<float>(values.at(index)) / 32767.0f;
    }

    /// Whether just that many have been taken. Asking takes one more.
    bool Taken(std::size_t count) const { return std::rand() == values.at(count); }

private:
    std::vector<int> values = std::vector<int>(4096);
};
