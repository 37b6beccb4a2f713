#pragma once

#include "host/ValueChannels.h"

#ifdef Vor_SendPostData_EXPORTS
#define SENDPOSTDATA_API __declspec(dllexport)
#else
#define SENDPOSTDATA_API __declspec(dllimport)
#endif

/// Posts its linked texts and image as a web form whenever it is evaluated, and holds up the engine until the server
/// has answered. A field is named after its channel. The channel's own value counts the body's bytes that went out.
class SENDPOSTDATA_API Vor_SendPostData final : public Vor_FloatChannel {
public:
    static constexpr ChannelId kId{"SendPostData", MakeGuid("8CD823FE-F189-49A3-9B73-DA12207ADADF")};

    /// Where each link stands. The variables are one list, so the links behind it are reached past its entries.
    enum Position {
        kHost,
        kScript,
        kUserAgent,
        kVariables,
        kImage,
        kProgress,
        kErrorCode,
        kErrorText
    };

    Vor_SendPostData();

    void CallChannel() override;
    /// Unlike other float channels, this one does not store its value.
    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;
};
