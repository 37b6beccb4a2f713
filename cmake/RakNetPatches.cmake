# Four faults of RakNet 4.081 let others harm the peer behind a port: two let anybody who can reach it stop it with one
# datagram, one lets a peer that has joined make it hold memory without end, and one lets a flood of datagrams cut off
# all its connections. All four are mended in the copy of RakNet's sources that is compiled.
# tests/network/HostileDatagramTest.cpp sends what each guards against.

# 1. RakNet visits every number of an ACK or NAK range, and a range over all 24 bits never ends. One datagram may hold
# two hundred ranges, so they share one allowance.
set(raknet_range_patch [[
// Only the latest datagrams are remembered, so the older part of a long range can match nothing.
static void TrimRanges(DataStructures::RangeList<DatagramSequenceNumberType> &list)
{
	uint32_t left = 2 * DATAGRAM_MESSAGE_ID_ARRAY_LENGTH;
	for (unsigned int i = list.ranges.Size(); i-- > 0;)
	{
		const uint32_t span = list.ranges[i].maxIndex.val - list.ranges[i].minIndex.val;
		const uint32_t kept = span < left ? span : left;
		list.ranges[i].minIndex = list.ranges[i].maxIndex.val - kept;
		left -= kept;
	}
}
]])

# 2. The first fragment of a message makes RakNet allocate a table of as many entries as the fragment claims, and later
# ones index that table unchecked. A refused fragment has been acknowledged already, so its message could never be
# completed: the connection ends, which also frees what its fragments hold.
set(raknet_fragment_patch [[
template <class OpenMessages>
static bool IsSoundFragment(const InternalPacket &fragment, OpenMessages &open)
{
	const uint32_t mostFragments = 32768; // enough for kMaxMessageSize in the smallest datagrams
	const uint32_t mostOpenFragments = 8 * mostFragments;
	const uint32_t mostOpenMessages = 2 * RESEND_BUFFER_ARRAY_LENGTH;

	// Fragments are joined byte by byte, in a buffer that is sized by their bits.
	const bool isLast = fragment.splitPacketIndex + 1 == fragment.splitPacketCount;
	if (fragment.splitPacketCount > mostFragments || (!isLast && fragment.dataBitLength % 8 != 0))
		return false;

	bool isOpen;
	const unsigned int index = open.GetIndexFromKey(fragment.splitPacketId, &isOpen);
	if (isOpen)
		return fragment.splitPacketCount == open[index]->splitPacketList.AllocSize();

	uint32_t openFragments = fragment.splitPacketCount;
	for (unsigned int i = 0; i < open.Size(); i++)
		openFragments += open[i]->splitPacketList.AllocSize();
	return open.Size() < mostOpenMessages && openFragments <= mostOpenFragments;
}
]])

# 3. RakNet keeps each fragment until its message is whole, and each sequenced or ordered message that comes ahead of
# the one its channel waits for until that one comes, however long that takes: a peer that never sends it fills the
# memory, on any of 32 ordering channels. `waitingBytes` counts what waits on one connection, each piece with the
# record that holds it. A piece that would take it past `mostWaitingBytes` ends the connection, which frees it all.
#
# No peer of ours comes near that bound. Its messages hold at most 16,000,000 bytes (kMaxMessageSize) and all go on
# one ordering channel, where a message waits only for earlier ones that are still on their way. What passes an
# earlier message is what higher priorities send meanwhile: for each piece of low priority RakNet sends at most 7
# pieces of high and 2.5 of medium priority. Behind a low message of the largest size, cut into the smallest datagrams
# that RakNet uses (576 bytes), its own 30,800 fragments and 9.5 times as many pieces of others can wait: with their
# records, less than 260,000,000 bytes.
set(raknet_waiting_member [[
	// Bytes held by fragments and messages that wait for others, with their records
	uint64_t waitingBytes = 0;
]])
set(raknet_waiting_patch [[
static const uint64_t mostWaitingBytes = 20 * 16000000ull; // 20 times kMaxMessageSize

static uint64_t HeldBytes(const InternalPacket &piece)
{
	return sizeof(InternalPacket) + BITS_TO_BYTES(piece.dataBitLength);
}

static bool MayWait(uint64_t waiting, const InternalPacket &piece)
{
	return waiting + HeldBytes(piece) <= mostWaitingBytes;
}
]])
set(raknet_waiting_refusal [[
if (!MayWait(waitingBytes, *internalPacket))
{
	KillConnection();
	FreeInternalPacketData(internalPacket, _FILE_AND_LINE_);
	ReleaseToInternalPacketPool(internalPacket);
	goto CONTINUE_SOCKET_DATA_PARSE_LOOP;
}
waitingBytes += HeldBytes(*internalPacket);
]])

