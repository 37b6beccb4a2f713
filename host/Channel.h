#pragma once

#include "host/ChannelType.h"
#include "host/Export.h"

#include <memory>

class ChannelHost;
class ChannelWatcher;
class Hx4_ChannelGroup;
class Hx4FileLoader;
class Hx4FileSaver;
class LinkTable;
struct Hx4_List;

/// What `InitDLL` hands to the engine, which owns it from then on.
class ZENTILE_API DllInterface {
public:
    virtual ~DllInterface();
};

/// The base of every channel: a named node with typed links to other channels.
///
/// A link has a *position*, the index it was declared at, and its children have *child numbers*. The two agree up to
/// the first list link. A list of n entries takes n + 1 child numbers, the last of them empty, so the links behind it
/// are reached at their position plus n.
///
/// Nothing here throws.
class ZENTILE_API Hx4_Channel : public DllInterface {
public:
    Hx4_Channel();
    Hx4_Channel(const Hx4_Channel&) = delete;
    Hx4_Channel& operator=(const Hx4_Channel&) = delete;
    ~Hx4_Channel() override;

    /// Evaluates the channel.
    virtual void CallChannel();
    /// Called once, when the channel has joined a project and `host` is set.
    virtual void OneTimeInitialize();
    virtual void DoEvent(int event, unsigned long parameter);
    virtual ChannelType GetChannelType();
    /// Writes the engine's block. An override calls this first and gives up when it fails.
    virtual bool SaveChannel(Hx4FileSaver& saver);
    /// Reads the next engine block. An override calls this first and gives up when it fails.
    virtual bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* loadingGroup);
    virtual void SetChannelInterfaceType(int interfaceType);
    virtual Hx4_Channel* GetChannelFromChannel(Hx4_Channel* asker, ChildInfo* link);
    virtual DWORD GetTimeStamp();
    virtual void SetTimeStamp();
    /// Names the channel types that this one needs, with `AddChannelGuidDepend`.
    virtual void DoDependencyInit(Hx4_List* dependencies);
    virtual void CheckIndexNrRemoval(int index);
    virtual Hx4_Channel* GetInternalChild(int index);
    virtual void CheckPublicChannelInstanceRemoval(Hx4_Channel* instance, int index);
    virtual void AddMetaData(const char* text);
    virtual void SetChannelGroup(Hx4_ChannelGroup* newGroup);

    /// Keeps the first 255 characters.
    void SetChannelName(const char* newName);
    const char* GetChannelName() const { return channelName; }
    Hx4_ChannelGroup* GetChannelGroup() const { return channelGroup; }

    /// Drops the declared links from position `count` on.
    void SetChildCreationCount(int count);
    void SetChildCreateType(ChildCreation declaration, int position);
    /// The channel with that child number, or null. It always fits the type that its link declares.
    Hx4_Channel* GetChild(int number) const;
    /// The record of a declared link, and during `LoadChannel` of a saved one; else null. It lives as long as the
    /// channel.
    ChildInfo* GetChildInfo(int position) const;
    int GetChildLinkPositionCount(int position) const;
    /// Null beyond the count, and for the gap that a destroyed entry leaves.
    Hx4_Channel* GetChildFromLinkPosition(int position, int entry) const;

    void AddChannelGuidDepend(GUID typeGuid, Hx4_List* dependencies);

    /// Null while the constructor runs.
    ChannelHost* host = nullptr;

private:
    friend class ChannelWatcher;
    friend class Project;

    char channelName[256] = {};
    const ChannelType* channelType = nullptr;
    Hx4_ChannelGroup* channelGroup = nullptr;
    DWORD timeStamp = 0;
    bool lacksALink = false;              // there was no memory to declare one; it reads as not connected
    std::unique_ptr<LinkTable> linkTable; // null until there is a link
    ChannelWatcher* watchers = nullptr;
};
