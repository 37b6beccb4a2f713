/*
 * Keeps the identifier of a network player and, while the details are on, shows its address and
 * port in two child links. SetPlayerID and SetUnassigned store the identifier and pass it on
 * through SetDetails. LoadChannel and SetDetailsOn rebuild the links through CreateChildLinks,
 * which declares them in the order in which SetDetails writes.
 */
#include "network/playerid/PlayerIdChannel.h"

#include "framework/LinkCursor.h"
#include "framework/Plugin.h"
#include "host/SavedBlocks.h"

namespace {

constexpr const char* kDetailsTag = "DON";
constexpr const char* kUnassignedTag = "UPID";
constexpr const char* kOldDetailsTag = "DETAILSON"; // from before there was a second setting

} // namespace

Vor_RN_PlayerID::Vor_RN_PlayerID()
{
    SetChannelName(kId.name);
}

bool Vor_RN_PlayerID::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveValue(saver, kDetailsTag, detailsOn);
    SaveValue(saver, kUnassignedTag, unassigned);
    return true;
}

bool Vor_RN_PlayerID::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    // The old tag stands for a file without the second setting, so `unassigned` then keeps its
    // present value.
    if (!LoadValue(loader, kOldDetailsTag, detailsOn)) {
        LoadValue(loader, kDetailsTag, detailsOn);
        LoadValue(loader, kUnassignedTag, unassigned);
    }
    // Has to follow the loading, because `detailsOn` decides whether there are links at all.
    CreateChildLinks();
    return true;
}

void Vor_RN_PlayerID::SetPlayerID(PlayerID id)
{
    // A constant channel ignores the new identifier, but its links are still written.
    if (!unassigned)
        playerId = id;
    SetDetails();
}

void Vor_RN_PlayerID::SetUnassigned(int on)
{
    if (on == unassigned)
        return;
    unassigned = on;
    SetChannelName(on ? "RN_UNASSIGNED_PlayerID" : kId.name);
    // Switching off leaves UnassignedPlayerID in place until the next SetPlayerID.
    if (on) {
        playerId = UnassignedPlayerID;
        SetDetails();
    }
}

int Vor_RN_PlayerID::IsUnassignedPlayerID() const
{
    return unassigned;
}

void Vor_RN_PlayerID::SetDetailsOn(int on)
{
    if (on == detailsOn)
        return;
    detailsOn = on;
    CreateChildLinks();
}

int Vor_RN_PlayerID::HasDetailsOn() const
{
    return detailsOn;
}

void Vor_RN_PlayerID::SetDetails()
{
    if (!detailsOn)
        return;
    ChildLinkAccess access(this);
    LinkCursor out(access);
    out.Write(DottedAddress(playerId).data());
    out.Write(static_cast<float>(playerId.port));
}

void Vor_RN_PlayerID::CreateChildLinks()
{
    // Fetched before the count is reset, so that links already there are declared again with their
    // existing info.
    ChildInfo* const existing[] = {GetChildInfo(0), GetChildInfo(1)};
    SetChildCreationCount(0);
    if (!detailsOn)
        return;

    // Stored projects have both as inputs, though the channel writes them.
    unsigned index = 0;
    const auto declare = [&](const ChannelId& type, const char* label) {
        ChildCreation cc;
        cc.existingInfo = existing[index];
        cc.useExistingInfo = cc.existingInfo != nullptr;
        DeclareChildLink(*this, type, index, &cc, label, 1, 0, 0);
    };
    declare(kIdOf<Vor_StringChannel>, "address");
    declare(kIdOf<Vor_FloatChannel>, "port");
}

DEFINE_PLUGIN(Vor_RN_PlayerID, .category = 11)
