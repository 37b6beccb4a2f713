#pragma once

#include "tests/network/NetworkTest.h"

/// Talks to a server on loopback in hand-made datagrams, so that it can say what no real client would.
class RawPeer {
public:
    struct Message {
        int reliability;
        Bytes bytes;
    };

    explicit RawPeer(int serverPort);
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer();

    PlayerID Id() const;

    /// The first step of the handshake, from which on the server reads this peer's datagrams. True if it agreed.
    bool Knock();
    /// The rest of it, with a clock that is `clockLead` milliseconds ahead.
    void Join(int clockLead = 0);

    void SendDatagram(const Bytes& datagram);
    /// Numbers the datagram that holds these encoded messages.
    void SendData(const Bytes& messages);
    /// The datagram that SendData would send, to be sent later in the same order.
    Bytes Numbered(const Bytes& messages);
    /// One unreliable message.
    void Send(const Bytes& message);
    /// The next message that starts with `prefix`, while all nodes run; empty if none comes.
    Message Await(const Bytes& prefix);

private:
    Bytes ReceiveDatagram();

    SOCKET socket;
    sockaddr_in server{};
    unsigned datagramNumber = 0;
};

/// RakNet's own fields have the high byte first.
Bytes BigEndian(std::uint64_t value, int size);
Bytes Concatenated(std::initializer_list<Bytes> parts);
