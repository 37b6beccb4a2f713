#pragma once

#include "host/Channel.h"
#include "host/TriggerTarget.h"

#include <d3dx9.h>

/// Water that lands on an arcade fire.
struct ARCADEFIREHIT {
    const D3DXVECTOR3* point; // world space
    float radius;
    float amount; // water units
    float timeFactor;
};

/// A fire without a simulation: it only keeps count of the water that hits it.
class ZENTILE_API Vor_ArcadeFire : public Hx4_Channel, public TriggerTarget {
public:
    static constexpr ChannelId kId{"ArcadeFire", MakeGuid("FAA67370-B80D-443B-BAB3-CC6EF1C36F41")};
    static constexpr unsigned kWaterHitTrigger = 0; // takes an ARCADEFIREHIT

    void CE_ExecuteTrigger(unsigned code, void* data) override;

    unsigned GetHitCount() const { return hitCount; }
    float GetWaterReceived() const { return waterReceived; }

private:
    unsigned hitCount = 0;
    float waterReceived = 0.0f; // water units
};
