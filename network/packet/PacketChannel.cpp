/*
 * Lets a project write values to a message and read them back in the same order. Each Write checks
 * its source and the read-only flag, and then passes raw bytes to Append, which enforces the size
 * limit. Each Read takes its bytes from the stream's current position. The first float of a
 * message is special: it travels as a one-byte identifier. SetData turns the channel into a
 * read-only view of other memory, and SetDataCopy does so with a copy that the channel owns.
 */
#include "network/packet/PacketChannel.h"

#include "framework/Conversion.h"
#include "framework/ErrorLog.h"
#include "framework/Format.h"
#include "framework/Plugin.h"
#include "host/network/Packet.h"
#include "network/RawValues.h"

#include <GetTime.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kTraceFile = "RNCSE_PACKET_pcDebugLogFile.txt";

/// One by one, so that a value which is cut short keeps the components that are there.
template <class Value>
Value ReadComponents(RakNet::BitStream& stream)
{
    Value value;
    for (float& component : std::span(static_cast<float*>(value), sizeof(Value) / sizeof(float)))
        component = ReadRaw<float>(stream);
    return value;
}

void TraceTextRead(const void* packet, int count, std::optional<std::string_view> bytes)
{
    // The trace puts each byte on a line of its own, and a zero byte leaves an empty line.
    std::string trace = FormatToBuffer("[packet:%p][ReadString]\nAtBitStream()->Read(fLength) = %d\n", packet, count);
    if (bytes) {
        for (const char byte : *bytes) {
            if (byte != '\0')
                trace += byte;
            trace += '\n';
        }
        trace += "pSC->SetString() OK.\n";
    }
    AppendTextToFile(kTraceFile, trace.c_str());
}

} // namespace

Vor_RN_Packet::Vor_RN_Packet()
{
    SetChannelName(kId.name);
}

Vor_RN_Packet::Result Vor_RN_Packet::Append(std::initializer_list<std::string_view> pieces)
{
    // The stream checks neither its allocations nor its 32-bit count, and a project may forget to reset its packet.
    std::size_t size = bitStream.GetNumberOfBytesUsed();
    // The total is checked before anything is written, so a message gets either all the pieces or
    // none.
    for (const std::string_view piece : pieces)
        size += piece.size();
    if (size > kMaxMessageSize)
        return kRefused;

    for (const std::string_view piece : pieces)
        bitStream.Write(piece.data(), static_cast<unsigned>(piece.size()));
    return kDone;
}

int Vor_RN_Packet::Write(Vor_FloatChannel* source)
{
    if (!source || readOnly)
        return kRefused;
    const float value = source->GetFloat();
    const std::size_t size = bitStream.GetNumberOfBytesUsed();
    // The first float, or the first behind a time stamp, becomes the identifier: 3 is stored as
    // the single byte 103. Later floats take four bytes.
    if (size == 0 || (size == kTimeStampSize && timeStampWritten))
        return Append({BytesOf(LowBits<std::uint8_t>(double{value} + kFirstCustomMessageId))});
    return Append({BytesOf(value)});
}

int Vor_RN_Packet::Write(Vor_VectorChannel* source)
{
    return !source || readOnly ? kRefused : Append({BytesOf(source->GetVector())});
}

int Vor_RN_Packet::Write(Vor_MatrixChannel* source)
{
    return !source || readOnly ? kRefused : Append({BytesOf(source->GetMatrix())});
}

int Vor_RN_Packet::Write(Vor_StringChannel* source)
{
    if (!source || readOnly)
        return kRefused;
    const char* text = source->GetString();
    if (!text)
        return kNoText;
    // The count includes the terminator and is itself written as a float: "abc" becomes 4.0 and
    // then four bytes.
    const std::size_t count = std::strlen(text) + 1;
    return Append({BytesOf(static_cast<float>(count)), {text, count}});
}

int Vor_RN_Packet::Write(Vor_RN_TimeStamp* marker)
{
    if (!marker || readOnly)
        return kRefused;
    // Tells the float overload that the next float is an identifier, although the message is no
    // longer empty.
    timeStampWritten = 1;
    return Append({BytesOf(MessageId::kTimeStamp), BytesOf(RakNet::GetTimeMS())});
}

int Vor_RN_Packet::Read(Vor_FloatChannel* target)
{
    if (!target)
        return kRefused;
    // At offset 0 the next byte is the identifier, so 103 is read as 3. A received packet starts
    // behind its header, so its first float is read as four bytes.
    if (bitStream.GetReadOffset() == 0)
        target->SetFloat(static_cast<float>(ReadRaw<std::uint8_t>(bitStream) - kFirstCustomMessageId));
    else
        target->SetFloat(ReadRaw<float>(bitStream));
    return kDone;
}

int Vor_RN_Packet::Read(Vor_VectorChannel* target)
{
    if (!target)
        return kRefused;
    target->SetVector(ReadComponents<D3DXVECTOR3>(bitStream));
    return kDone;
}

int Vor_RN_Packet::Read(Vor_MatrixChannel* target)
{
    if (!target)
        return kRefused;
    target->SetMatrix(ReadComponents<D3DXMATRIX>(bitStream));
    return kDone;
}

int Vor_RN_Packet::Read(Vor_StringChannel* target)
{
    if (!target)
        return kRefused;
    // A number that does not convert becomes INT_MIN, which the next line rejects together with
    // the other negative counts.
    const int count = ToInt(ReadRaw<float>(bitStream)).value_or(INT_MIN);
    auto bytes = count < 0 ? std::nullopt : ReadBytes(bitStream, count);
    // The copy has a terminator, whatever the sender wrote.
    if (bytes && !TryAllocating([&] { target->SetString(std::string(*bytes).c_str()); }))
        bytes.reset();
    // A trace that runs out of memory is dropped without changing the result of the read.
    TryAllocating([&] { TraceTextRead(this, count, bytes); });
    return bytes ? kDone : kBadText;
}

int Vor_RN_Packet::Read(Vor_RN_TimeStamp* marker)
{
    if (!marker)
        return kRefused;
    // Both values are read only to move past them.
    ReadRaw<MessageId>(bitStream);
    ReadRaw<std::uint32_t>(bitStream);
    return kDone;
}

void Vor_RN_Packet::Reset()
{
    bitStream.Reset();
    timeStampWritten = 0;
}

int Vor_RN_Packet::SetData(unsigned char* data, unsigned byteCount)
{
    if (!data)
        return kRefused;
    // Only its constructor can make a stream a view and have it free what it owned.
    std::destroy_at(&bitStream);
    // The last argument, false, makes the stream use the caller's memory without a copy, so those
    // bytes must stay valid while the stream reads them.
    std::construct_at(&bitStream, data, byteCount, false);
    if (!readOnly) {
        readOnly = 1;
        SetChannelName(FormatToBuffer("%s%s", kId.name, " [read-only]"));
    }
    return kDone;
}

bool Vor_RN_Packet::SetDataCopy(std::span<const unsigned char> bytes)
{
    // Clears the stream first, so a failed copy leaves an empty packet and not the previous
    // message.
    Reset();
    if (!TryAllocating([&] { copiedData.assign(bytes.begin(), bytes.end()); }))
        return false;
    // The stream points into copiedData, so that member must not change without a new call to
    // SetData.
    SetData(copiedData.data(), static_cast<unsigned>(copiedData.size()));
    return true;
}

RakNet::BitStream* Vor_RN_Packet::AtBitStream()
{
    return &bitStream;
}

int Vor_RN_Packet::IsReadOnly() const
{
    return readOnly;
}

DEFINE_PLUGIN(Vor_RN_Packet, .category = 11)
