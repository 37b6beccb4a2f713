#pragma once

#include "tests/network/NetworkTest.h"

#include <array>
#include <chrono>

/// Talks to a server on loopback in hand-made datagrams, so that it can say what no real client would.
class RawPeer {
public:
    struct Message {
        int reliability;
        Bytes bytes;
    };

    /// Sends from `port` of `host`, or from a free port of it.
    explicit RawPeer(int serverPort, std::uint32_t host = kLoopback, int port = 0);
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer();

    PlayerID Id() const;

    /// The first steps of the handshake, from which on the server reads this peer's datagrams. True if it agreed.
    bool Knock();
    /// The server's answer to the first request of a handshake, which holds the cookie to give back.
    Bytes Ask();
    /// Gives back the cookie in `answer` in the second request. True if the server took the request and gave this peer
    /// a place; else it dropped it.
    bool GiveBack(const Bytes& answer);
    /// The rest of it, with a clock that is `clockLead` milliseconds ahead.
    void Join(int clockLead = 0);
    /// The message of the handshake that asks to connect, and the one that confirms it once the server has accepted.
    Bytes ConnectionRequest() const;
    void Confirm(int clockLead = 0);
    /// Joins anew, as after the server has ended this peer's connection, without waiting: each call takes the
    /// handshake on as far as the server's answers allow, and asks again after a silence. True once it has joined.
    bool JoinWithoutWaiting();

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
    // Of JoinWithoutWaiting: what it sent last, when, and whether that was the request to connect
    Bytes joinRequest;
    unsigned joinRequestSentAt = 0;
    bool hasAskedToConnect = false;
};

/// Senders to the server, each another port of the hosts 127.0.0.`firstHost`, the next one and so on, by turns. The
/// first `kept` keep a socket each, so that they can shake hands and go on. Each of the others sends every datagram
/// from a socket of its own, on a port that the system picks, and closes it at once: so thousands of senders hold no
/// more sockets open than a login may have files.
class SenderPool {
public:
    SenderPool(int serverPort, int hosts, std::size_t size, std::size_t kept, int firstHost = 1);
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
    int firstHost;
    std::vector<SOCKET> sockets; // of the kept senders
    std::vector<unsigned> datagramNumbers;
    Bytes scratch; // for the datagrams of SendData
    sockaddr_in server{};
};

/// Begins handshakes from new ports of one host, `perSecond` of them, and gives back the cookie that each port is sent,
/// but goes no further: each takes a place in the server until it would time out.
class HandshakeHoarder {
public:
    HandshakeHoarder(int serverPort, std::uint32_t host, int perSecond);
    HandshakeHoarder(const HandshakeHoarder&) = delete;
    HandshakeHoarder& operator=(const HandshakeHoarder&) = delete;
    ~HandshakeHoarder();

    /// Begins those that are due, and gives back the cookies that have come.
    void Go();
    std::size_t Begun() const { return sockets.size(); }
    /// Second requests that the server answered as it answers one that it gives a place.
    std::size_t PlacesGiven() const { return placesGiven; }

private:
    std::vector<SOCKET> sockets;
    std::uint32_t host;
    int perSecond;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::size_t placesGiven = 0;
    sockaddr_in server{};
};

/// Pesters a peer that may come and go, from a thread of its own, and without waiting: each step begins a handshake
/// from a new port of loopback, and gives back the cookies that the ports of the last few steps were answered with, for
/// each of which a server takes a place.
class Pester {
public:
    explicit Pester(int port);
    Pester(const Pester&) = delete;
    Pester& operator=(const Pester&) = delete;
    ~Pester();

    void Step();

private:
    sockaddr_in target{};
    std::array<SOCKET, 8> asking; // by turns, each for as many steps
    std::size_t step = 0;
    std::uint64_t named = 0; // the clients that the requests name
};

/// A host on a port of loopback that answers the first steps of the handshakes that peers begin with it, as a server
/// with room does, but never answers the request to connect that follows: their attempts stay under way.
class SilentHost {
public:
    SilentHost();
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;
    ~SilentHost();

    int Port() const;
    /// Answers what has come. True once a peer has asked to connect, which it does once it has a place for this host.
    bool Answer();

private:
    SOCKET socket;
    bool isAsked = false;
};

/// The first request of a handshake, padded to `size` bytes: RakNet answers with as many, up to what it takes.
Bytes FirstRequest(std::size_t size);
/// A second request of the handshake as a client without security sends it, before the server asked for a cookie. It
/// names `sender`, which may be anybody, as the one who asks.
Bytes UnbiddenRequest(std::uint64_t sender);

/// RakNet's own fields have the high byte first.
Bytes BigEndian(std::uint64_t value, int size);
Bytes Concatenated(std::initializer_list<Bytes> parts);
