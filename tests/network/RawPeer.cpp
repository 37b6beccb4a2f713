#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <MessageIdentifiers.h>
#include <PacketPriority.h>

#include <algorithm>

namespace {

const Bytes kSomeAddress{4, 0x80, 0xFF, 0xFF, 0xFE, 0, 1};
constexpr unsigned char kDataDatagram = 0x80;

sockaddr_in OnLoopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = kLoopback;
    address.sin_port = htons(static_cast<u_short>(port));
    return address;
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

RawPeer::RawPeer(int serverPort) : server(OnLoopback(serverPort))
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in own = OnLoopback(0);
    EXPECT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own)), 0);
    u_long nonBlocking = 1;
    ioctlsocket(socket, static_cast<long>(FIONBIO), &nonBlocking);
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
    return {kLoopback, ntohs(own.sin_port)};
}

bool RawPeer::Knock()
{
    const Bytes offlineMark = Concatenated({BigEndian(0x00FFFF00FEFEFEFE, 8), BigEndian(0xFDFDFDFD12345678, 8)});
    SendDatagram(Concatenated(
        {{ID_OPEN_CONNECTION_REQUEST_2}, offlineMark, kSomeAddress, BigEndian(1200, 2), BigEndian(Id().port, 8)}));
    Bytes reply;
    return Node::RunUntil([&] { return !(reply = ReceiveDatagram()).empty(); }) &&
           reply[0] == ID_OPEN_CONNECTION_REPLY_2;
}

void RawPeer::Join(int clockLead)
{
    Send(Concatenated({{ID_CONNECTION_REQUEST}, BigEndian(Id().port, 8), BigEndian(0, 8), {0}}));
    Await({ID_CONNECTION_REQUEST_ACCEPTED});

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
    unsigned char buffer[1500];
    const int size = recv(socket, reinterpret_cast<char*>(buffer), sizeof(buffer), 0);
    Bytes datagram(buffer, buffer + std::max(size, 0));
    // Without an acknowledgement the server soon stops sending.
    if (size > 4 && (buffer[0] & 0xE0) == kDataDatagram)
        SendDatagram({0xC0, 0, 1, 1, buffer[1], buffer[2], buffer[3]});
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
