/*
 * Passes the events it overrides, and its own destruction, to one reporting function that puts the
 * channel's name in front. It has no other behaviour, so a test can read the order of events from
 * the messages.
 */
#include "framework/ChannelExtension.h"
#include "framework/Format.h"
#include "framework/Plugin.h"
#include "tests/samples/Samples.h"

/// A plain channel with a list between two links. It reports what happens to it through the host's messages.
class SampleChannel final : public ChannelExtension<SampleChannel>, public Vor_DX8_D3DDeviceUse {
public:
    static constexpr ChannelId kId = kSampleChannel;

    SampleChannel() : ChannelExtension(this)
    {
        using namespace links;
        SetChannelName(kId.name);
        CE_CreateChildLinks({Float("before"), List(Any("list")), Out(Text("after"))});
    }

    // "Known" means that a search of the host by type still finds this very channel; finding none,
    // or another one, counts as forgotten.
    ~SampleChannel() override { Report(FindChannel<SampleChannel>(host) == this ? "dies known" : "dies forgotten"); }

    void InvalidateDeviceObjects() override { Report("loses the device"); }
    void InvalidateDirectGraphics() override { Report("leaves the device"); }

private:
    void Report(const char* event)
    {
        // Without a host there is nowhere to report to, and the event passes silently.
        if (host)
            host->ShowDebugMessage(FormatToBuffer("%s %s", GetChannelName(), event));
    }
};

DEFINE_PLUGIN(SampleChannel, .category = 7)
