// Commits, on request, the faults that the tested build must not let pass.

#include "framework/CommandChannelInterface.h"
#include "framework/Plugin.h"
#include "tests/samples/Samples.h"

#include <climits>
#include <vector>

namespace {

// Being volatile, these keep the compiler from seeing a fault or optimising it away.
char* volatile block;
volatile int sink;

// The offset is cut to a whole number; 0 to 19 stay inside the block, and 20 is the first byte
// past it.
void WriteAt(float offset)
{
    block = new char[20]();
    block[static_cast<int>(offset)] = 1;
    delete[] block;
}

// Offsets 0 to 31 are inside. The result goes to `sink`, so the read has to take place.
void ReadAt(float offset)
{
    block = new char[32]();
    sink = block[static_cast<int>(offset)] == 0;
    delete[] block;
}

void ReadFreed(float freeFirst)
{
    block = new char[32]();
    if (freeFirst > 0.0f)
        delete[] block;
    sink = block[0] == 0; // NOLINT(clang-analyzer-cplusplus.NewDelete)
}

void Index(float index)
{
    std::vector<int> elements(100);
    // Shrinking a vector keeps its capacity, so indices 3 to 99 still fall into memory that it
    // owns. Only a check against its size can notice them, not one that watches the edges of heap
    // blocks.
    elements.resize(3);
    sink = elements[static_cast<int>(index)];
}

} // namespace

class FaultyCommand final : public CommandChannelInterface<FaultyCommand> {
public:
    static constexpr ChannelId kId = kFaultyCommand;

    FaultyCommand() : CommandChannelInterface("FAULT_") {}

    static std::span<const CommandMode<float>> Modes()
    {
        static const Links amount = links::Float("amount");
        // All rows share one link, whose value becomes the argument of the action. An amount of 0
        // is harmless in "Overflow" and 1 is enough to overflow; "Cast" needs a value that no int
        // can hold, such as 3e9.
        static const CommandMode<float> modes[] = {
            {"Write", "write into 20 bytes", amount, WriteAt},
            {"Read", "read from 32 bytes", amount, ReadAt},
            {"ReadFreed", "read, after freeing if set", amount, ReadFreed},
            {"Index", "index 3 elements", amount, Index},
            {"Overflow", "add to INT_MAX", amount, [](float value) { sink = INT_MAX + static_cast<int>(value); }},
            {"Cast", "cast to int", amount, [](float value) { sink = static_cast<int>(value); }},
        };
        return modes;
    }

    void CallChannel() override
    {
        // With nothing linked there is no amount, and no mode runs.
        if (auto* amount = static_cast<Vor_FloatChannel*>(GetChild(0)))
            RunMode(amount->GetFloat());
    }
};

DEFINE_COMMAND_PLUGIN(FaultyCommand, .category = 1)
