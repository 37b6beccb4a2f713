/*
 * Checks the bytes that a packet channel writes, how it reads them back, and what it refuses.
 * Packets are filled through the write command or handed raw bytes, then compared byte by byte or
 * read into other channels. A first float is stored as a one-byte identifier with 100 added, while
 * later floats take four bytes, so a value's position decides its form. Reads and writes return 0
 * on success and another number when refused.
 */
#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"
#include "tests/support/TextFile.h"

#include <cmath>
#include <cstdio>

namespace {

using testing::EndsWith;
using testing::StartsWith;

class PacketChannel : public SceneTest<NetworkScene> {
protected:
    // The trace goes to a file of a fixed name, so one left by an earlier test is removed before
    // each test.
    PacketChannel() { std::remove(kTraceFile); }

    Bytes Written(const LinkValues& values) { return BytesIn(PacketOf(values).bitStream); }

    // Bypasses writing, so that a test can hold bytes which the write command would not produce.
    Vor_RN_Packet& Holding(const Bytes& bytes)
    {
        auto& packet = Add<Vor_RN_Packet>();
        packet.SetDataCopy(bytes);
        return packet;
    }
};

TEST_F(PacketChannel, WritesValuesAsTheyLieInMemory)
{
    EXPECT_EQ(Written({0, 2.5f}), (Bytes{100, 0, 0, 0x20, 0x40}));
    // A text is a float count that includes the terminator, here 4, then its characters and a
    // zero. Being first does not turn the count into an identifier.
    EXPECT_EQ(Written({"abc"}), (Bytes{0, 0, 0x80, 0x40, 0x61, 0x62, 0x63, 0}));
    EXPECT_EQ(Written({D3DXVECTOR3(1, 2, 3)}), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40}));
    // Five bytes that are no stamp are followed by a whole float.
    EXPECT_EQ(Written({"", 2}), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0x40}));

    Bytes matrix(64);
    matrix[7] = 0x40; // the second of the first row
    EXPECT_EQ(Written({D3DXMATRIX(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)}), matrix);
}

TEST_F(PacketChannel, TheFirstFloatBecomesTheIdentifier)
{
    // 100 is added and the sum cut: 1.9 gives 101, and -0.5 gives 99 from 99.5. What does not fit
    // a byte gives 0, as 156 does with 256. For -1e-6 the sum must not be rounded to float, which
    // would make it 100 instead of 99.
    const std::pair<float, unsigned char> cases[] = {{1.9f, 101},  {-0.5f, 99}, {155.7f, 255}, {156.0f, 0},
                                                     {-1e-6f, 99}, {NAN, 0},    {1e30f, 0}};
    for (const auto& [value, identifier] : cases)
        EXPECT_EQ(Written({value}), Bytes{identifier}) << value;
}

TEST_F(PacketChannel, AStampHoldsTheClockAndMovesTheIdentifierBehindItUntilAReset)
{
    auto& stamp = Add<Vor_RN_TimeStamp>();
    const std::uint32_t before = stamp.GetTime();
    Vor_RN_Packet& packet = PacketOf({&stamp, 3, 7});
    const Bytes bytes = BytesIn(packet.bitStream);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[0], 26);
    // The stamp lies low byte first. Both sides are unsigned distances from `before`, so the check
    // holds even if the clock wraps during the test.
    EXPECT_LE((bytes[1] | bytes[2] << 8 | bytes[3] << 16 | std::uint32_t{bytes[4]} << 24) - before,
              stamp.GetTime() - before);
    // Behind the stamp, 3 is the identifier 103 and 7 a whole float.
    EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.end()), (Bytes{103, 0, 0, 0xE0, 0x40}));

    OnPacket("reset packet content", {&packet});
    // After a reset the first float is the identifier again: 1 + 4 + 4 bytes. If the old stamp
    // still counted, the sizes would differ.
    OnPacket("write data into the packet", {&packet, 0, 1, 2});
    EXPECT_EQ(packet.bitStream.GetNumberOfBytesUsed(), 9u);
}

