#include "particles/manager/EnvelopeSampler.h"

#include "framework/Conversion.h"
#include "host/OutOfMemory.h"

int EnvelopeSampler::Create(float newMin, float newMax, float newStep)
{
    if (!(newMin < newMax))
        return kBadRange;
    if (!(newStep > 0.0f))
        return kBadStep;
    const auto newCount = ToCount((newMax - newMin) / newStep);
    if (!newCount || *newCount > kMostSamples || !TryAllocating([&] { samples.assign(*newCount + 1, 1.0f); }))
        return kOutOfMemory;

    min = newMin;
    max = newMax;
    invRange = 1.0f / (max - min);
    step = newStep;
    count = *newCount;
    return kDone;
}

int EnvelopeSampler::SetSample(unsigned i, float value)
{
    if (i >= count)
        return kBadRange;
    samples[i] = value;
    if (i == count - 1)
        samples[count] = value;
    return kDone;
}
