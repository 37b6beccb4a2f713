#pragma once

#include "demo/Scene.h"

/// A server that sends a matrix and a client that receives it, over the loopback address. They share one project here;
/// each half would be wired just the same on a machine of its own.
class NetworkRig {
public:
    /// Returns when the client has joined.
    NetworkRig(Scene& scene, Vor_MatrixChannel& sent, Vor_MatrixChannel& received);

    /// Sends the matrix, and evaluates both engines until it has arrived, or until waiting counts as a hang. A real
    /// project would not wait; we do, so that every run is the same.
    bool Exchange();

    Vor_FloatChannel& port;
    Vor_FloatChannel& delay; // milliseconds that the last packet was under way
    CallList send;
    CallList receive;

private:
    Hx4_Channel& WireServer(Scene& scene, Vor_MatrixChannel& sent);
    Hx4_Channel& WireClient(Scene& scene, Vor_MatrixChannel& received);
    bool Await(Vor_FloatChannel& value, float expected) const;

    Vor_FloatChannel &serialSent, &serialReceived, &connected;
};
