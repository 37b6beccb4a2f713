/*
 * Supplies the default behaviour that concrete channels build on: name, time stamp, group and
 * child links. The links live in a table created by the first declaration; until then the queries
 * answer null or zero. Saving and loading cover the name alone, so a derived channel such as
 * ImageTexture calls these versions first and then handles its own blocks.
 */
#include "host/Channel.h"

#include "host/FixedText.h"
#include "host/OutOfMemory.h"
#include "host/SavedBlocks.h"
#include "host/WeakChannel.h"
#include "host/engine/DependencyList.h"
#include "host/engine/LinkTable.h"

namespace {

constexpr const char* kEngineBlockTag = "CHAN"; // holds the channel's name

} // namespace

DllInterface::~DllInterface() = default;

Hx4_Channel::Hx4_Channel() = default;

Hx4_Channel::~Hx4_Channel()
{
    // Watch(nullptr) has to take the watcher off this list, because the loop ends only once the
    // list is empty.
    while (watchers)
        watchers->Watch(nullptr);
}

void Hx4_Channel::CallChannel() {}
void Hx4_Channel::OneTimeInitialize() {}
void Hx4_Channel::DoEvent(int, unsigned long) {}
void Hx4_Channel::SetChannelInterfaceType(int) {}
void Hx4_Channel::DoDependencyInit(Hx4_List*) {}
void Hx4_Channel::CheckIndexNrRemoval(int) {}
void Hx4_Channel::CheckPublicChannelInstanceRemoval(Hx4_Channel*, int) {}
void Hx4_Channel::AddMetaData(const char*) {}

ChannelType Hx4_Channel::GetChannelType()
{
    return channelType ? *channelType : ChannelType{};
}

bool Hx4_Channel::SaveChannel(Hx4FileSaver& saver)
{
    SaveArray(saver, kEngineBlockTag, std::string_view(channelName));
    return saver.IsComplete();
}

bool Hx4_Channel::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup*)
{
    // The text is copied only after the tag check succeeds; otherwise the name stays as it was.
    return loader.GetInfoIfNextTag(kEngineBlockTag) && CopyTagText(loader, channelName);
}

Hx4_Channel* Hx4_Channel::GetChannelFromChannel(Hx4_Channel*, ChildInfo*)
{
    return this;
}

DWORD Hx4_Channel::GetTimeStamp()
{
    return timeStamp;
}

void Hx4_Channel::SetTimeStamp()
{
    timeStamp = GetTickCount();
}

Hx4_Channel* Hx4_Channel::GetInternalChild(int index)
{
    return GetChild(index);
}

void Hx4_Channel::SetChannelGroup(Hx4_ChannelGroup* newGroup)
{
    channelGroup = newGroup;
}

void Hx4_Channel::SetChannelName(const char* newName)
{
    CopyText(channelName, newName ? newName : "");
}

void Hx4_Channel::SetChildCreationCount(int count)
{
    if (linkTable)
        linkTable->DropFrom(count);
}

void Hx4_Channel::SetChildCreateType(ChildCreation declaration, int position)
{
    // The flag is sticky: one declaration that runs out of memory sets it, and later successes do
    // not clear it.
    lacksALink |= !TryAllocating([&] {
        if (!linkTable)
            linkTable = std::make_unique<LinkTable>();
        linkTable->Declare(position, declaration);
    });
}

Hx4_Channel* Hx4_Channel::GetChild(int number) const
{
    // A number is not a position: past the first list, the entries of lists are counted too.
    return linkTable ? linkTable->ChildByNumber(number) : nullptr;
}

ChildInfo* Hx4_Channel::GetChildInfo(int position) const
{
    return linkTable ? linkTable->Find(position) : nullptr;
}

int Hx4_Channel::GetChildLinkPositionCount(int position) const
{
    return linkTable ? static_cast<int>(linkTable->ChildrenAt(position).size()) : 0;
}

Hx4_Channel* Hx4_Channel::GetChildFromLinkPosition(int position, int entry) const
{
    // Without a table the count is 0, so this check also guards the dereference below.
    if (entry < 0 || entry >= GetChildLinkPositionCount(position))
        return nullptr;
    return linkTable->ChildrenAt(position)[entry];
}

void Hx4_Channel::AddChannelGuidDepend(GUID typeGuid, Hx4_List* dependencies)
{
    if (dependencies)
        TryAllocating([&] { dependencies->types.push_back(typeGuid); });
}
