#pragma once

#include "fire/model/HeatSphere.h"

#include <vector>

/// Finds sphere centres near a point, with exactly the answers of a search through all of them: a box is skipped only
/// if the same float arithmetic puts all of it too far away.
///
/// The tree's shape follows the grid cells, so it lasts until spheres come or go. Its boxes follow the centres, in
/// whatever frame `Fit` was given last.
class SphereTree {
public:
    /// Allocates only to grow; nothing else allocates at all.
    void Build(std::span<const CHeatSphere> spheres);
    /// Takes the centres as they are now, through `matrix` if there is one.
    void Fit(std::span<const CHeatSphere> spheres, const D3DXMATRIX* matrix = nullptr);

    /// The lowest index among the nearest spheres, or 0 if no squared distance is below `limit`.
    unsigned Nearest(const D3DXVECTOR3& point, float limit) const;
    /// The spheres whose squared distance is below `limit`, in rising order. Good until the next call.
    std::span<const unsigned> Within(const D3DXVECTOR3& point, float limit);

private:
    struct Centre {
        D3DXVECTOR3 position;
        unsigned sphere;
    };

    struct Box {
        void Include(const D3DXVECTOR3& low, const D3DXVECTOR3& high);
        float SquaredDistanceTo(const D3DXVECTOR3& point) const;

        D3DXVECTOR3 min{INFINITY, INFINITY, INFINITY};
        D3DXVECTOR3 max{-INFINITY, -INFINITY, -INFINITY};
    };

    /// A run of `centres`. Nodes are numbered as in a heap, and so need no storage beyond their boxes.
    struct Node {
        static constexpr unsigned kLeafSize = 8;

        bool IsLeaf() const { return count <= kLeafSize; }
        Node Lower() const { return {2 * number, first, count / 2}; }
        Node Upper() const { return {2 * number + 1, first + count / 2, count - count / 2}; }

        unsigned number, first, count;
    };

    struct Match {
        float squaredDistance;
        unsigned sphere;
    };

    Node Root() const { return {1, 0, static_cast<unsigned>(centres.size())}; }
    std::span<const Centre> CentresOf(Node node) const { return std::span(centres).subspan(node.first, node.count); }
    Box BoxAround(Node node) const;

    void Split(Node node);
    const Box& FitBoxes(Node node);
    void Improve(Node node, const D3DXVECTOR3& point, Match& best) const;
    void Collect(Node node, const D3DXVECTOR3& point, float limit);

    std::vector<Centre> centres;
    std::vector<Box> boxes; // by node number
    std::vector<unsigned> found;
};
