#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <MessageIdentifiers.h>
#include <PacketPriority.h>
#include <RakNetSocket2.h>
#include <RakNetVersion.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

const Bytes kSomeAddress{4, 0x80, 0xFF, 0xFF, 0xFE, 0, 1};
constexpr unsigned char kDataDatagram = 0x80;
constexpr unsigned char kAcknowledgement = 0xC0;
constexpr std::uint16_t kMtu = 1200;
constexpr std::size_t kUdpHeaderSize = 28; // which RakNet counts into the size of a datagram
/// As long as a second request, so that the answer is short.
constexpr std::size_t kShortRequestSize = 34;

sockaddr_in OnLoopback(int port, std::uint32_t address = kLoopback)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    socketAddress.sin_port = htons(static_cast<u_short>(port));
    return socketAddress;
}

Bytes OfflineMark()
{
    return Concatenated({BigEndian(0x00FFFF00FEFEFEFE, 8), BigEndian(0xFDFDFDFD12345678, 8)});
}

/// The fields of a second request after the cookie, if there is one: who asks, and from where.
Bytes RequestFields(std::uint64_t sender)
{
    return Concatenated({kSomeAddress, BigEndian(kMtu, 2), BigEndian(sender, 8)});
}

/// What a client without security answers to the server's first answer: the cookie in it, a flag of 0 for the
/// challenge that it does not send, and the fields. Empty for any other datagram.
Bytes SecondRequest(const Bytes& firstAnswer, std::uint64_t sender)
{
    constexpr std::size_t kCookieAt = 1 + 16 + 8 + 1; // behind the mark, the server's identifier and the flag
    if (firstAnswer.size() < kCookieAt + 4 || firstAnswer[0] != ID_OPEN_CONNECTION_REPLY_1)
        return {};
    const Bytes cookie(firstAnswer.begin() + kCookieAt, firstAnswer.begin() + kCookieAt + 4);
    return Concatenated({{ID_OPEN_CONNECTION_REQUEST_2}, OfflineMark(), cookie, {0}, RequestFields(sender)});
}

/// The next datagram from anybody, and who sent it; or nothing.
Bytes ReceivedFromAnybody(SOCKET socket, sockaddr_in& from)
{
    unsigned char buffer[1500];
    int fromSize = sizeof(from);
    const int size = recvfrom(socket, reinterpret_cast<char*>(buffer), sizeof(buffer), 0,
                              reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (size < 0)
        return {};
    return {buffer, buffer + size};
}

/// The next datagram from `sender`, or nothing. What comes from anybody else is dropped: a port that the system hands
/// out may have been another program's a moment ago, which somebody still sends to.
Bytes Received(SOCKET socket, const sockaddr_in& sender)
{
    for (;;) {
        sockaddr_in from{};
        Bytes datagram = ReceivedFromAnybody(socket, from);
        if (datagram.empty() || (from.sin_addr.s_addr == sender.sin_addr.s_addr && from.sin_port == sender.sin_port))
            return datagram;
    }
}

sockaddr_in OwnAddress(SOCKET bound)
{
    sockaddr_in own{};
    int size = sizeof(own);
    getsockname(bound, reinterpret_cast<sockaddr*>(&own), &size);
    return own;
}

// Wine binds a datagram socket that asks for any loopback address but 127.0.0.1 to all addresses, so what it sends
// comes from 127.0.0.1. The server's RakNet is told which address each bound port stands for, 127.0.0.1 too, so that
// what a closed socket left in that table never applies to a later socket on its port. Nothing is taken out on close:
// a datagram may still be on its way when its socket goes, and the next socket on the port overwrites the entry.
/// Also for threads other than the test's, where no expectation may be checked or exception thrown: `error` is 0, or
/// the error of the socket that could not be bound.
SOCKET UncheckedSocket(std::uint32_t address, int& error, int port = 0)
{
    const SOCKET bound = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in own = OnLoopback(port, address);
    error = 0;
    if (bound == INVALID_SOCKET || bind(bound, reinterpret_cast<const sockaddr*>(&own), sizeof(own)) != 0) {
        error = WSAGetLastError();
        return bound;
    }
    u_long nonBlocking = 1;
    ioctlsocket(bound, static_cast<long>(FIONBIO), &nonBlocking);
    RakNet::TestControls::StandInForAddress(ntohs(OwnAddress(bound).sin_port), address);
    return bound;
}

/// On `port`, or on one that the system picks. Throws if it cannot be bound, so that a test stops at the first socket
/// that fails, rather than going on with thousands that fail the same way.
SOCKET BoundSocket(std::uint32_t address, int port = 0)
{
    int error = 0;
    const SOCKET bound = UncheckedSocket(address, error, port);
    if (error != 0) {
        if (bound != INVALID_SOCKET)
            closesocket(bound);
        throw std::runtime_error("cannot bind a UDP socket to " + std::string(DottedAddress({address, 0}).data()) +
                                 ", error " + std::to_string(error));
    }
    return bound;
}

void SendTo(SOCKET from, const sockaddr_in& to, const Bytes& datagram)
{
    sendto(from, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

/// The messages of a datagram that holds no fragments.
std::vector<RawPeer::Message> MessagesIn(const Bytes& datagram)
{
    std::vector<RawPeer::Message> messages;
    if (datagram.empty() || (datagram[0] & 0xE0) != kDataDatagram)
        return messages;
    for (auto next = datagram.begin() + 4; next < datagram.end();) {
        constexpr int kHeaderSizes[] = {3, 10, 6, 10, 13}; // by reliability
        const int reliability = next[0] >> 5;
        const auto start = next + kHeaderSizes[reliability];
        next = start + (next[1] << 8 | next[2]) / 8;
        messages.push_back({reliability, {start, next}});
    }
    return messages;
}

} // namespace

Bytes BigEndian(std::uint64_t value, int size)
{
    Bytes bytes;
    while (size-- > 0)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * size)));
    return bytes;
}

