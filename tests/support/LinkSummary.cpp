/*
 * Turns a channel's links into text that tests can compare, and reads runs of float children.
 */
#include "tests/support/LinkSummary.h"

#include "host/ValueChannels.h"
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

std::vector<float> LinkedFloats(const Hx4_Channel& channel, int first, int count)
{
    std::vector<float> values;
    // Children `first` to `first + count - 1` must exist and be float channels; the cast to a
    // reference throws `std::bad_cast` for another type.
    for (int number = first; number < first + count; ++number)
        values.push_back(dynamic_cast<Vor_FloatChannel&>(*channel.GetChild(number)).GetFloat());
    return values;
}
