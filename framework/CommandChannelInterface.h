#pragma once

#include "framework/CommandChannel.h"
#include "framework/Links.h"
#include "host/OutOfMemory.h"

#include <functional>
#include <span>
#include <string>
#include <utility>

/// One row of a command's mode table. `Context` is what the command hands to its actions.
template <class... Context>
struct CommandMode {
    std::string name;        // stored in projects, so it never changes
    std::string description; // shown in the editor
    Links links;
    std::function<void(Context...)> action; // may be empty
};

/// The base of the command class `T`, which supplies
///
///     static constexpr ChannelId kId;
///     static std::span<const CommandMode<...>> Modes();   // the real modes in order, built by the first call
///     void CallChannel() override;                        // finds what all modes need, then calls RunMode
template <class T>
class CommandChannelInterface : public CommandChannel {
public:
    // The engine block is doubled on purpose: existing files have it so. A command with blocks of its own overrides
    // these two and puts them in between.
    bool SaveChannel(Hx4FileSaver& saver) override
    {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        return Hx4_Channel::SaveChannel(saver) && CommandChannel::SaveChannel(saver);
    }

    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override
    {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        return Hx4_Channel::LoadChannel(loader, group) && CommandChannel::LoadChannel(loader, group);
    }

    void CCI_CreateChildLinks() override
    {
        SetChildCreationCount(0);
        if (CurrentRecord() != 0)
            DeclareLinks(T::Modes()[CurrentRecord() - 1].links);
    }

    // Repeated here so that each command's DLL exports them for the editor.
    void FillModesList(HWND& comboBox) { CommandChannel::FillModesList(comboBox); }
    int SetNewMode(HWND& comboBox) { return CommandChannel::SetNewMode(comboBox); }

protected:
    explicit CommandChannelInterface(const char* namePrefix)
    {
        SetChannelName(T::kId.name);
        CCI_SetPrefix(namePrefix);
        CCI_AddMode("Undefined", "Undefined");
        for (const auto& mode : T::Modes())
            CCI_AddMode(mode.name.c_str(), mode.description.c_str());
    }

    /// Runs the current mode's action. False if it ran out of memory, for which a command may have a result code.
    template <class... Context>
    bool RunMode(Context&&... context)
    {
        if (CurrentRecord() == 0)
            return true;
        const auto& action = T::Modes()[CurrentRecord() - 1].action;
        if (!action || TryAllocating([&] { action(std::forward<Context>(context)...); }))
            return true;
        ReportOutOfMemory();
        return false;
    }
};
