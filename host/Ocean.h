#pragma once

#include "host/Channel.h"

#ifdef Vor_OceanStateCommand_EXPORTS
#define OCEAN_API __declspec(dllexport)
#else
#define OCEAN_API __declspec(dllimport)
#endif

/// The sea. There is one in the process, and it is flat at height 0 until a channel says otherwise.
class OCEAN_API COceanStateData {
public:
    /// The world height of the surface.
    static float GetHeight(float x, float z);
};

/// Evaluating it sets the sea from its links: "sea level", "wave height" (from the deepest trough to the highest
/// crest) and "time" in seconds. An empty link counts as 0, and the sea is flat again when the channel is gone.
class OCEAN_API Vor_OceanStateCommand final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"OceanState", MakeGuid("0CEA4D17-5B62-4E0B-9A43-7C1F86D2B9E5")};

    Vor_OceanStateCommand();
    ~Vor_OceanStateCommand() override;

    void CallChannel() override;
};
