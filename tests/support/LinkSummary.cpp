#include "tests/support/LinkSummary.h"

#include "host/engine/Project.h"

std::string SummarizeLinks(const Hx4_Channel& channel)
{
    std::string summary;
    for (const ChildCreation& link : Project::LinksOf(channel)) {
        summary.append(summary.empty() ? "" : "; ").append(link.isInput ? "" : "out ");
        summary.append(link.index == ChildCreation::kList ? "list of " : "");
        summary.append(link.childType.typeName).append(" ").append(link.label);
    }
    return summary;
}
