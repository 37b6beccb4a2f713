#pragma once

#include "framework/CommandChannel.h"
#include "host/ValueChannels.h"
#include "host/WeakChannel.h"
#include "host/engine/Engine.h"
#include "host/engine/WindowDevice.h"

#include <string>
#include <variant>
#include <vector>

/// Leaves a link empty.
struct NoLink {};

/// What goes on a link: nothing, an existing channel, or a value for which a channel is made.
using LinkValue = std::variant<NoLink, Hx4_Channel*, float, int, D3DXVECTOR3, D3DXMATRIX, const char*>;

/// An engine with all plug-ins loaded, and the means to wire a project in a few lines:
///
///     scene.Command<Vor_DebugMessageWriterCommand>("[MW] Add Debug Message", {"hello"}).CallChannel();
///
/// Whatever cannot be done throws `std::runtime_error`.
class Scene {
public:
    /// Loads the plug-ins that lie beside the running program.
    Scene();
    /// Loads only these of them, by their files' names.
    explicit Scene(const std::vector<std::string>& plugins);

    /// A path below the running program's folder.
    static std::string BesideProgram(const std::string& name);
    static void Require(const Status& status);

    Engine& GetEngine() { return engine; }
    Project& GetProject() { return engine.GetProject(); }

    Hx4_Channel& Add(const ChannelId& type);

    template <class T>
    T& Add()
    {
        return static_cast<T&>(Add(kIdOf<T>));
    }

    Vor_FloatChannel& Float(float value = 0.0f);
    Vor_VectorChannel& Vector(const D3DXVECTOR3& value);
    Vor_MatrixChannel& Matrix(const D3DXMATRIX& value);
    Vor_StringChannel& Text(const char* value);
    WindowDevice& OpenDevice(int width, int height);

    /// Connects `values` to the links of `parent` from position 0 on. If the last link is a list, it takes all the
    /// rest.
    void Wire(Hx4_Channel& parent, const std::vector<LinkValue>& values);
    void Connect(Hx4_Channel& parent, int position, const LinkValue& value);

    /// A command channel in the mode with that description.
    CommandChannel& Command(const ChannelId& type, const char* mode, const std::vector<LinkValue>& values = {});

    template <class T>
    CommandChannel& Command(const char* mode, const std::vector<LinkValue>& values = {})
    {
        return Command(kIdOf<T>, mode, values);
    }

    /// Evaluates a new command, for setting something up. Its result has to be 0.
    template <class T>
    void Once(const char* mode, const std::vector<LinkValue>& values = {})
    {
        RequireDone(Command<T>(mode, values));
    }

private:
    static void RequireDone(CommandChannel& command);

    Engine engine;
};

/// Channels that are evaluated one after the other. One that has been destroyed is passed over.
class CallList {
public:
    CallList& operator+=(Hx4_Channel& channel)
    {
        channels.emplace_back(&channel);
        return *this;
    }

    CallList& operator+=(const CallList& more)
    {
        channels.insert(channels.end(), more.channels.begin(), more.channels.end());
        return *this;
    }

    void Run() const
    {
        for (Hx4_Channel* channel : channels)
            if (channel)
                channel->CallChannel();
    }

private:
    std::vector<WeakChannel<Hx4_Channel>> channels;
};
