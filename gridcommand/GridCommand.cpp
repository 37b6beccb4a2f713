/*
 * Passes the grid model on link 0 to RunMode, along with the cursor already past it; without a
 * model the call does nothing.
 */
#include "gridcommand/GridCommand.h"

#include "framework/Plugin.h"
#include "gridmodel/GridModel.h"

Vor_ObjectSurfaceGridModelCommand::Vor_ObjectSurfaceGridModelCommand()
    : CommandChannelInterface("OSGMC_"), ChannelExtension(this)
{
}

void Vor_ObjectSurfaceGridModelCommand::CallChannel()
{
    LinkCursor in(*this);
    if (auto* model = in.Channel<Vor_ObjectSurfaceGridModel>())
        RunMode(Inputs{in, *this, *model});
}

DEFINE_COMMAND_PLUGIN(Vor_ObjectSurfaceGridModelCommand, .category = 9)
