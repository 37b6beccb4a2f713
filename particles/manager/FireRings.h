#pragma once

#include "particles/manager/FireTriggers.h"
#include "particles/manager/SimpleParticlesBuffer.h"

/// The two rings of a fire data model.
struct FireRings {
    explicit FireRings(TriggerTarget& model)
        : flames(Ask<CSimpleParticlesBuffer*>(model, FDMTRIGGER_FLAMEBUFFER)),
          localSmoke(Ask<CSimpleParticlesBuffer*>(model, FDMTRIGGER_LOCALSMOKEBUFFER))
    {
    }

    bool AnyActive() const { return flames->IsActive() || localSmoke->IsActive(); }

    CSimpleParticlesBuffer* flames;
    CSimpleParticlesBuffer* localSmoke;
};
