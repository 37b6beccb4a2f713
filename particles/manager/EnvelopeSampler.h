#pragma once

#include "particles/manager/Export.h"

#include <algorithm>
#include <vector>

/// A curve, kept as evenly spaced samples.
class PARTICLES_API EnvelopeSampler {
public:
    static constexpr unsigned kMostSamples = 1'000'000; // more would stall the engine, and are refused as out of memory

    enum Result {
        kDone = 0,
        kBadRange = -1, // also a sample that does not exist
        kBadStep = -2,
        kOutOfMemory = -3
    };

    /// Starts over with a curve that is 1 everywhere. After a failure the old curve stays.
    int Create(float newMin, float newMax, float newStep);
    int SetSample(unsigned i, float value);

    /// The mean of the two samples around `x`, and 0 before the first `Create`.
    float Lookup(float x) const
    {
        if (samples.empty())
            return 0.0f;
        const float position = static_cast<float>(count) * (std::clamp(x, min, max) - min) * invRange;
        const unsigned i = position < static_cast<float>(count) ? static_cast<unsigned>(position) : count;
        return i + 1 < count ? (samples[i] + samples[i + 1]) * 0.5f : samples[i];
    }

    float GetStep() const { return step; }
    unsigned GetCount() const { return count; }

private:
    std::vector<float> samples; // `count` of them, and the last once more for `max` itself
    float min = 0.0f, max = 0.0f;
    float invRange = 0.0f;
    float step = 0.0f;
    unsigned count = 0;
};