Bytes Concatenated(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes FirstRequest(std::size_t size)
{
    Bytes request = Concatenated({{ID_OPEN_CONNECTION_REQUEST_1}, OfflineMark(), {RAKNET_PROTOCOL_VERSION}});
    request.resize(size);
    return request;
}

Bytes UnbiddenRequest(std::uint64_t sender)
{
    return Concatenated({{ID_OPEN_CONNECTION_REQUEST_2}, OfflineMark(), RequestFields(sender)});
}

RawPeer::RawPeer(int serverPort, std::uint32_t host, int port) : server(OnLoopback(serverPort))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    socket = BoundSocket(host, port);
}

RawPeer::~RawPeer()
{
    closesocket(socket);
    WSACleanup();
}

PlayerID RawPeer::Id() const
{
    const sockaddr_in own = OwnAddress(socket);
    return {own.sin_addr.s_addr, ntohs(own.sin_port)};
}

bool RawPeer::Knock()
{
    SendDatagram(FirstRequest(kMtu - kUdpHeaderSize));
    Bytes reply;
    Node::RunUntil([&] { return !(reply = ReceiveDatagram()).empty(); });
    const Bytes request = SecondRequest(reply, Id().port);
    if (request.empty())
        return false;
    SendDatagram(request);
    return Node::RunUntil([&] { return !(reply = ReceiveDatagram()).empty(); }) &&
           reply[0] == ID_OPEN_CONNECTION_REPLY_2;
}

Bytes RawPeer::Ask()
{
    SendDatagram(FirstRequest(kMtu - kUdpHeaderSize));
    Bytes answer;
    Node::RunUntil([&] { return !(answer = ReceiveDatagram()).empty(); });
    return answer;
}

// The server answers a first request whether or not this peer has a place, and answers each sender in turn: so the
// answer to the second request comes before that, or none does.
bool RawPeer::GiveBack(const Bytes& answer)
{
    SendDatagram(SecondRequest(answer, Id().port));
    SendDatagram(FirstRequest(kShortRequestSize));
    Bytes next;
    Node::RunUntil([&] { return !(next = ReceiveDatagram()).empty(); });
    return !next.empty() && next[0] == ID_OPEN_CONNECTION_REPLY_2;
}

void RawPeer::Join(int clockLead)
{
    Send(ConnectionRequest());
    Await({ID_CONNECTION_REQUEST_ACCEPTED});
    Confirm(clockLead);
}

Bytes RawPeer::ConnectionRequest() const
{
    return Concatenated({{ID_CONNECTION_REQUEST}, BigEndian(Id().port, 8), BigEndian(0, 8), {0}});
}

void RawPeer::Confirm(int clockLead)
{
    Bytes confirmation{ID_NEW_INCOMING_CONNECTION};
    for (int address = 0; address <= MAXIMUM_NUMBER_OF_INTERNAL_IDS; ++address)
        confirmation = Concatenated({confirmation, kSomeAddress});
    const RakNet::Time now = RakNet::GetTime();
    Send(Concatenated({confirmation, BigEndian(now, 8), BigEndian(now + clockLead, 8)}));
}

