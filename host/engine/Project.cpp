/*
 * Creates, links, destroys, saves and loads the channels of a project. `owned` holds their
 * lifetimes, while `channels` and `channelsByType` are plain pointers to the same objects in order
 * of creation, so all three have to change together. Saving turns each link into indices into
 * `channels`. Loading therefore creates every channel first, in the saved order, and only then
 * resolves the links and hands each channel its data.
 */
#include "host/engine/Project.h"

#include "host/DeviceChannel.h"
#include "host/OutOfMemory.h"
#include "host/engine/DependencyList.h"
#include "host/engine/FullPath.h"
#include "host/engine/LinkTable.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace {

std::string Quoted(const char* text)
{
    return std::string("'").append(text).append("'");
}

} // namespace

Project::Project(const ChannelRegistry& types) : registry(types)
{
    ShowDebugMessage.ShowWith([](const char* message) { std::fprintf(stderr, "%s\n", message); });
}

Project::~Project()
{
    // Destroy takes the device out of the lists, so each search yields another one until none is
    // left.
    while (auto* device = FindChannel<DeviceChannel>(this))
        Destroy(*device);
    while (!channels.empty())
        Destroy(*channels.back());
}

Hx4_Channel* Project::FindChannelByType(GUID typeGuid, int index)
{
    // The index counts only channels of this type, oldest first. A type whose channels are all
    // gone may still have an empty entry, which the range check covers.
    const auto found = channelsByType.find(typeGuid);
    if (found == channelsByType.end() || index < 0 || index >= std::ssize(found->second))
        return nullptr;
    return found->second[index];
}

std::span<Hx4_Channel* const> Project::GetChannels() const
{
    return channels;
}

const char* Project::GetFilePath() const
{
    return filePath.c_str();
}

void Project::SetFilePath(const std::string& path)
{
    filePath = FullPath(path);
}

Hx4_Channel* Project::Create(const GUID& typeGuid)
{
    const ChannelRegistry::Entry* entry = registry.Find(typeGuid);
    if (!entry)
        return nullptr;
    // Owned from the start, so that each early return below deletes the channel.
    std::unique_ptr<Hx4_Channel> created(static_cast<Hx4_Channel*>(entry->create()));
    Hx4_Channel* channel = created.get();
    // A channel that could not get all of its links counts as a failed allocation.
    if (!channel || channel->lacksALink)
        return nullptr;

    // `owned` comes last: if an earlier step runs out of memory, `created` still holds the channel
    // and deletes it on return.
    const bool listed = TryAllocating([&] {
        channels.push_back(channel);
        channelsByType[typeGuid].push_back(channel);
        owned.push_back(std::move(created));
    });
    if (!listed) {
        // The failure may have come after either list was extended, and Unlist copes with a
        // channel that is in both, one or neither.
        Unlist(*channel, typeGuid);
        return nullptr;
    }

    // The channel is initialised only after it is listed and knows its type and project, so its
    // initialisation can already search the group.
    channel->channelType = &entry->type;
    channel->host = this;
    channel->SetChannelGroup(this);
    channel->OneTimeInitialize();
    return channel;
}

void Project::Destroy(Hx4_Channel& channel)
{
    // A channel that this project does not own is left alone.
    const auto owner = std::ranges::find(owned, &channel, &std::unique_ptr<Hx4_Channel>::get);
    if (owner == owned.end())
        return;
    // Keeps the channel alive to the end of the function. Its type is still read below, and its
    // destructor must not run before the lists and links have dropped it.
    const std::unique_ptr<Hx4_Channel> doomed = std::move(*owner);
    owned.erase(owner);
    Unlist(channel, channel.channelType->typeGuid);
    for (const Hx4_Channel* parent : channels)
        if (parent->linkTable)
            parent->linkTable->Forget(&channel);
}

Status Project::Connect(Hx4_Channel& parent, int position, Hx4_Channel& child)
{
    // Saving looks up each child's index in this project, so a child from elsewhere could not be
    // written.
    if (parent.host != this || child.host != this)
        return {"only channels of one project can be connected"};
    ChildInfo* link = parent.linkTable ? parent.linkTable->FindDeclared(position) : nullptr;
    if (!link)
        return {Quoted(parent.GetChannelName()) + " has no link " + std::to_string(position)};
    if (!link->Accepts(child))
        return {"link " + Quoted(link->declaration.label) + " of " + Quoted(parent.GetChannelName()) + " takes " +
                Quoted(link->declaration.childType.typeName) + ", not " + Quoted(child.channelType->typeName)};

    // A plain link holds one child, so the new one replaces the old. A list link keeps its
    // entries, and the same child can be added twice.
    if (!link->IsList())
        link->children.clear();
    link->children.push_back(&child);
    return {};
}

