#pragma once

#include "debugwriter/writer/MessageWriter.h"

#include <string>
#include <utility>
#include <vector>

/// The lines added to the quick log since the last call, the oldest first; 64 at most.
inline std::vector<std::string> TakeQuickLog()
{
    constexpr unsigned kSlots = CMessageWriter::MW_uiQuickLogMessages;
    CMessageWriter& writer = CMessageWriter::Instance();
    std::vector<std::string> lines;
    for (unsigned i = 0; i < kSlots; ++i) {
        MESSAGE& line = *writer.AtQLMessage((writer.AtParams()->qlWriteIndex + i) % kSlots);
        if (std::exchange(line.active, 0))
            lines.emplace_back(line.text);
    }
    return lines;
}

/// The debug line that was added last; empty if it has been taken before.
inline std::string TakeDebugLine()
{
    struct Access : CMessageWriter {
        using CMessageWriter::debugMessages;
    };
    constexpr unsigned kSlots = CMessageWriter::MW_uiDebugMessages;
    CMessageWriter& writer = CMessageWriter::Instance();
    MESSAGE& line = (writer.*&Access::debugMessages)[(writer.AtParams()->debugWriteIndex + kSlots - 1) % kSlots];
    return std::exchange(line.active, 0) ? line.text : "";
}
