#pragma once

#include "host/Channel.h"
#include "host/network/RakServer.h"

#include <memory>
#include <vector>

#ifdef Vor_RN_ServerEngine_EXPORTS
#define SERVERENGINE_API __declspec(dllexport)
#else
#define SERVERENGINE_API __declspec(dllimport)
#endif

/// Holds a project's servers, of which there are none at first. Evaluating it hands what they have received to each
/// channel of its list "packet handlers", while "[out] server index" says which server it was.
class SERVERENGINE_API Vor_RN_ServerEngine final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_ServerEngine", MakeGuid("52EE08FB-5DF5-47B0-AF19-DA82C0B9CE3D")};

    Vor_RN_ServerEngine();
    ~Vor_RN_ServerEngine() override;

    void CallChannel() override;

    /// 0 if there is a new server, which comes last.
    int AddNewServer();
    /// 0 if there was such a server. Those behind it move up.
    int RemoveServer(unsigned index);
    /// Null if there is none.
    RakServerInterface* GetServer(unsigned index);

    int isReady = 1;
    unsigned serverCount = 0;

private:
    std::vector<std::shared_ptr<RakServerInterface>> servers; // shared with a delivery whose trigger removes one
    bool isDelivering = false;
};