void Project::Disconnect(Hx4_Channel& parent, int position)
{
    if (ChildInfo* link = parent.GetChildInfo(position))
        link->children.clear();
}

std::vector<ChildCreation> Project::LinksOf(const Hx4_Channel& channel)
{
    // A position without a declaration keeps a default entry, so that an index in the result is
    // still the link's position.
    std::vector<ChildCreation> links(channel.linkTable ? channel.linkTable->DeclaredCount() : 0);
    for (int position = 0; position < std::ssize(links); ++position)
        if (const ChildInfo* link = channel.linkTable->FindDeclared(position))
            links[position] = link->declaration;
    return links;
}

std::vector<GUID> Project::DependenciesOf(Hx4_Channel& channel)
{
    Hx4_List dependencies;
    channel.DoDependencyInit(&dependencies);
    return std::move(dependencies.types);
}

Status Project::Save(SavedProject& saved) const
{
    // Null has an entry of its own, so an empty place in a link is saved as such and the later
    // entries keep their order.
    std::unordered_map<const Hx4_Channel*, std::uint32_t> indexOf{{nullptr, SavedChannel::kNoChild}};
    for (std::uint32_t i = 0; i < channels.size(); ++i)
        indexOf[channels[i]] = i;

    saved.clear();
    for (Hx4_Channel* channel : channels) {
        Hx4FileSaver saver;
        if (!channel->SaveChannel(saver) || !saver.IsComplete())
            return {"channel " + Quoted(channel->GetChannelName()) + " could not be saved"};

        // If the project holds A, B and C, and link 1 of A leads to C and then to nothing, A's
        // record gets {2, kNoChild} at position 1.
        SavedChannel& record = saved.emplace_back(SavedChannel{channel->channelType->typeGuid, {}, saver.GetBlocks()});
        record.links.resize(channel->linkTable ? channel->linkTable->DeclaredCount() : 0);
        for (int position = 0; position < std::ssize(record.links); ++position)
            for (const Hx4_Channel* child : channel->linkTable->ChildrenAt(position))
                record.links[position].push_back(indexOf.at(child));
    }
    return {};
}

Status Project::Load(const SavedProject& saved)
{
    // All types are checked before anything is created, so a missing plug-in leaves the project
    // empty.
    for (const SavedChannel& record : saved)
        if (!registry.Find(record.typeGuid))
            return {"no loaded plug-in offers the channel type " + GuidText(record.typeGuid)};
    // A link may lead to a channel further down, so all must exist before the first link is read.
    // The project has to be empty at the start for record i to become `channels[i]`.
    for (const SavedChannel& record : saved)
        if (!Create(record.typeGuid))
            return {"out of memory"};

    for (std::size_t i = 0; i < saved.size(); ++i) {
        Hx4_Channel& channel = *channels[i];
        Hx4FileLoader loader(saved[i].blocks);
        // Links come before data, so LoadChannel runs with the children attached, though those
        // later in the order have not loaded their own data yet.
        if (!LoadLinks(channel, saved[i]) || !channel.LoadChannel(loader, this))
            return {"channel " + std::to_string(i) + ", a " + Quoted(channel.channelType->typeName) + ", is damaged"};
        // Checked again because Create saw the flag before the channel had loaded.
        if (channel.lacksALink)
            return {"out of memory"};
        if (channel.linkTable)
            channel.linkTable->FinishLoading();
    }
    return {};
}

void Project::Unlist(Hx4_Channel& channel, const GUID& typeGuid)
{
    // Leaves `owned` untouched, so this alone does not end the channel's life.
    std::erase(channels, &channel);
    if (const auto sameType = channelsByType.find(typeGuid); sameType != channelsByType.end())
        std::erase(sameType->second, &channel);
}

bool Project::LoadLinks(Hx4_Channel& channel, const SavedChannel& saved) const
{
    // The record may have links although the channel has no table yet, and they need somewhere to
    // go.
    if (!saved.links.empty() && !channel.linkTable)
        channel.linkTable = std::make_unique<LinkTable>();

    for (int position = 0; position < std::ssize(saved.links); ++position) {
        std::vector<Hx4_Channel*> children;
        for (const std::uint32_t index : saved.links[position]) {
            // The file reader does not check indices, so one beyond the last channel is refused
            // here. Only kNoChild may exceed the range, and it becomes null.
            if (index >= channels.size() && index != SavedChannel::kNoChild)
                return false;
            children.push_back(index == SavedChannel::kNoChild ? nullptr : channels[index]);
        }
        if (!channel.linkTable->Load(position, std::move(children)))
            return false;
    }
    return true;
}
