/*
 * Keeps each channel's watchers in a linked list threaded through the watchers themselves, so
 * watching allocates nothing.
 */
#include "host/WeakChannel.h"

#include <utility>

ChannelWatcher& ChannelWatcher::operator=(const ChannelWatcher& other)
{
    if (this != &other)
        Watch(other.watched);
    return *this;
}

void ChannelWatcher::Watch(Hx4_Channel* target)
{
    if (watched) {
        // Walks the pointers rather than the watchers, so the first entry needs no special case.
        ChannelWatcher** link = &watched->watchers;
        while (*link != this)
            link = &(*link)->next;
        *link = next;
    }
    watched = target;
    next = target ? std::exchange(target->watchers, this) : nullptr;
}
