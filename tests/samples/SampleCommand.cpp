/*
 * Offers a table of modes that read their links, write results or allocate memory, and picks one
 * per call. Links are taken through a cursor in the order in which the table lists them, so a
 * mode's function and its row have to agree. The channel's own float tells how a call went.
 */
#include "framework/CommandChannelInterface.h"
#include "framework/LinkCursor.h"
#include "framework/Plugin.h"
#include "tests/samples/Samples.h"

#include <string>
#include <vector>

class SampleCommand final : public CommandChannelInterface<SampleCommand>, public ChannelExtension<SampleCommand> {
public:
    static constexpr ChannelId kId = kSampleCommand;
    using Mode = CommandMode<SampleCommand&>;

    SampleCommand() : CommandChannelInterface("SAMPLE_"), ChannelExtension(this) {}

    static std::span<const Mode> Modes();

    void CallChannel() override
    {
        // A value of 2 marks a call for which no mode ran; Add leaves 0 or 5 instead.
        if (!RunMode(*this))
            SetFloat(2.0f);
    }

    /// "Gather" fetches the records of its links itself, and so keeps its connections without having been loaded.
    void CCI_CreateChildLinks() override
    {
        // Has to come before the base class creates the links.
        if (IsCurrMode("Gather"))
            InterceptExistingChildLinks();
        CommandChannelInterface::CCI_CreateChildLinks();
    }

private:
    void Add()
    {
        LinkCursor cursor(*this);
        const auto a = cursor.Float();
        const auto b = cursor.Float();
        // 0 if both terms were there and the sum could be written, otherwise 5. The reads above
        // come first, so the cursor has reached the third link.
        SetFloat(a && b && cursor.Write(*a + *b) ? 0.0f : 5.0f);
    }

    void Scale()
    {
        LinkCursor cursor(*this);
        // A missing factor counts as 1 and passes the vector on unchanged; a missing vector means
        // that nothing is written.
        const float factor = cursor.Float().value_or(1.0f);
        if (const auto vector = cursor.Vector())
            cursor.Write(*vector * factor);
    }

    // Keeps what it has and adds 1000 bytes per call, so three calls leave 3000 held until the
    // channel is destroyed.
    void Allocate() { memory.resize(memory.size() + 1000); }

    std::vector<char> memory;
};

std::span<const SampleCommand::Mode> SampleCommand::Modes()
{
    // As long as the longest real table, with the same action in the first and the last row.
    constexpr std::size_t kModeCount = 65;

    // Built once, on first use, and kept for good, so the returned span stays valid.
    static const std::vector<Mode> modes = [] {
        using namespace links;
        const Links sum = {Float("a"), Float("b"), Out(Float("sum"))};
        std::vector<Mode> table = {
            {"Add", "add", sum, &SampleCommand::Add},
            {"Scale", "scale", {Float("factor"), Vector("vector"), Out(Vector("scaled"))}, &SampleCommand::Scale},
            {"Gather", "gather", {Channel<SampleCommand>("peer"), List(Float("values")), Matrix("frame")}, nullptr},
            {"Allocate", "allocate", {}, &SampleCommand::Allocate},
        };
        // The four rows above are followed by Filler4 to Filler63, which makes 64; the last row is
        // then number 65.
        while (table.size() < kModeCount - 1) {
            const std::string name = "Filler" + std::to_string(table.size());
            table.push_back({name, name, {}, nullptr});
        }
        table.push_back({"AddLast", "add, from the last row", sum, &SampleCommand::Add});
        return table;
    }();
    return modes;
}

DEFINE_COMMAND_PLUGIN(SampleCommand, .category = 9)
