/*
 * Manages the rooms and openings that the fire manager holds. These modes need no model, so they
 * take their inputs directly and not through OnModel. Indices are checked against the current
 * count, and one that names nothing makes a mode do nothing, without a result code; a negative
 * index in RemoveRoom is the exception. The field lists at the top drive both the reading and the
 * writing of state.
 */
#include "fire/command/FireModes.h"

namespace {

// Getting and setting both walk this list, so it has to keep the order of roomState in RoomModes;
// swapping two fields here alone would show them under each other's labels.
constexpr std::array kRoomState = {&ROOMPARAMS::oxygen, &ROOMPARAMS::oxygenMax, &ROOMPARAMS::oxygenReplenishRatio,
                                   &ROOMPARAMS::temperature, &ROOMPARAMS::virtualVolume};
constexpr std::array kOpeningState = {&OPENINGPARAMS::oxygenExchangeRatio, &OPENINGPARAMS::temperatureExchangeRatio,
                                      &OPENINGPARAMS::openState};

std::optional<unsigned> ReadRoom(FireInputs& in)
{
    return in.Index(in.manager.GetRooms());
}

std::optional<unsigned> ReadOpening(FireInputs& in)
{
    return in.Index(in.manager.GetOpenings());
}

// ---- Rooms

void GetRooms(FireInputs in)
{
    in.Write(static_cast<float>(in.manager.GetRooms()));
}

void AddRoom(FireInputs in)
{
    RequireMemory(in.manager.Ext_RoomAdd());
    // A failed addition has thrown by now, so an index is written just for a room that was added.
    // The new room is the last: with three rooms before, the result is 4 - 1 = 3.
    in.Write(static_cast<float>(in.manager.GetRooms() - 1));
}

void RemoveRoom(FireInputs in)
{
    const auto index = in.Float();
    // From -1 down all rooms go, while -0.5 truncates to 0 and means the first room. An empty link
    // is no negative number and removes nothing.
    if (index && IsNegativeWhole(*index))
        in.manager.Ext_RoomRemoveAll();
    else if (const auto room = IndexBelow(in.manager.GetRooms(), index))
        in.manager.Ext_RoomRemove(*room);
}

void SetRoomMatrix(FireInputs in)
{
    const auto room = ReadRoom(in);
    // The matrix goes through the manager and not straight into the field, as the numbers in
    // SetRoomState do: a room also holds the inverse, which has to agree with it.
    if (const auto matrix = in.Matrix(); room && matrix)
        in.manager.Ext_RoomSetMatrix(*room, *matrix);
}

void UpdateRoom(FireInputs in)
{
    const auto room = ReadRoom(in);
    // A step of 0 passes; a negative or infinite one is dropped.
    if (const auto dt = in.Float(); room && IsTimeStep(dt))
        in.manager.Ext_UpdateRoom(*room, *dt, &in.particles);
}

void GetRoomState(FireInputs in)
{
    if (const auto room = ReadRoom(in))
        for (const auto field : kRoomState)
            in.Write(in.manager.AtRoomParams(*room)->*field);
}

void SetRoomState(FireInputs in)
{
    if (const auto room = ReadRoom(in))
        for (const auto field : kRoomState)
            in.Into(in.manager.AtRoomParams(*room)->*field);
}

// ---- Openings

void GetOpenings(FireInputs in)
{
    in.Write(static_cast<float>(in.manager.GetOpenings()));
}

void AddOpening(FireInputs in)
{
    const auto first = ReadRoom(in);
    // The opening records its two rooms by index. Its ratios and open state start from the
    // defaults of OPENINGPARAMS until OpeningSetState sets them.
    if (const auto second = ReadRoom(in); first && second)
        RequireMemory(in.manager.Ext_OpeningAdd({.room1Index = *first, .room2Index = *second}));
}

void RemoveOpening(FireInputs in)
{
    if (const auto opening = ReadOpening(in))
        in.manager.Ext_OpeningRemove(*opening);
}

void UpdateOpening(FireInputs in)
{
    const auto opening = ReadOpening(in);
    if (const auto dt = in.Float(); opening && IsTimeStep(dt))
        in.manager.Ext_UpdateOpening(*opening, *dt);
}

void GetOpeningState(FireInputs in)
{
    const auto index = ReadOpening(in);
    if (!index)
        return;
    const OPENINGPARAMS& opening = *in.manager.AtOpening(*index);
    // The two ends come first in the output. OpeningSetState has no links for them, so it cannot
    // move an opening to other rooms.
    in.Write(static_cast<float>(opening.room1Index));
    in.Write(static_cast<float>(opening.room2Index));
    for (const auto field : kOpeningState)
        in.Write(opening.*field);
}

void SetOpeningState(FireInputs in)
{
    if (const auto opening = ReadOpening(in))
        for (const auto field : kOpeningState)
            in.Into(in.manager.AtOpening(*opening)->*field);
}

} // namespace

ModeRows RoomModes()
{
    using namespace links;
    const Links room = Float("room index"), opening = Float("opening index"), dt = Float("frametime");
    const Links ends = {Float("room 1"), Float("room 2")};
    const Links roomState = {Float("oxygen"), Float("oxygen max"), Float("oxygen replenish ratio"),
                             Float("temperature"), Float("virtual volume")};
    const Links openingState = {Float("oxygen exchange ratio"), Float("temperature exchange ratio"),
                                Float("open state")};

    // Stored projects have the two counts and the added index as inputs, though they are written.
    // clang-format off
    return {
        {"RoomGetRooms",          "room :: get rooms",           Float("rooms"),            GetRooms},
        {"RoomAddToManager",      "room :: add to manager",      Float("added room index"), AddRoom},
        {"RoomRemoveFromManager", "room :: remove from manager", room,                      RemoveRoom},
        {"RoomSetMatrix",         "room :: set matrix",          {room, Matrix("matrix")},  SetRoomMatrix},
        {"RoomUpdate",            "room :: update",              {room, dt},                UpdateRoom},
        {"RoomGetState",          "room :: get state",           {room, Out(roomState)},    GetRoomState},
        {"RoomSetState",          "room :: set state",           {room, roomState},         SetRoomState},

        {"OpeningGetOpenings",       "opening :: get openings",        Float("openings"), GetOpenings},
        {"OpeningAddToManager",      "opening :: add to manager",      ends,              AddOpening},
        {"OpeningRemoveFromManager", "opening :: remove from manager", opening,           RemoveOpening},
        {"OpeningUpdate",            "opening :: update",              {opening, dt},     UpdateOpening},
        {"OpeningGetState",          "opening :: get state", {opening, Out({ends, openingState})}, GetOpeningState},
        {"OpeningSetState",          "opening :: set state", {opening, openingState},              SetOpeningState},
    };
    // clang-format on
}
