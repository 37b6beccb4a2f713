#pragma once

#include "host/Channel.h"

/// The untyped part of `WeakChannel`. The watchers of one channel form a list, so watching allocates nothing.
class ZENTILE_API ChannelWatcher {
public:
    ChannelWatcher() = default;
    explicit ChannelWatcher(Hx4_Channel* target) { Watch(target); }
    ChannelWatcher(const ChannelWatcher& other) { Watch(other.watched); }
    ChannelWatcher& operator=(const ChannelWatcher& other);
    ~ChannelWatcher() { Watch(nullptr); }

    Hx4_Channel* Watched() const { return watched; }

private:
    friend class Hx4_Channel;

    void Watch(Hx4_Channel* target);

    Hx4_Channel* watched = nullptr;
    ChannelWatcher* next = nullptr;
};

/// A pointer to a channel that turns null when the channel is destroyed. It is for what is kept from one evaluation to
/// the next: a project may remove its channels at any time and in any order.
template <class T>
class WeakChannel {
public:
    WeakChannel(T* channel = nullptr) : watcher(channel) {}

    operator T*() const { return static_cast<T*>(watcher.Watched()); }
    T* operator->() const { return *this; }

private:
    ChannelWatcher watcher;
};
