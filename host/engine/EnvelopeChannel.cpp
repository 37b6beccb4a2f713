/*
 * Reads a value off a line through a list of points, at the place the phase gives.
 */
#include "host/engine/EnvelopeChannel.h"

#include "host/engine/DeclareInput.h"

#include <algorithm>

namespace {

constexpr int kPhaseLink = 0, kPointsLink = 1;

/// Without evaluating it, so that envelopes that lead to each other come to an end.
float ValueOf(Hx4_Channel* link)
{
    return link ? static_cast<Vor_FloatChannel*>(link)->GetOldFloat() : 0.0f;
}

} // namespace

EnvelopeChannel::EnvelopeChannel()
{
    DeclareInput(*this, kPhaseLink, Vor_FloatChannel::kId, "phase");
    SetChildCreateType(DescribeLink(ChildCreation::kList, Vor_FloatChannel::kId, "points"), kPointsLink);
}

float EnvelopeChannel::GetFloat()
{
    const int last = std::max(GetChildLinkPositionCount(kPointsLink) - 1, 0);
    // With 5 points, last is 4, and a phase of 0.6 gives place 2.4: 0.4 of the way from point 2 to
    // point 3.
    const float place = std::min(std::max(0.0f, ValueOf(GetChild(kPhaseLink))), 1.0f) * static_cast<float>(last);
    const int before = static_cast<int>(place);
    // At phase 1 the second index would be past the end, so it is held at the last point. Without
    // points the value is 0.
    const auto point = [&](int i) { return ValueOf(GetChildFromLinkPosition(kPointsLink, std::min(i, last))); };
    return std::lerp(point(before), point(before + 1), place - static_cast<float>(before));
}
