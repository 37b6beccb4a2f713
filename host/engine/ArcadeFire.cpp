/*
 * Counts the water hits it is triggered with and sums their time-weighted amounts.
 */
#include "host/ArcadeFire.h"

void Vor_ArcadeFire::CE_ExecuteTrigger(unsigned code, void* data)
{
    if (code != kWaterHitTrigger || !data)
        return;
    const auto& hit = *static_cast<const ARCADEFIREHIT*>(data);
    ++hitCount;
    waterReceived += hit.amount * hit.timeFactor;
}
