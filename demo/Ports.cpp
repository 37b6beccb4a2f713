/*
 * Finds UDP ports by binding a short-lived socket and seeing what the system says. PickedPort and
 * IsFreePort each make one such probe, and OnAFreePort combines them to tell a port lost to
 * another program from a failure of the caller's own.
 */
#include "demo/Ports.h"

#include <winsock2.h>

namespace {

/// A UDP socket bound to `port` of every address, closed with the object. Port 0 lets the system pick one.
class ProbeSocket {
public:
    explicit ProbeSocket(int port)
    {
        WSADATA winsock;
        // Winsock counts its startups, so each successful one is paired with a WSACleanup in the
        // destructor, after the socket is closed.
        isStarted = WSAStartup(MAKEWORD(2, 2), &winsock) == 0;
        if (!isStarted)
            return;
        handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        isBound =
            handle != INVALID_SOCKET && bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }

    ~ProbeSocket()
    {
        if (handle != INVALID_SOCKET)
            closesocket(handle);
        if (isStarted)
            WSACleanup();
    }

    ProbeSocket(const ProbeSocket&) = delete;
    ProbeSocket& operator=(const ProbeSocket&) = delete;

    bool IsBound() const { return isBound; }

    /// 0 if the socket is not bound.
    int Port() const
    {
        // After binding to port 0, getsockname is what tells the port the system chose.
        sockaddr_in address{};
        int size = sizeof(address);
        if (!isBound || getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return 0;
        return ntohs(address.sin_port);
    }

private:
    bool isStarted = false, isBound = false;
    SOCKET handle = INVALID_SOCKET;
};

} // namespace

int PickedPort()
{
    // The temporary socket closes at the end of this statement, so the caller can bind the port.
    return ProbeSocket(0).Port();
}

bool IsFreePort(int port)
{
    return ProbeSocket(port).IsBound();
}

bool OnAFreePort(const std::function<bool(int port)>& use)
{
    constexpr int kTries = 8;
    for (int tried = 0; tried < kTries; ++tried) {
        const int port = PickedPort();
        if (port == 0)
            return false;
        if (use(port))
            return true;
        // If the port can still be bound, nobody took it, and another port would not help.
        if (IsFreePort(port))
            return false; // it failed for a reason of its own
    }
    return false;
}