# 4. RakNet's receiving thread queues each datagram for its updating thread, which takes in all that are queued before
# it updates any connection. A peer that sends faster than that thread can take its datagrams in fills the queue
# without end, and keeps the thread from acknowledging or sending anything to anybody, until every connection times
# out. Now the updating thread turns to the connections after `mostHandlingTime`, which is as long as it waits for
# datagrams between two rounds. And the queue holds at most `mostQueuedDatagrams`, of which `mostQueuedFromOneSender`
# from one address and port, about as many as RakNet's socket holds: a datagram beyond that is dropped, as a full
# socket drops it, and is sent again like any that is lost. So the datagrams of others find room in the queue behind
# few of a flood. Senders are told apart by a hash of their address, and share a count if that hash does.
set(raknet_queue_member [[

	// How many datagrams wait in bufferedPacketsQueue from each group of senders
	unsigned char queuedDatagrams[65536] = {};
]])
set(raknet_queue_bound [[
static const RakNet::TimeUS mostHandlingTime = 10000; // microseconds
static const unsigned int mostQueuedDatagrams = 4096;
static const unsigned int mostQueuedFromOneSender = 128;

static unsigned int SenderGroup(const RakNet::RNS2RecvStruct &datagram)
{
	return RakNet::SystemAddress::ToInteger(datagram.systemAddress) % 65536;
}
]])
set(raknet_queue_refusal [[
	bufferedPacketsQueueMutex.Lock();
	const bool hasRoom = bufferedPacketsQueue.Size() < mostQueuedDatagrams &&
		queuedDatagrams[SenderGroup(*recvStruct)] < mostQueuedFromOneSender;
	if (hasRoom)
	{
		++queuedDatagrams[SenderGroup(*recvStruct)];
		bufferedPacketsQueue.Push(recvStruct, _FILE_AND_LINE_);
	}
	bufferedPacketsQueueMutex.Unlock();
	if (!hasRoom)
	{
		DeallocRNS2RecvStruct(recvStruct, _FILE_AND_LINE_);
		return;
	}
]])
set(raknet_queue_turn [[
const RakNet::TimeUS handlingEnds = RakNet::GetTimeUS() + mostHandlingTime;
	while (RakNet::GetTimeUS() < handlingEnds && (recvFromStruct=PopBufferedPacket())!=0)]])

# Puts `replacement` in the one place where the variable `code` has `anchor`.
function(raknet_replace anchor replacement)
    string(FIND "${code}" "${anchor}" first)
    string(FIND "${code}" "${anchor}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "This is not the RakNet that the patches were made for: no single '${anchor}'.")
    endif()
    string(REPLACE "${anchor}" "${replacement}" code "${code}")
    set(code "${code}" PARENT_SCOPE)
endfunction()

# Puts `addition` in front of `anchor`, or behind it with AFTER.
function(raknet_insert anchor addition)
    if(ARGN STREQUAL "AFTER")
        raknet_replace("${anchor}" "${anchor}\n${addition}")
    else()
        raknet_replace("${anchor}" "${addition}${anchor}")
    endif()
    set(code "${code}" PARENT_SCOPE)
endfunction()

function(raknet_read file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} code)
    set(code "${code}" PARENT_SCOPE)
