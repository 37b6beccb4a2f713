#include "demo/rigs/NetworkRig.h"
#include "demo/rigs/VesselRig.h"
#include "demo/scenes/Boats.h"
#include "demo/scenes/DemoScene.h"

#include <string>

namespace {

using V = D3DXVECTOR3;

constexpr unsigned long long kMoment = 10; // milliseconds that a frame may wait for the network, a third of a frame

/// The server steers a powerboat round in a circle. What is drawn is the client's boat, which knows only the matrices
/// that it has been sent, and makes its spray from those.
class NetworkScene final : public DemoScene {
public:
    NetworkScene(int width, int height) : DemoScene(width, height, "network: the boat follows the matrices it receives")
    {
        AddSea(0.7f);
        update += boat.model;
        ClearLog();
        network.emplace(*this, steered, boat.pose);
        address = "127.0.0.1:" + std::to_string(std::lround(network->port.GetFloat()));
    }

private:
    void Animate(float time) override
    {
        constexpr float kRadius = 45, kSpeed = 14;
        const float turn = time * kSpeed / kRadius;
        const V outwards(std::cos(turn), 0, std::sin(turn)), heading(-outwards.z, 0, outwards.x);
        steered.SetMatrix(Afloat(plan, kRadius * outwards, heading));
        Exchange();

        const V seen = Row(boat.pose.GetMatrix(), 3), level(seen.x, 0, seen.z);
        Look(level + 20 * outwards + 14 * heading + V(0, 6, 0), level - 4 * heading + V(0, 2, 0));
    }

    /// Waits a moment at most, and otherwise shows what it waits for. The boat then stays where the last matrix that
    /// arrived put it, and moves on once the client has caught up. The first matrix goes out in the frame after the
    /// client has joined.
    void Exchange()
    {
        if (!network->Joined()) {
            const bool joined = network->AwaitJoining(kMoment);
            ShowStatus(joined ? "" : ("client: waiting to join the server at " + address).c_str());
            if (joined)
                Say(("client: connected to " + address).c_str());
            return;
        }
        const std::string serial = std::to_string(network->Send());
        ShowStatus(network->AwaitArrival(kMoment) ? "" : ("client: waiting for matrix " + serial).c_str());
    }

    void DrawSolids(Scenery& scenery) override
    {
        scenery.DrawSea();
        DrawPowerboat(scenery, boat.pose.GetMatrix());
    }

    const BoatPlan plan = BoatPlan::Powerboat();
    Vor_MatrixChannel& steered = Matrix(kIdentityMatrix);
    VesselRig boat{*this, plan, particles.frameTime};
    std::optional<NetworkRig> network;
    std::string address;
};

} // namespace

std::unique_ptr<DemoScene> MakeNetworkScene(int width, int height)
{
    return std::make_unique<NetworkScene>(width, height);
}
