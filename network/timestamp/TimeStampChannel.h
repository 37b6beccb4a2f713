#pragma once

#include "host/Channel.h"

#include <cstdint>

#ifdef Vor_RN_TimeStamp_EXPORTS
#define TIMESTAMP_API __declspec(dllexport)
#else
#define TIMESTAMP_API __declspec(dllimport)
#endif

/// Marks the place of a time stamp in the list of a packet command. It holds no value.
class TIMESTAMP_API Vor_RN_TimeStamp final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_TimeStamp", MakeGuid("1C2D6E6D-4EF5-4FAA-97C0-BE0BFAEC8024")};

    Vor_RN_TimeStamp();

    /// The clock that stamps are made of, in milliseconds. It wraps around after 49.7 days.
    std::uint32_t GetTime();
};
