# Two faults of RakNet 4.081 let anybody who can reach a port stop the peer behind it with one datagram. Both are
# mended in the copy of RakNet's sources that is compiled. tests/network/HostileDatagramTest.cpp sends those datagrams.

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

# Puts `addition` in front of `anchor`.
function(raknet_insert anchor addition)
    raknet_replace("${anchor}" "${addition}${anchor}")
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
    file(COPY ${original}/ DESTINATION ${copy} PATTERN ReliabilityLayer.cpp EXCLUDE)

    raknet_read(${original}/ReliabilityLayer.cpp)
    raknet_insert("bool ReliabilityLayer::HandleSocketReceiveFromConnectedPlayer(" "${raknet_range_patch}")
    raknet_insert("for (i=0; i<incomingAcks.ranges" "TrimRanges(incomingAcks);\n")
    raknet_insert("for (i=0; i<incomingNAKs.ranges" "TrimRanges(incomingNAKs);\n")

    raknet_insert("InternalPacket* ReliabilityLayer::CreateInternalPacketFromBitStream(" "${raknet_fragment_patch}")
    set(refusal "!IsSoundFragment(*internalPacket, splitPacketChannelList) && (KillConnection(), true)")
    raknet_insert("readSuccess==false ||" "(readSuccess && hasSplitPacket && ${refusal}) ||\n")
    raknet_write(${copy}/ReliabilityLayer.cpp)
endfunction()
