// The faults that cmake/RakNetPatches.cmake mends. Without the patches these tests hang or crash.

#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

namespace {

Bytes Fragment(std::uint32_t count, int message, std::uint32_t index, const Bytes& content = {134}, int bits = 0)
{
    return Concatenated({{0x10},
                         BigEndian(bits != 0 ? bits : 8 * content.size(), 2),
                         BigEndian(count, 4),
                         BigEndian(message, 2),
                         BigEndian(index, 4),
                         content});
}

class HostileDatagram : public testing::Test {
protected:
    HostileDatagram() { EXPECT_TRUE(stranger.Knock()); }

    /// Its datagrams come behind the stranger's, so the server has dealt with those.
    bool StillServes() { return RawPeer(server.port).Knock(); }

    ServerNode server;
    RawPeer stranger{server.port};
};

TEST_F(HostileDatagram, ANakForEveryNumberDoesNotKeepTheServerLooping)
{
    stranger.SendDatagram({0xA0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(StillServes());
}

// RakNet itself refuses an ACK that includes the very last number, but not one that stops just short of it.
TEST_F(HostileDatagram, AcksForAlmostEveryNumberDoNotKeepTheServerLooping)
{
    Bytes datagram{0xC0, 0, 200};
    for (int range = 0; range < 200; ++range)
        datagram = Concatenated({datagram, {0, 0, 0, 0, 0xFE, 0xFF, 0xFF}});
    for (int copy = 0; copy < 10; ++copy)
        stranger.SendDatagram(datagram);
    EXPECT_TRUE(StillServes());
}

TEST_F(HostileDatagram, AFragmentCountSizesNoLargeAllocation)
{
    heap::TakeLargestRequest();
    for (int message = 0; const std::uint32_t count : {1'000'000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        stranger.SendData(Fragment(count, message++, 0));
    EXPECT_TRUE(StillServes());
    EXPECT_LT(heap::TakeLargestRequest(), 1'000'000u);
}

TEST_F(HostileDatagram, ALaterFragmentCannotRaiseTheCountToWritePastTheTable)
{
    stranger.SendData(Concatenated({Fragment(2, 0, 0), Fragment(100, 0, 99)}));
    EXPECT_TRUE(StillServes());
}

TEST_F(HostileDatagram, UnfinishedMessagesCannotPileUp)
{
    Bytes fragments;
    for (int message = 0; message < 100; ++message)
        fragments = Concatenated({fragments, Fragment(32768, message, 0)});
    // Each that is opened takes two blocks.
    const std::size_t blocks = heap::CountAllocations([&] {
        stranger.SendData(fragments);
        EXPECT_TRUE(StillServes());
    });
    EXPECT_LT(blocks, 150u);
}

// A refused fragment has been acknowledged, so its message would never be whole, and the rest would wait for it.
TEST_F(HostileDatagram, OnlyFragmentsOfWholeBytesAreJoinedAndAnyOtherEndsTheConnection)
{
    stranger.Join();
    server.Await(1);
    stranger.SendData(Concatenated({Fragment(2, 0, 0, {134}), Fragment(2, 0, 1, {101})}));
    EXPECT_EQ(server.Await(1), Texts{"CUSTOM_1 0"});
    stranger.SendData(Concatenated({Fragment(2, 1, 0, {134, 100, 0}, 17), Fragment(2, 1, 1, {0}, 1)}));
    EXPECT_EQ(server.Await(1), Texts{"CONNECTION_LOST 0"});
    EXPECT_TRUE(StillServes());
}

} // namespace
