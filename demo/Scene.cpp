/*
 * Wires up channel projects from plain values, for demos that need a running engine. Wire passes
 * each value to Connect, which has ChannelMaker turn it into a channel and links that to the
 * parent. Command builds on this by creating a command, choosing its mode and wiring it. Failed
 * steps go through Require or throw directly, so callers need not check results.
 */
#include "demo/Scene.h"

#include <stdexcept>

namespace {

// Has one overload per alternative of LinkValue, and std::visit does not compile if one is
// missing. An int becomes a float channel, and an existing channel is passed on as it is.
struct ChannelMaker {
    Hx4_Channel* operator()(NoLink) const { return nullptr; }
    Hx4_Channel* operator()(Hx4_Channel* channel) const { return channel; }
    Hx4_Channel* operator()(float value) const { return &scene.Float(value); }
    Hx4_Channel* operator()(int value) const { return &scene.Float(static_cast<float>(value)); }
    Hx4_Channel* operator()(const D3DXVECTOR3& value) const { return &scene.Vector(value); }
    Hx4_Channel* operator()(const D3DXMATRIX& value) const { return &scene.Matrix(value); }
    Hx4_Channel* operator()(const char* value) const { return &scene.Text(value); }

    Scene& scene;
};

} // namespace

Scene::Scene()
{
    Require(engine.GetRegistry().LoadPlugins(BesideProgram(".")));
}

Scene::Scene(const std::vector<std::string>& plugins)
{
    for (const std::string& plugin : plugins)
        Require(engine.GetRegistry().LoadPlugin(BesideProgram(plugin)));
}

std::string Scene::BesideProgram(const std::string& name)
{
    char program[MAX_PATH];
    const std::string path(program, GetModuleFileNameA(nullptr, program, sizeof(program)));
    // "C:\demo\demo.exe" with "x.dll" gives "C:\demo\x.dll". Without a backslash, npos + 1 is 0
    // and the name stands alone.
    return path.substr(0, path.rfind('\\') + 1) + name;
}

void Scene::Require(const Status& status)
{
    if (!status)
        throw std::runtime_error(status.error);
}

Hx4_Channel& Scene::Add(const ChannelId& type)
{
    Hx4_Channel* channel = GetProject().Create(type.guid);
    if (!channel)
        throw std::runtime_error(std::string("cannot create a channel of type ") + type.name);
    return *channel;
}

Vor_FloatChannel& Scene::Float(float value)
{
    auto& channel = Add<Vor_FloatChannel>();
    channel.SetFloat(value);
    return channel;
}

Vor_VectorChannel& Scene::Vector(const D3DXVECTOR3& value)
{
    auto& channel = Add<Vor_VectorChannel>();
    channel.SetVector(value);
    return channel;
}

Vor_MatrixChannel& Scene::Matrix(const D3DXMATRIX& value)
{
    auto& channel = Add<Vor_MatrixChannel>();
    channel.SetMatrix(value);
    return channel;
}

Vor_StringChannel& Scene::Text(const char* value)
{
    auto& channel = Add<Vor_StringChannel>();
    channel.SetString(value);
    return channel;
}

WindowDevice& Scene::OpenDevice(int width, int height)
{
    auto& channel = Add<WindowDevice>();
    Require(channel.Open(width, height));
    return channel;
}

void Scene::Wire(Hx4_Channel& parent, const std::vector<LinkValue>& values)
{
    const std::vector<ChildCreation> links = Project::LinksOf(parent);
    for (int position = 0; const LinkValue& value : values) {
        Connect(parent, position, value);
        // The position stops at a closing list: with three links, the last a list, five values go
        // to 0, 1, 2, 2 and 2. A parent without links never reaches links.back(), since position +
        // 1 is then never 0.
        if (position + 1 != std::ssize(links) || links.back().index != ChildCreation::kList)
            ++position;
    }
}

void Scene::Connect(Hx4_Channel& parent, int position, const LinkValue& value)
{
    // NoLink yields null and connects nothing, yet Wire still moves on, so it skips a position.
    if (Hx4_Channel* child = std::visit(ChannelMaker{*this}, value))
        Require(GetProject().Connect(parent, position, *child));
}

CommandChannel& Scene::Command(const ChannelId& type, const char* mode, const std::vector<LinkValue>& values)
{
    auto& command = dynamic_cast<CommandChannel&>(Add(type));
    // The mode comes before Wire, which reads the links the command has at that moment.
    if (command.CCI_SetMode(mode) != CommandChannel::kDone)
        throw std::runtime_error(std::string(type.name) + " has no mode '" + mode + "'");
    Wire(command, values);
    return command;
}

void Scene::RequireDone(CommandChannel& command)
{
    command.CallChannel();
    if (const float result = command.GetFloat(); result != 0.0f)
        throw std::runtime_error(std::string(command.GetChannelName()) + " gave " + std::to_string(result));
}