endfunction()

# Leaves an unchanged file alone, so that it is not compiled again.
function(raknet_write file)
    file(WRITE ${file}.new "${code}")
    file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
endfunction()

# Copies the sources in the folder `original` to `copy`, with the patches in.
function(raknet_patch original copy)
    file(COPY ${original}/ DESTINATION ${copy} PATTERN ReliabilityLayer.* EXCLUDE PATTERN RakPeer.* EXCLUDE)

    raknet_read(${original}/ReliabilityLayer.h)
    raknet_insert("OrderingIndexType heapIndexOffsets[" "${raknet_waiting_member}")
    raknet_write(${copy}/ReliabilityLayer.h)

    raknet_read(${original}/ReliabilityLayer.cpp)
    raknet_insert("bool ReliabilityLayer::HandleSocketReceiveFromConnectedPlayer(" "${raknet_range_patch}")
    raknet_insert("for (i=0; i<incomingAcks.ranges" "TrimRanges(incomingAcks);\n")
    raknet_insert("for (i=0; i<incomingNAKs.ranges" "TrimRanges(incomingNAKs);\n")

    raknet_insert("InternalPacket* ReliabilityLayer::CreateInternalPacketFromBitStream(" "${raknet_fragment_patch}")
    set(refusal "!(IsSoundFragment(*internalPacket, splitPacketChannelList) && MayWait(waitingBytes, *internalPacket))")
    raknet_insert("readSuccess==false ||"
        "(readSuccess && hasSplitPacket && ${refusal} && (KillConnection(), true)) ||\n")

    raknet_insert("bool ReliabilityLayer::HandleSocketReceiveFromConnectedPlayer(" "${raknet_waiting_patch}")
    raknet_insert("// Keep orderedHoleCount count small" "${raknet_waiting_refusal}")
    raknet_insert("internalPacket = orderingHeaps[internalPacket->orderingChannel].Pop(0);"
        "waitingBytes -= HeldBytes(*internalPacket);" AFTER)
    raknet_insert("// If the index is 0, then this is the first packet."
        "waitingBytes += HeldBytes(*internalPacket);\n")
    raknet_insert("FreeInternalPacketData(splitPacketChannel->splitPacketList.Get(j)"
        "waitingBytes -= HeldBytes(*splitPacketChannel->splitPacketList.Get(j));\n")
    raknet_insert("memset(resendBuffer, 0, sizeof(resendBuffer));" "waitingBytes = 0; // all that waited is freed\n")
    raknet_write(${copy}/ReliabilityLayer.cpp)

    raknet_read(${original}/RakPeer.h)
    raknet_insert("RakNet::SimpleMutex bufferedPacketsQueueMutex;" "${raknet_queue_member}" AFTER)
    raknet_write(${copy}/RakPeer.h)

    raknet_read(${original}/RakPeer.cpp)
    raknet_insert("static const int mtuSizes[NUM_MTU_SIZES]" "${raknet_queue_bound}")
    raknet_replace("	PushBufferedPacket(recvStruct);" "${raknet_queue_refusal}")
    raknet_insert("RNS2RecvStruct *s = bufferedPacketsQueue.Pop();" "--queuedDatagrams[SenderGroup(*s)];" AFTER)
    raknet_insert("RakNet::OP_DELETE(bufferedPacketsQueue.Pop(), _FILE_AND_LINE_);"
        "memset(queuedDatagrams, 0, sizeof(queuedDatagrams));" AFTER)
    raknet_replace("while ((recvFromStruct=PopBufferedPacket())!=0)" "${raknet_queue_turn}")
    raknet_write(${copy}/RakPeer.cpp)
endfunction()
