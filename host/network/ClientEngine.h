#pragma once

#include "host/Channel.h"
#include "host/network/RakClient.h"

#include <memory>

#ifdef Vor_RN_ClientEngine_EXPORTS
#define CLIENTENGINE_API __declspec(dllexport)
#else
#define CLIENTENGINE_API __declspec(dllimport)
#endif

/// Holds a project's client. Evaluating it hands what that has received to each channel of its list "packet handlers".
class CLIENTENGINE_API Vor_RN_ClientEngine final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_ClientEngine", MakeGuid("A9D23034-44BE-4F27-9816-9D5C9A8E2A1C")};

    Vor_RN_ClientEngine();
    ~Vor_RN_ClientEngine() override;

    void CallChannel() override;

    RakClient* rakClient = nullptr;
    int isReady = 0; // stays 0 if there was no memory for the client

private:
    std::unique_ptr<RakClient> ownedClient;
    bool isDelivering = false;
};
