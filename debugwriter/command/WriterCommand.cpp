/*
 * Runs the command's current mode with its links and the project's writer channel. The channel is
 * looked up anew for each call and on destruction, so no pointer to it outlives a call, and
 * without one both do nothing.
 */
#include "debugwriter/command/WriterCommand.h"

#include "debugwriter/writer/WriterChannel.h"
#include "framework/Plugin.h"

Vor_DebugMessageWriterCommand::Vor_DebugMessageWriterCommand()
    : CommandChannelInterface("MWPRC_"), ChannelExtension(this)
{
}

Vor_DebugMessageWriterCommand::~Vor_DebugMessageWriterCommand()
{
    if (auto* channel = FindChannel<Vor_DebugMessageWriter>(host))
        channel->ForceRestoreSingleton();
}

void Vor_DebugMessageWriterCommand::CallChannel()
{
    if (auto* channel = FindChannel<Vor_DebugMessageWriter>(host))
        RunMode(Inputs{LinkCursor(*this), *channel});
}

void Vor_DebugMessageWriterCommand::DoDependencyInit(Hx4_List* dependencies)
{
    // A mode can need the writer channel and the device, so both are declared as dependencies.
    AddChannelGuidDepend(Vor_DebugMessageWriter::kId.guid, dependencies);
    AddChannelGuidDepend(DeviceChannel::kId.guid, dependencies);
}

void Vor_DebugMessageWriterCommand::CCI_CreateChildLinks()
{
    // Two names that only stored projects hold. They stand for no mode and leave the links as they are.
    if (!IsCurrMode("Undefined") && !IsCurrMode("Initialize"))
        CommandChannelInterface::CCI_CreateChildLinks();
}

DEFINE_COMMAND_PLUGIN(Vor_DebugMessageWriterCommand, .category = 8)