bool RawPeer::JoinWithoutWaiting()
{
    constexpr unsigned kSilence = 500; // milliseconds after which it asks again
    if (joinRequest.empty() || RakNet::GetTimeMS() - joinRequestSentAt > kSilence) {
        if (joinRequest.empty())
            joinRequest = FirstRequest(kMtu - kUdpHeaderSize);
        if (hasAskedToConnect)
            Send(ConnectionRequest());
        else
            SendDatagram(joinRequest);
        joinRequestSentAt = RakNet::GetTimeMS();
    }
    for (Bytes reply; !(reply = ReceiveDatagram()).empty();) {
        if (const Bytes request = SecondRequest(reply, Id().port); !request.empty()) {
            joinRequest = request;
            SendDatagram(joinRequest);
        } else if (reply[0] == ID_OPEN_CONNECTION_REPLY_2 && !hasAskedToConnect) {
            // A new connection numbers its datagrams from the start.
            datagramNumber = 0;
            hasAskedToConnect = true;
            Send(ConnectionRequest());
        } else if (hasAskedToConnect && std::ranges::any_of(MessagesIn(reply), [](const Message& message) {
                       return message.bytes.size() > 0 && message.bytes[0] == ID_CONNECTION_REQUEST_ACCEPTED;
                   })) {
            Confirm();
            joinRequest.clear();
            hasAskedToConnect = false;
            return true;
        } else {
            continue;
        }
        joinRequestSentAt = RakNet::GetTimeMS();
    }
    return false;
}

void RawPeer::SendDatagram(const Bytes& datagram)
{
    sendto(socket, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
           reinterpret_cast<const sockaddr*>(&server), sizeof(server));
}

void RawPeer::SendData(const Bytes& messages)
{
    SendDatagram(Numbered(messages));
}

Bytes RawPeer::Numbered(const Bytes& messages)
{
    Bytes number = BigEndian(datagramNumber++, 3);
    std::ranges::reverse(number);
    return Concatenated({{kDataDatagram}, number, messages});
}

void RawPeer::Send(const Bytes& message)
{
    SendData(Concatenated({{UNRELIABLE}, BigEndian(8 * message.size(), 2), message}));
}

Bytes RawPeer::ReceiveDatagram()
{
    Bytes datagram = Received(socket, server);
    // Without an acknowledgement the server soon stops sending.
    if (datagram.size() > 4 && (datagram[0] & 0xE0) == kDataDatagram)
        SendDatagram({kAcknowledgement, 0, 1, 1, datagram[1], datagram[2], datagram[3]});
    return datagram;
}

RawPeer::Message RawPeer::Await(const Bytes& prefix)
{
    Message found{};
    Node::RunUntil([&] {
        for (const Message& message : MessagesIn(ReceiveDatagram()))
            if (std::ranges::mismatch(prefix, message.bytes).in1 == prefix.end())
                found = message;
        return !found.bytes.empty();
    });
    return found;
}

SenderPool::SenderPool(int serverPort, int hosts, std::size_t size, std::size_t kept, int firstHost)
    : hosts(hosts), firstHost(firstHost), datagramNumbers(size), server(OnLoopback(serverPort))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    for (std::size_t sender = 0; sender < std::min(kept, size); ++sender)
        sockets.push_back(BoundSocket(HostOf(sender)));
    scratch.reserve(kMtu);
}

bool SenderPool::Knock(std::size_t count, const Bytes& messages)
{
    // A few at a time, since the server's socket holds only so many first requests.
    constexpr std::size_t kBatch = 64;
    constexpr std::size_t kRoundsBetweenTries = 50;
    if (count > sockets.size())
        throw std::logic_error("only the kept senders can shake hands");
    for (std::size_t first = 0; first < count; first += kBatch) {
        const std::size_t end = std::min(first + kBatch, count);
        std::vector<bool> knocked(end - first);
        std::size_t round = 0;
        const bool allKnocked = Node::RunUntil([&] {
            for (std::size_t sender = first; sender < end; ++sender) {
                if (knocked[sender - first])
                    continue;
                if (round % kRoundsBetweenTries == 0)
                    Send(sender, FirstRequest(kShortRequestSize));
                const Bytes answer = Received(sockets[sender], server);
                if (const Bytes request = SecondRequest(answer, sender + 1); !request.empty())
                    Send(sender, request);
                if (!answer.empty() && answer[0] == ID_OPEN_CONNECTION_REPLY_2)
                    SendData(sender, messages);
                knocked[sender - first] = !answer.empty() && (answer[0] & 0xE0) == kAcknowledgement;
            }
            ++round;
            return std::ranges::find(knocked, false) == knocked.end();
        });
        if (!allKnocked)
            return false;
    }
    return true;
}

