/*
 * Saves and loads the one open project. Both operations run inside OnFile, which turns exhausted
 * memory into a Status and names the file in other errors. Loading reads the file, fills a second
 * project, and replaces the open one only if that worked.
 */
#include "host/engine/Engine.h"

#include "host/OutOfMemory.h"

namespace {

/// Runs a file operation and puts the file's name in front of whatever goes wrong.
template <class Operation>
Status OnFile(const std::string& path, Operation operation)
{
    Status status;
    const bool finished = TryAllocating([&] {
        status = operation();
        // Inside the guarded block because lengthening the text can itself run out of memory.
        if (!status)
            status.error.insert(0, path + ": ");
    });
    if (!finished)
        return {"out of memory"}; // short enough to need none
    return status;
}

} // namespace

Engine::Engine() : project(std::make_unique<Project>(registry)) {}

Status Engine::SaveProject(const std::string& path)
{
    return OnFile(path, [&] {
        SavedProject saved;
        Status status = project->Save(saved);
        if (status)
            status = WriteProjectFile(path, saved);
        // A failed save leaves the project with its former path.
        if (status)
            project->SetFilePath(path);
        return status;
    });
}

Status Engine::LoadProject(const std::string& path)
{
    return OnFile(path, [&] {
        SavedProject saved;
        if (Status status = ReadProjectFile(path, saved); !status)
            return status;

        auto loaded = std::make_unique<Project>(registry);
        // Set before Load, so that it is in place while the channels load.
        loaded->ShowDebugMessage = project->ShowDebugMessage;
        loaded->SetFilePath(path);
        Status status = loaded->Load(saved);
        if (status)
            project = std::move(loaded);
        return status;
    });
}
