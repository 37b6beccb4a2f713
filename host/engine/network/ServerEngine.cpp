#include "host/network/ServerEngine.h"

#include "host/OutOfMemory.h"
#include "host/ValueChannels.h"
#include "host/engine/EnginePlugin.h"
#include "host/engine/network/HandlerList.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kServerIndexPosition = 1;

} // namespace

Vor_RN_ServerEngine::Vor_RN_ServerEngine()
{
    SetChannelName(kId.name);
    DeclareHandlerList(*this);
    ChildCreation serverIndex = DescribeLink(kServerIndexPosition, Vor_FloatChannel::kId, "[out] server index");
    serverIndex.isInput = 0;
    SetChildCreateType(serverIndex, kServerIndexPosition);
}

Vor_RN_ServerEngine::~Vor_RN_ServerEngine() = default;

void Vor_RN_ServerEngine::CallChannel()
{
    // A trigger may lead back here, and the later messages must not overtake the one that it is handling.
    if (std::exchange(isDelivering, true))
        return;
    // A trigger may also remove a server. One that moves up because of that has its turn in the next evaluation.
    for (std::size_t turn = 0; turn < servers.size(); ++turn) {
        const std::shared_ptr<RakServerInterface> server = servers[turn];
        server->Deliver([this, &server](Packet& packet) {
            if (auto* index = static_cast<Vor_FloatChannel*>(GetChildFromLinkPosition(kServerIndexPosition, 0)))
                index->SetFloat(static_cast<float>(std::ranges::find(servers, server) - servers.begin()));
            CallHandlers(*this, server.get(), nullptr, packet);
        });
    }
    isDelivering = false;
}

int Vor_RN_ServerEngine::AddNewServer()
{
    auto server = RakServerInterface::Create();
    if (!server || !TryAllocating([&] { servers.emplace_back(std::move(server)); }))
        return 1;
    ++serverCount;
    return 0;
}

int Vor_RN_ServerEngine::RemoveServer(unsigned index)
{
    if (index >= servers.size())
        return 1;
    servers[index]->Disconnect(NetworkPeer::kFarewellTime, 0);
    servers.erase(servers.begin() + index);
    --serverCount;
    return 0;
}

RakServerInterface* Vor_RN_ServerEngine::GetServer(unsigned index)
{
    return index < servers.size() ? servers[index].get() : nullptr;
}

DEFINE_ENGINE_PLUGIN(Vor_RN_ServerEngine)
