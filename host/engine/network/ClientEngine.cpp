#include "host/network/ClientEngine.h"

#include "host/engine/EnginePlugin.h"
#include "host/engine/network/HandlerList.h"

#include <utility>

Vor_RN_ClientEngine::Vor_RN_ClientEngine() : ownedClient(RakClient::Create())
{
    SetChannelName(kId.name);
    DeclareHandlerList(*this);
    rakClient = ownedClient.get();
    isReady = rakClient != nullptr;
}

Vor_RN_ClientEngine::~Vor_RN_ClientEngine() = default;

void Vor_RN_ClientEngine::CallChannel()
{
    // A trigger may lead back here, and the later messages must not overtake the one that it is handling.
    if (!isReady || std::exchange(isDelivering, true))
        return;
    rakClient->Deliver([this](Packet& packet) { CallHandlers(*this, nullptr, rakClient, packet); });
    isDelivering = false;
}

DEFINE_ENGINE_PLUGIN(Vor_RN_ClientEngine)
