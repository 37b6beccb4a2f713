#pragma once

#include "framework/Links.h"
#include "particles/manager/PointEmitter.h"

/// The links that `CallEmitParticles` reads.
Links EmitParticlesLinks(ePARTICLETYPE type);
/// The links that `CallAddEmitter` reads.
Links AddEmitterLinks(ePARTICLETYPE type, eEMITTERTYPE emitterType);
