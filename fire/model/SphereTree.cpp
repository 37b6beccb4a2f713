/*
 * Keeps sphere centres in a balanced binary tree of boxes and answers nearest and within-range
 * queries. `Build` fixes which centres share a node, going by their grid cells, and `Fit` then
 * loads the actual positions and computes the boxes from the leaves up. A query is valid only
 * after both, and its point must be in the frame of the last `Fit`. Queries descend from the root
 * and skip nodes whose box is too far away.
 */
#include "fire/model/SphereTree.h"

#include <algorithm>
#include <bit>

// A coordinate that is NaN stays out of the box. Such a centre is near to nothing anyway.
void SphereTree::Box::Include(const D3DXVECTOR3& low, const D3DXVECTOR3& high)
{
    // The order of arguments matters: `std::min` and `std::max` return the first one when a
    // comparison with NaN fails, so the old bound stays.
    min = {std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z)};
    max = {std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z)};
}

float SphereTree::Box::SquaredDistanceTo(const D3DXVECTOR3& point) const
{
    // Unlike `std::clamp`, this is defined for an empty box, whose low bound lies above its high
    // one. The result is then an infinite distance, and the box is skipped.
    const auto clamp = [](float value, float low, float high) { return std::min(std::max(value, low), high); };
    return SquaredDistance(point,
                           {clamp(point.x, min.x, max.x), clamp(point.y, min.y, max.y), clamp(point.z, min.z, max.z)});
}

SphereTree::Box SphereTree::BoxAround(Node node) const
{
    Box box;
    for (const Centre& centre : CentresOf(node))
        box.Include(centre.position, centre.position);
    return box;
}

void SphereTree::Build(std::span<const CHeatSphere> spheres)
{
    // Halving runs until at most 8 centres remain, so a power of two bounds the leaves. For 100
    // spheres, 13 leaves round up to 16, and the 32 boxes cover node numbers 1 to 31; slot 0 is
    // unused.
    const std::size_t leaves = std::bit_ceil((spheres.size() + Node::kLeafSize - 1) / Node::kLeafSize);
    boxes.resize(2 * leaves);
    // A query finds each sphere at most once, so `Collect` never has to grow this.
    found.reserve(spheres.size());
    centres.resize(spheres.size());
    for (unsigned i = 0; i < centres.size(); ++i)
        centres[i] = {spheres[i].params.gridKey, i};
    Split(Root());
}

void SphereTree::Split(Node node)
{
    if (node.IsLeaf())
        return;
    const Box box = BoxAround(node);
    const D3DXVECTOR3 size = box.max - box.min;
    float D3DVECTOR::*const longest = size.x >= std::max(size.y, size.z) ? &D3DVECTOR::x
                                      : size.y >= size.z                 ? &D3DVECTOR::y
                                                                         : &D3DVECTOR::z;
    const auto first = centres.begin() + node.first;
    // Splits the run at its median along the longest side without sorting it fully. Each half then
    // is exactly the run that `Lower` and `Upper` describe.
    std::nth_element(first, first + node.Lower().count, first + node.count,
                     [longest](const Centre& a, const Centre& b) { return a.position.*longest < b.position.*longest; });
    Split(node.Lower());
    Split(node.Upper());
}

void SphereTree::Fit(std::span<const CHeatSphere> spheres, const D3DXMATRIX* matrix)
{
    // Only positions change, not the order, so the nodes keep their runs. The spheres must be the
    // ones given to `Build`, since the stored indices point into them.
    for (Centre& centre : centres) {
        const D3DXVECTOR3& position = spheres[centre.sphere].params.position;
        centre.position = matrix ? TransformPoint(position, *matrix) : position;
    }
    FitBoxes(Root());
}

const SphereTree::Box& SphereTree::FitBoxes(Node node)
{
    Box& box = boxes[node.number];
    if (node.IsLeaf())
        return box = BoxAround(node);
    box = FitBoxes(node.Lower());
    const Box& upper = FitBoxes(node.Upper());
    box.Include(upper.min, upper.max);
    return box;
}

unsigned SphereTree::Nearest(const D3DXVECTOR3& point, float limit) const
{
    // Starting at the limit with index 0 shuts out a centre exactly at the limit, because no index
    // is lower than 0.
    Match best{limit, 0};
    Improve(Root(), point, best);
    return best.sphere;
}

void SphereTree::Improve(Node node, const D3DXVECTOR3& point, Match& best) const
{
    if (node.IsLeaf()) {
        for (const Centre& centre : CentresOf(node)) {
            const float distance = SquaredDistance(point, centre.position);
            if (distance < best.squaredDistance || (distance == best.squaredDistance && centre.sphere < best.sphere))
                best = {distance, centre.sphere};
        }
        return;
    }
    // The nearer half goes first, since a good match there often rules out the other half.
    Node nearer = node.Lower(), farther = node.Upper();
    float toNearer = boxes[nearer.number].SquaredDistanceTo(point);
    float toFarther = boxes[farther.number].SquaredDistanceTo(point);
    if (toFarther < toNearer) {
        std::swap(nearer, farther);
        std::swap(toNearer, toFarther);
    }
    if (toNearer <= best.squaredDistance) // a tie may hold a lower index
        Improve(nearer, point, best);
    if (toFarther <= best.squaredDistance)
        Improve(farther, point, best);
}

std::span<const unsigned> SphereTree::Within(const D3DXVECTOR3& point, float limit)
{
    found.clear();
    Collect(Root(), point, limit);
    // The tree visits centres in its own order, not by index.
    std::ranges::sort(found);
    return found;
}

void SphereTree::Collect(Node node, const D3DXVECTOR3& point, float limit)
{
    // The negation also skips a box whose distance is NaN.
    if (!(boxes[node.number].SquaredDistanceTo(point) < limit))
        return;
    if (node.IsLeaf()) {
        for (const Centre& centre : CentresOf(node))
            if (SquaredDistance(point, centre.position) < limit)
                found.push_back(centre.sphere);
    } else {
        Collect(node.Lower(), point, limit);
        Collect(node.Upper(), point, limit);
    }
}
