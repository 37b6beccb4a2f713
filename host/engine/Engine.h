#pragma once

#include "host/engine/ChannelRegistry.h"
#include "host/engine/Project.h"

#include <memory>
#include <string>

/// What a program that hosts channels starts from: the known channel types and one open project.
class ZENTILE_API Engine {
public:
    Engine();

    ChannelRegistry& GetRegistry() { return registry; }
    /// The project and its channels live until the next successful `LoadProject`.
    Project& GetProject() { return *project; }

    Status SaveProject(const std::string& path);
    /// Builds the file's project aside, so that a failure leaves the open one as it was.
    Status LoadProject(const std::string& path);

private:
    ChannelRegistry registry;
    std::unique_ptr<Project> project;
};