SenderPool::~SenderPool()
{
    for (const SOCKET bound : sockets)
        closesocket(bound);
    WSACleanup();
}

// Into a buffer that is kept, so that a flood takes no memory.
void SenderPool::SendData(std::size_t sender, const Bytes& messages)
{
    const unsigned number = datagramNumbers[sender]++;
    scratch.assign({kDataDatagram, static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                    static_cast<unsigned char>(number >> 16)});
    scratch.insert(scratch.end(), messages.begin(), messages.end());
    Send(sender, scratch);
}

void SenderPool::Send(std::size_t sender, const Bytes& datagram)
{
    const SOCKET from = sender < sockets.size() ? sockets[sender] : BoundSocket(HostOf(sender));
    sendto(from, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
           reinterpret_cast<const sockaddr*>(&server), sizeof(server));
    if (sender >= sockets.size())
        closesocket(from);
}

std::uint32_t SenderPool::HostOf(std::size_t sender) const
{
    return htonl(INADDR_LOOPBACK + static_cast<u_long>(firstHost - 1) +
                 static_cast<u_long>(sender % static_cast<std::size_t>(hosts)));
}

HandshakeHoarder::HandshakeHoarder(int serverPort, std::uint32_t host, int perSecond)
    : host(host), perSecond(perSecond), server(OnLoopback(serverPort))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
}

HandshakeHoarder::~HandshakeHoarder()
{
    for (const SOCKET bound : sockets)
        closesocket(bound);
    WSACleanup();
}

void HandshakeHoarder::Go()
{
    // Ten seconds' worth, after which the first places would be free again.
    const std::size_t most = 10 * static_cast<std::size_t>(perSecond);
    const auto due = static_cast<std::size_t>(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * perSecond + 1);
    const auto send = [&](SOCKET from, const Bytes& datagram) {
        sendto(from, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
               reinterpret_cast<const sockaddr*>(&server), sizeof(server));
    };
    while (sockets.size() < std::min(due, most)) {
        sockets.push_back(BoundSocket(host));
        send(sockets.back(), FirstRequest(kShortRequestSize));
    }
    // Each names a client of its own, as a client on another port would.
    constexpr std::uint64_t kFirstClient = 0xF1'0000;
    for (std::size_t port = 0; port < sockets.size(); ++port)
        for (Bytes answer; !(answer = Received(sockets[port], server)).empty();) {
            if (answer[0] == ID_OPEN_CONNECTION_REPLY_2)
                ++placesGiven;
            else if (const Bytes request = SecondRequest(answer, kFirstClient + port); !request.empty())
                send(sockets[port], request);
        }
}

Pester::Pester(int port) : target(OnLoopback(port))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    asking.fill(INVALID_SOCKET);
}

Pester::~Pester()
{
    for (const SOCKET port : asking)
        closesocket(port);
    WSACleanup();
}

void Pester::Step()
{
    for (const SOCKET port : asking)
        if (const Bytes request = SecondRequest(Received(port, target), ++named); !request.empty())
            SendTo(port, target, request);
    SOCKET& next = asking[step++ % asking.size()];
    closesocket(next);
    int error = 0;
    next = UncheckedSocket(kLoopback, error);
    if (error != 0) {
        closesocket(next);
        next = INVALID_SOCKET;
        return;
    }
    SendTo(next, target, FirstRequest(kShortRequestSize));
}

SilentHost::SilentHost()
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    socket = BoundSocket(kLoopback);
}

SilentHost::~SilentHost()
{
    closesocket(socket);
    WSACleanup();
}

int SilentHost::Port() const
{
    return ntohs(OwnAddress(socket).sin_port);
}

bool SilentHost::Answer()
{
    const Bytes guid = BigEndian(0x5E'0000u + static_cast<unsigned>(Port()), 8);
    for (;;) {
        sockaddr_in from{};
        const Bytes datagram = ReceivedFromAnybody(socket, from);
        if (datagram.empty())
            return isAsked;
        if (datagram[0] == ID_OPEN_CONNECTION_REQUEST_1)
            SendTo(socket, from,
                   Concatenated({{ID_OPEN_CONNECTION_REPLY_1}, OfflineMark(), guid, {0}, BigEndian(kMtu, 2)}));
        else if (datagram[0] == ID_OPEN_CONNECTION_REQUEST_2)
            SendTo(socket, from,
                   Concatenated(
                       {{ID_OPEN_CONNECTION_REPLY_2}, OfflineMark(), guid, kSomeAddress, BigEndian(kMtu, 2), {0}}));
        else if ((datagram[0] & 0xE0) == kDataDatagram)
            isAsked = true;
    }
}
