#pragma once

#include "host/ValueChannels.h"

/// A value that follows a curve. As its "phase" goes from 0 to 1, it runs in straight lines through its evenly spaced
/// "points".
class EnvelopeChannel final : public Vor_FloatChannel {
public:
    static constexpr ChannelId kId{"Envelope", MakeGuid("7B1F3C52-94D6-4A8E-B0C7-2E5A61D94F83")};

    EnvelopeChannel();

    float GetFloat() override;
};
