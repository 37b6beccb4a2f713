#pragma once

#include "demo/Scene.h"
#include "demo/Waiting.h"

/// A server that sends a matrix and a client that receives it, over the loopback address. They share one project here;
/// each half would be wired just the same on a machine of its own.
class NetworkRig {
public:
    /// Wires both halves. The client sets out to join the server, which the engines go on with as they are evaluated.
    NetworkRig(Scene& scene, Vor_MatrixChannel& sent, Vor_MatrixChannel& received);

    bool Joined() const { return connected.GetFloat() == 1; }
    /// Evaluates both engines until the client has joined, or for `patience` milliseconds at most.
    bool AwaitJoining(unsigned long long patience = kPatience) const;

    /// Sends the matrix. The serial number of the first is 1.
    int Send();
    /// Whether the last matrix sent has arrived.
    bool Arrived() const { return serialReceived.GetFloat() == serialSent.GetFloat(); }
    /// Evaluates both engines until the last matrix sent has arrived, or for `patience` milliseconds at most.
    bool AwaitArrival(unsigned long long patience = kPatience) const;

    /// Sends the matrix and waits for it, so that every run is the same.
    bool Exchange()
    {
        Send();
        return AwaitArrival();
    }

    Vor_FloatChannel& port;
    Vor_FloatChannel& delay; // milliseconds that the last packet was under way
    CallList send;
    CallList receive;

private:
    Hx4_Channel& WireServer(Scene& scene, Vor_MatrixChannel& sent);
    Hx4_Channel& WireClient(Scene& scene, Vor_MatrixChannel& received);
    bool Await(Vor_FloatChannel& value, float expected, unsigned long long patience) const;

    Vor_FloatChannel &serialSent, &serialReceived, &connected;
};
