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

    /// The first steps of the handshake, from which on the server reads this peer's datagrams. True if it agreed.
    bool Knock();
    /// The rest of it, with a clock that is `clockLead` milliseconds ahead.
    void Join(int clockLead = 0);
    /// The message of the handshake that asks to connect, and the one that confirms it once the server has accepted.
    Bytes ConnectionRequest() const;
    void Confirm(int clockLead = 0);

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

/// Senders to the server, each another port of the hosts 127.0.0.1, 127.0.0.2 and so on, by turns. The first `kept`
/// keep a socket each, so that they can shake hands and go on. Each of the others sends every datagram from a socket
/// of its own, on a port that the system picks, and closes it at once: so thousands of senders hold no more sockets
/// open than a login may have files.
class SenderPool {
public:
    SenderPool(int serverPort, int hosts, std::size_t size, std::size_t kept);
    SenderPool(const SenderPool&) = delete;
    SenderPool& operator=(const SenderPool&) = delete;
    ~SenderPool();

    std::size_t Size() const { return datagramNumbers.size(); }
    /// Has the first `count` of the kept senders begin a handshake, as RawPeer::Knock does, and send a datagram of
    /// `messages`, so that the server has grown what it keeps for them. True if the server agreed to all, and
    /// acknowledged each datagram.
    bool Knock(std::size_t count, const Bytes& messages);
    void Send(std::size_t sender, const Bytes& datagram);
    /// Numbers the datagram that holds these encoded messages, for this sender.
    void SendData(std::size_t sender, const Bytes& messages);

private:
    std::uint32_t HostOf(std::size_t sender) const;

    int hosts;
    std::vector<SOCKET> sockets; // of the kept senders
    std::vector<unsigned> datagramNumbers;
    Bytes scratch; // for the datagrams of SendData
    sockaddr_in server{};
};

/// Whether nobody holds the UDP port, on any address.
bool IsFreePort(int port);

/// The first request of a handshake, padded to `size` bytes: RakNet answers with as many, up to what it takes.
Bytes FirstRequest(std::size_t size);
/// A second request of the handshake as a client without security sends it, before the server asked for a cookie. It
/// names `sender`, which may be anybody, as the one who asks.
Bytes UnbiddenRequest(std::uint64_t sender);

/// RakNet's own fields have the high byte first.
Bytes BigEndian(std::uint64_t value, int size);
Bytes Concatenated(std::initializer_list<Bytes> parts);
