#pragma once

#include "framework/ChannelExtension.h"
#include "framework/CommandChannelInterface.h"
#include "framework/LinkCursor.h"

#ifdef Vor_DebugMessageWriterCommand_EXPORTS
#define DEBUGWRITERCOMMAND_API __declspec(dllexport)
#else
#define DEBUGWRITERCOMMAND_API __declspec(dllimport)
#endif

class Vor_DebugMessageWriter;

/// Drives the message writer and the debug renderer. It needs a writer channel in the project and reports nothing:
/// a mode whose input is missing or out of range has no effect.
class DEBUGWRITERCOMMAND_API Vor_DebugMessageWriterCommand final
    : public CommandChannelInterface<Vor_DebugMessageWriterCommand>,
      public ChannelExtension<Vor_DebugMessageWriterCommand> {
public:
    static constexpr ChannelId kId{"quon_MWPRCommand", MakeGuid("0438A114-59DD-4C72-8A1F-AE5C96A9D806")};

    /// What a mode works with: its links, and the project's writer channel.
    struct Inputs : LinkCursor {
        Vor_DebugMessageWriter& channel;
    };
    using Mode = CommandMode<Inputs>;
    static std::span<const Mode> Modes();

    Vor_DebugMessageWriterCommand();
    ~Vor_DebugMessageWriterCommand() override;

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
    void CCI_CreateChildLinks() override;
};
