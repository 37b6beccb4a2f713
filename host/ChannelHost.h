#pragma once

#include "host/Channel.h"
#include "host/OutOfMemory.h"

#include <concepts>
#include <functional>
#include <memory>
#include <span>

/// Passes messages to the hosting program. A message that there is no memory for is lost.
///
/// Copies share one handler: copying a `std::function` would allocate in the module that made it, and on x86 its
/// `bad_alloc` could not unwind into the module that copies.
class DebugMessageFunctor {
public:
    /// Throws `bad_alloc` in the caller's own module when there is no memory for the handler.
    template <std::invocable<const char*> Show>
    void ShowWith(Show show)
    {
        handler =
            std::make_shared<const Handler>([show](const char* message) { TryAllocating([&] { show(message); }); });
    }

    void operator()(const char* message) const noexcept
    {
        if (handler)
            (*handler)(message);
    }

private:
    using Handler = std::function<void(const char*)>;
    std::shared_ptr<const Handler> handler;
};

/// The engine, as a channel sees it.
class ChannelHost {
public:
    /// The `index`-th channel of exactly that type in order of creation, or null.
    virtual Hx4_Channel* FindChannelByType(GUID typeGuid, int index) = 0;

    /// Shows a message to the engine's user.
    DebugMessageFunctor ShowDebugMessage;

protected:
    ~ChannelHost() = default;
};

/// The channels that are saved in one file.
class Hx4_ChannelGroup {
public:
    /// In order of creation.
    virtual std::span<Hx4_Channel* const> GetChannels() const = 0;
    /// The full path of the group's file; empty until it has been saved or loaded.
    virtual const char* GetFilePath() const = 0;

protected:
    ~Hx4_ChannelGroup() = default;
};

/// The `index`-th channel of class `T`. Null when there is none, or no host yet.
template <class T>
T* FindChannel(ChannelHost* host, int index = 0)
{
    return host ? static_cast<T*>(host->FindChannelByType(kIdOf<T>.guid, index)) : nullptr;
}
