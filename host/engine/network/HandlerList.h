// The link through which both network engines reach a project's packet handlers.

#pragma once

#include "host/engine/DeclareInput.h"
#include "host/network/PacketHandler.h"

// Declaring and calling share this position. Saved projects store links by position, so moving it
// would misplace their handlers.
inline constexpr int kHandlerListPosition = 0;

inline void DeclareHandlerList(Hx4_Channel& engine)
{
    engine.SetChildCreateType(DescribeLink(ChildCreation::kList, PacketHandler::kId, "packet handlers"),
                              kHandlerListPosition);
}

// Offers the packet to every handler in list order, skipping empty entries. The count is read anew
// each time, since a handler may change the list.
inline void CallHandlers(const Hx4_Channel& engine, RakServerInterface* server, RakClient* client, Packet& packet)
{
    for (int entry = 0; entry < engine.GetChildLinkPositionCount(kHandlerListPosition); ++entry)
        if (auto* handler = static_cast<PacketHandler*>(engine.GetChildFromLinkPosition(kHandlerListPosition, entry)))
            handler->HandlePacket(server, client, &packet);
}
