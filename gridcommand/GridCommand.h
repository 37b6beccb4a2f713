#pragma once

#include "framework/ChannelExtension.h"
#include "framework/CommandChannelInterface.h"
#include "framework/LinkCursor.h"

#ifdef Vor_ObjectSurfaceGridModelCommand_EXPORTS
#define GRIDCOMMAND_API __declspec(dllexport)
#else
#define GRIDCOMMAND_API __declspec(dllimport)
#endif

class Vor_ObjectSurfaceGridModel;

/// Builds, sets up and inspects the grid model on its link 0. Only the modes that take an index report a result.
class GRIDCOMMAND_API Vor_ObjectSurfaceGridModelCommand final
    : public CommandChannelInterface<Vor_ObjectSurfaceGridModelCommand>,
      public ChannelExtension<Vor_ObjectSurfaceGridModelCommand> {
public:
    static constexpr ChannelId kId{"quon_ObjectSurfaceGridModelCommand",
                                   MakeGuid("C7777D92-DA8C-4094-AC96-687B2F51A9B8")};

    /// What a mode works with: the links behind the model's, and the model.
    struct Inputs : LinkCursor {
        Vor_FloatChannel& result;
        Vor_ObjectSurfaceGridModel& model;
    };
    using Mode = CommandMode<Inputs>;
    static std::span<const Mode> Modes();

    Vor_ObjectSurfaceGridModelCommand();

    void CallChannel() override;
};
