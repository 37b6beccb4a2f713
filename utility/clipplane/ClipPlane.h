#pragma once

#include "host/Channel.h"

#ifdef Vor_ClipPlane_EXPORTS
#define CLIPPLANE_API __declspec(dllexport)
#else
#define CLIPPLANE_API __declspec(dllimport)
#endif

/// A switch for the device's first user clip plane: evaluate it before and after the geometry to be cut.
///
/// Whether it is on is known to the device alone, so planes that someone else left enabled are switched off too.
class CLIPPLANE_API Vor_ClipPlane final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Vor_ClipPlane", MakeGuid("8A1EDDE5-FE61-486E-9FFB-6BE4CF291074")};

    Vor_ClipPlane();

    void CallChannel() override;
};