TEST_F(PacketChannel, TheClockIsThePerformanceCounterInMilliseconds)
{
    const auto counter = [] {
        LARGE_INTEGER ticks, frequency;
        QueryPerformanceCounter(&ticks);
        QueryPerformanceFrequency(&frequency);
        return static_cast<std::uint32_t>(ticks.QuadPart * 1000 / frequency.QuadPart);
    };
    auto& stamp = Add<Vor_RN_TimeStamp>();
    // The counter is read on both sides of the channel's clock, and the distances are compared
    // unsigned, so neither the delay between the calls nor a wrap matters.
    const std::uint32_t before = counter();
    const std::uint32_t time = stamp.GetTime();
    EXPECT_LE(time - before, counter() - before);
}

TEST_F(PacketChannel, TheCommandReadsBackAListAndPassesOverWhatHasNoBytes)
{
    auto& stamp = Add<Vor_RN_TimeStamp>();
    CommandChannel& command = Command<Vor_RN_PacketCommand>("reset packet content");
    // A command also has a float value of its own, and is written as such when it stands in the
    // list.
    command.SetFloat(6);
    Vor_RN_Packet& packet = PacketOf({2, &Id(), "hi", &Text(nullptr), &stamp, D3DXVECTOR3(1, 2, 3), &command});

    auto &size = Float(), &identifier = Float(), &last = Float();
    auto& text = Text("");
    auto& vector = Vector({0, 0, 0});
    OnPacket("get bytes used", {&packet, &size});
    OnPacket("read data from the packet", {&packet, &identifier, &text, &Id(), &stamp, &vector, &last});
    // The identifier, "hi" with count and terminator, the stamp, the vector and the command's
    // float. The player id and the missing text add nothing.
    EXPECT_EQ(size.GetFloat(), 1 + 7 + 5 + 12 + 4);
    // Reading takes the 100 off again, so 102 comes back as 2.
    EXPECT_EQ(identifier.GetFloat(), 2);
    EXPECT_STREQ(text.GetString(), "hi");
    EXPECT_THAT(vector.GetVector(), IsNear(1, 2, 3));
    EXPECT_EQ(last.GetFloat(), 6);
}

TEST_F(PacketChannel, ReadingPastTheEndGivesZeroesAndStaysInPlace)
{
    auto& value = Float(5);
    EXPECT_EQ(Add<Vor_RN_Packet>().Read(&value), 0);
    // In an empty packet the first float is still read as an identifier: a missing byte counts as
    // 0, and 0 - 100 gives -100.
    EXPECT_EQ(value.GetFloat(), -100);

    // One whole float, 1, and two bytes that are too few for another. The vector gets its x from
    // the first and zeroes for the rest.
    Vor_RN_Packet& packet = Holding({0, 0, 0x80, 0x3F, 9, 9});
    auto& vector = Vector({5, 5, 5});
    EXPECT_EQ(packet.Read(&vector), 0);
    EXPECT_THAT(vector.GetVector(), IsNear(1, 0, 0));
    EXPECT_EQ(packet.Read(&value), 0);
    EXPECT_EQ(value.GetFloat(), 0);
    // Only the whole float was consumed, 32 bits. The two spare bytes stay unread however often a
    // read fails.
    EXPECT_EQ(packet.bitStream.GetReadOffset(), 32u);
}

TEST_F(PacketChannel, ATextReadLeavesATrace)
{
    PacketOf({"abc"}).Read(&Text(""));
    const std::string trace = ReadWholeFile(kTraceFile);
    // Only the beginning and the end are compared, as what follows "[packet:" is not fixed.
    EXPECT_THAT(trace, StartsWith("[packet:"));
    EXPECT_THAT(trace, EndsWith("][ReadString]\r\nAtBitStream()->Read(fLength) = 4\r\na\r\nb\r\nc\r\n\r\n"
                                "pSC->SetString() OK.\r\n"));
}

