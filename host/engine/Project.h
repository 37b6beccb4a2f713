#pragma once

#include "host/ChannelHost.h"
#include "host/engine/ChannelRegistry.h"
#include "host/engine/ProjectFile.h"
#include "host/engine/Status.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

/// Owns a set of channels and the connections between them.
class ZENTILE_API Project final : public ChannelHost, public Hx4_ChannelGroup {
public:
    explicit Project(const ChannelRegistry& types);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    /// Destroys the devices while their users can still be told, then the other channels, the youngest first.
    ~Project();

    Hx4_Channel* FindChannelByType(GUID typeGuid, int index) override;
    std::span<Hx4_Channel* const> GetChannels() const override;
    const char* GetFilePath() const override;
    void SetFilePath(const std::string& path);

    /// Null when the type is unknown or memory runs out.
    Hx4_Channel* Create(const GUID& typeGuid);
    /// By the time its destructor runs, no search finds the channel and no link leads to it.
    void Destroy(Hx4_Channel& channel);

    /// Makes `child` the channel of a plain link, or the last entry of a list link.
    Status Connect(Hx4_Channel& parent, int position, Hx4_Channel& child);
    /// Empties a link.
    static void Disconnect(Hx4_Channel& parent, int position);

    /// The channel's links as it has declared them, by position.
    static std::vector<ChildCreation> LinksOf(const Hx4_Channel& channel);
    /// The types that the channel says it needs.
    static std::vector<GUID> DependenciesOf(Hx4_Channel& channel);

    Status Save(SavedProject& saved) const;
    /// Fills an empty project. After a failure it is half-built and only good for destroying.
    Status Load(const SavedProject& saved);

private:
    struct GuidOrder {
        bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
    };

    void Unlist(Hx4_Channel& channel, const GUID& typeGuid);
    bool LoadLinks(Hx4_Channel& channel, const SavedChannel& saved) const;

    const ChannelRegistry& registry;
    std::vector<std::unique_ptr<Hx4_Channel>> owned;
    std::vector<Hx4_Channel*> channels; // the same, as the group's interface hands them out
    std::map<GUID, std::vector<Hx4_Channel*>, GuidOrder> channelsByType;
    std::string filePath;
};
