#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <MessageIdentifiers.h>
#include <PacketPriority.h>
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

/// The next datagram from `sender`, or nothing. What comes from anybody else is dropped: a port that the system hands
/// out may have been another program's a moment ago, which somebody still sends to.
Bytes Received(SOCKET socket, const sockaddr_in& sender)
{
    unsigned char buffer[1500];
    for (;;) {
        sockaddr_in from{};
        int fromSize = sizeof(from);
        const int size = recvfrom(socket, reinterpret_cast<char*>(buffer), sizeof(buffer), 0,
                                  reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0)
            return {};
        if (from.sin_addr.s_addr == sender.sin_addr.s_addr && from.sin_port == sender.sin_port)
            return {buffer, buffer + size};
    }
}

/// On a port that the system picks. Throws if there is none, so that a test stops at the first socket that fails,
/// rather than going on with thousands that fail the same way.
SOCKET BoundSocket(std::uint32_t address)
{
    const SOCKET bound = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in own = OnLoopback(0, address);
    if (bound == INVALID_SOCKET || bind(bound, reinterpret_cast<const sockaddr*>(&own), sizeof(own)) != 0) {
        const int error = WSAGetLastError();
        if (bound != INVALID_SOCKET)
            closesocket(bound);
        throw std::runtime_error("cannot bind a UDP socket to " + std::string(DottedAddress({address, 0}).data()) +
                                 ", error " + std::to_string(error));
    }
    u_long nonBlocking = 1;
    ioctlsocket(bound, static_cast<long>(FIONBIO), &nonBlocking);
    return bound;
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

bool IsFreePort(int port)
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    const SOCKET probe = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in anywhere = OnLoopback(port, htonl(INADDR_ANY));
    const bool isFree =
        probe != INVALID_SOCKET && bind(probe, reinterpret_cast<const sockaddr*>(&anywhere), sizeof(anywhere)) == 0;
    closesocket(probe);
    WSACleanup();
    return isFree;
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

RawPeer::RawPeer(int serverPort) : server(OnLoopback(serverPort))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    socket = BoundSocket(kLoopback);
}

RawPeer::~RawPeer()
{
    closesocket(socket);
    WSACleanup();
}

PlayerID RawPeer::Id() const
{
    sockaddr_in own{};
    int size = sizeof(own);
    getsockname(socket, reinterpret_cast<sockaddr*>(&own), &size);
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

SenderPool::SenderPool(int serverPort, int hosts, std::size_t size, std::size_t kept)
    : hosts(hosts), datagramNumbers(size), server(OnLoopback(serverPort))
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
    return htonl(INADDR_LOOPBACK + static_cast<u_long>(sender % static_cast<std::size_t>(hosts)));
}
