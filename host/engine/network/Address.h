/*
 * Converts between RakNet addresses and player IDs, with the IPv4 address copied as stored and the
 * port in host order.
 */
#pragma once

#include "host/network/PlayerID.h"

#include <RakNetTypes.h>

inline PlayerID ToPlayerID(const RakNet::SystemAddress& address)
{
    return {address.address.addr4.sin_addr.s_addr, address.GetPort()};
}

inline RakNet::SystemAddress ToAddress(PlayerID id)
{
    RakNet::SystemAddress address; // unassigned
    // The unassigned ID becomes RakNet's unassigned address.
    if (id != UnassignedPlayerID) {
        address.address.addr4.sin_addr.s_addr = id.binaryAddress;
        address.SetPortHostOrder(id.port);
    }
    return address;
}
