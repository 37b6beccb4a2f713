#pragma once

#include "host/ValueChannels.h"

#include <BitStream.h>

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#ifdef Vor_RN_Packet_EXPORTS
#define PACKET_API __declspec(dllexport)
#else
#define PACKET_API __declspec(dllimport)
#endif

class Vor_RN_TimeStamp;

/// One network message, which is never saved. Its values follow each other without tags or padding:
///
///     time stamp    26, then the clock in 4 bytes; at the very start, it stamps the message
///     identifier    1 byte, the value plus 100; this is what a float becomes at the start or behind that stamp
///     float         4 bytes; a vector is 3 of them and a matrix 16
///     text          the count of its bytes as a float, then the bytes; both include the terminator
class PACKET_API Vor_RN_Packet final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_Packet", MakeGuid("94656E59-621A-4279-AE7C-C8D66C4EE640")};

    enum Result {
        kDone = 0,
        kRefused = 1, // a null argument, or a write to a packet that is read-only or would grow too long to be sent
        kBadText = 2, // a count that the packet cannot honour, or no memory for the text
        kNoText = 3
    };

    Vor_RN_Packet();

    int Write(Vor_FloatChannel* source);
    int Write(Vor_VectorChannel* source);
    int Write(Vor_MatrixChannel* source);
    int Write(Vor_StringChannel* source);
    int Write(Vor_RN_TimeStamp* marker);

    /// Beyond the end, every number reads as 0. Only the very first byte is read as an identifier.
    int Read(Vor_FloatChannel* target);
    int Read(Vor_VectorChannel* target);
    int Read(Vor_MatrixChannel* target);
    /// Also appends the text to "RNCSE_PACKET_pcDebugLogFile.txt".
    int Read(Vor_StringChannel* target);
    /// Steps over a stamp.
    int Read(Vor_RN_TimeStamp* marker);

    /// Empties the packet. One that is read-only stays so.
    void Reset();
    /// Makes the packet a view of the caller's bytes, and read-only for good.
    int SetData(unsigned char* data, unsigned byteCount);
    /// The same over a copy, for bytes that may be freed first. False, with an empty packet, if memory runs out.
    bool SetDataCopy(std::span<const unsigned char> bytes);

    RakNet::BitStream* AtBitStream();
    int IsReadOnly() const;

    RakNet::BitStream bitStream;
    int readOnly = 0;

private:
    /// All the pieces or none.
    Result Append(std::initializer_list<std::string_view> pieces);

    int timeStampWritten = 0;
    std::vector<unsigned char> copiedData;
};
