/*
 * Writes the values of a list of channels into a packet, reads them back, resets the packet or
 * tells its size. CallChannel takes the packet from link 0 for all modes alike and passes it to
 * the current one; a mode's second link, if it has one, is at position 1. Writing and reading
 * share ForEachValue, so both go through the list in the same order and pass over the same types.
 */
#include "network/command/PacketCommand.h"

#include "framework/LinkCursor.h"
#include "framework/Plugin.h"
#include "network/command/DataList.h"
#include "network/packet/PacketChannel.h"
#include "network/timestamp/TimeStampChannel.h"

namespace {

using Command = Vor_RN_PacketCommand;

/// Channels of other types are passed over, player identifiers among them.
template <class Visit>
void ForEachValue(const Command& command, Visit visit)
{
    // Whatever is passed as the visitor must accept every type named here, as it is compiled for
    // each of them.
    ForEachEntry<Vor_FloatChannel, Vor_StringChannel, Vor_VectorChannel, Vor_MatrixChannel, Vor_RN_TimeStamp>(command,
                                                                                                              1, visit);
}

void Write(Command& command, Vor_RN_Packet& packet)
{
    // A read-only packet stays as it is, and nothing tells the project so.
    if (!packet.readOnly)
        ForEachValue(command, [&](auto* source) { packet.Write(source); });
}

void Read(Command& command, Vor_RN_Packet& packet)
{
    // The values come out in the order of the list, so it must have the same types in the same
    // order as the list that was written.
    ForEachValue(command, [&](auto* target) { packet.Read(target); });
}

void Reset(Command&, Vor_RN_Packet& packet)
{
    packet.Reset();
}

void GetBytesUsed(Command& command, Vor_RN_Packet& packet)
{
    // The cursor starts behind the packet. A partly filled byte counts as a whole one: 9 bits give
    // 2.
    LinkCursor(command, 1).Write(static_cast<float>(packet.bitStream.GetNumberOfBytesUsed()));
}

std::vector<Command::Mode> MakeModes()
{
    using namespace links;
    const Links packet = Channel<Vor_RN_Packet>("packet");

    // clang-format off
    return {
        {"Write",        "write data into the packet", {Out(packet), DataList()},          Write},
        {"Read",         "read data from the packet",  {packet, DataList()},               Read},
        {"Reset",        "reset packet content",       packet,                             Reset},
        {"GetBytesUsed", "get bytes used",             {packet, Out(Float("bytes used"))}, GetBytesUsed},
    };
    // clang-format on
}

} // namespace

std::span<const Command::Mode> Vor_RN_PacketCommand::Modes()
{
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}

Vor_RN_PacketCommand::Vor_RN_PacketCommand() : CommandChannelInterface("RN_PC_"), ChannelExtension(this) {}

void Vor_RN_PacketCommand::CallChannel()
{
    // Without a packet no mode runs, which is why the functions above can take it by reference.
    if (auto* packet = LinkCursor(*this).Channel<Vor_RN_Packet>())
        RunMode(*this, *packet);
}

void Vor_RN_PacketCommand::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(kIdOf<Vor_RN_Packet>.guid, dependencies);
    AddChannelGuidDepend(kId.guid, dependencies);
}

DEFINE_COMMAND_PLUGIN(Vor_RN_PacketCommand, .category = 11)