TEST_F(PacketChannel, ATextWhoseCountCannotBeHonouredChangesNothing)
{
    auto& text = Text("kept");
    const auto readWithCount = [&](float count) {
        Bytes bytes{0, 0, 0, 0, 'a', 'b', 'c'};
        std::memcpy(bytes.data(), &count, sizeof(count));
        return Holding(bytes).Read(&text);
    };
    // Three characters are there, so 4 is already one too many. 536870912 is 2^29, whose length in
    // bits, 2^32, would wrap to 0 in 32 bits, and 3e9 lies beyond a signed 32-bit integer.
    for (const float count : {-1.0f, 4.0f, 536870912.0f, 3e9f, INFINITY, NAN}) {
        EXPECT_EQ(readWithCount(count), 2) << count;
        EXPECT_STREQ(text.GetString(), "kept");
    }
    // The count is cut to 3, which the packet can satisfy.
    EXPECT_EQ(readWithCount(3.9f), 0);
    EXPECT_STREQ(text.GetString(), "abc"); // though it came without a terminator
}

TEST_F(PacketChannel, AViewIsReadOnlyForGood)
{
    Vor_RN_Packet& packet = PacketOf({std::string(1000, 'x').c_str()});
    unsigned char bytes[] = {101, 7};
    // A refused null leaves the packet writable and its content alone.
    EXPECT_EQ(packet.SetData(nullptr, 2), 1);
    EXPECT_FALSE(packet.IsReadOnly());
    EXPECT_EQ(packet.SetData(bytes, 2), 0);
    // The packet refers to the caller's bytes and makes no copy, so they must stay alive as long
    // as it uses them.
    EXPECT_EQ(packet.AtBitStream()->GetData(), bytes);
    EXPECT_EQ(packet.bitStream.GetNumberOfBitsUsed(), 16u);

    // A reset empties the view but does not make the packet writable again: each kind of write
    // still gives 1 and adds no bits.
    packet.Reset();
    EXPECT_EQ(packet.Write(&Float()), 1);
    EXPECT_EQ(packet.Write(&Text("a")), 1);
    EXPECT_EQ(packet.Write(&Vector({1, 2, 3})), 1);
    EXPECT_EQ(packet.Write(&Matrix(kIdentityMatrix)), 1);
    EXPECT_EQ(packet.Write(&Add<Vor_RN_TimeStamp>()), 1);
    EXPECT_EQ(packet.bitStream.GetNumberOfBitsUsed(), 0u);
    EXPECT_STREQ(packet.GetChannelName(), "RN_Packet [read-only]");
}

TEST_F(PacketChannel, RefusesNullAMissingTextAndGrowingTooLongToSend)
{
    auto& packet = Add<Vor_RN_Packet>();
    // The null pointers carry their types, so each picks its own overload of Write and Read.
    const auto refusesNull = [&](auto*... null) {
        return ((packet.Write(null) == 1 && packet.Read(null) == 1) && ...);
    };
    EXPECT_TRUE(std::apply(refusesNull, std::tuple<Vor_FloatChannel*, Vor_VectorChannel*, Vor_MatrixChannel*,
                                                   Vor_StringChannel*, Vor_RN_TimeStamp*>{}));
    EXPECT_EQ(packet.Write(&Text(nullptr)), 3);

    auto& text = Text(std::string(9'000'000, 'x').c_str()); // NOLINT(bugprone-string-constructor)
    // Takes 4 + 9,000,000 + 1 bytes. A second copy would bring the packet to 18,000,010, so it is
    // refused whole and the size stays as it was.
    EXPECT_EQ(packet.Write(&text), 0);
    EXPECT_EQ(packet.Write(&text), 1);
    EXPECT_EQ(packet.bitStream.GetNumberOfBytesUsed(), 9'000'005u);

    // Allocations fail from here to the end of the test, so this part has to come last. Reading
    // the text needs memory and reports 2 instead of throwing.
    const heap::Shortage shortage;
    EXPECT_EQ(packet.Read(&text), 2);
}

} // namespace
