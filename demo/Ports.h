#pragma once

#include <functional>

/// A UDP port of every address that the system gave a socket of ours a moment ago. Nothing keeps another program from
/// taking it once that socket has closed.
int PickedPort();

/// Whether a UDP socket of every address could be bound to `port` just now.
bool IsFreePort(int port);

/// For what has to be told a port, rather than bind one of the system's choosing: calls `use` with a port that the
/// system picked, and with another only when `use` failed and somebody else holds the port, at most eight times. True
/// once `use` succeeds.
bool OnAFreePort(const std::function<bool(int port)>& use);
