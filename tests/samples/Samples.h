/*
 * Holds the identities that the sample plug-ins take as their own, so tests can refer to them by
 * the same constants, and a scene that loads those plug-ins.
 */
#pragma once

#include "demo/Scene.h"
#include "host/ChannelType.h"

inline constexpr ChannelId kSampleChannel{"SampleChannel", MakeGuid("0A11CE00-0000-4000-8000-000000000001")};
inline constexpr ChannelId kSampleCommand{"SampleCommand", MakeGuid("0A11CE00-0000-4000-8000-000000000002")};
inline constexpr ChannelId kFaultyCommand{"FaultyCommand", MakeGuid("0A11CE00-0000-4000-8000-000000000003")};

/// A scene that knows the sample plug-ins too.
class SampleScene : public Scene {
public:
    // The base scene is complete by now, so its engine can be asked for the registry.
    SampleScene() { Require(GetEngine().GetRegistry().LoadPlugins(BesideProgram("samples"))); }
};
