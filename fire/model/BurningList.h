#pragma once

#include "fire/model/HeatSphere.h"

#include <algorithm>
#include <utility>
#include <vector>

/// The spheres that show flames, in the order in which they caught fire, which is the order of their random draws.
///
/// A whole model may go out in one step. So a sphere that leaves only leaves a hole, and the holes are closed together
/// when the list is next read.
class BurningList {
public:
    /// Empties the list and makes room for a model of that many spheres. Nothing else allocates.
    void Reset(std::size_t spheres)
    {
        entries.clear();
        count = 0;
        entries.reserve(2 * spheres); // the spare half takes the holes
        placeOf.assign(spheres, kUnlisted);
    }

    void Add(HEATSPHEREPARAMS& sphere)
    {
        if (placeOf[sphere.index] != kUnlisted)
            return;
        if (entries.size() == entries.capacity())
            CloseHoles();
        placeOf[sphere.index] = static_cast<unsigned>(entries.size());
        entries.push_back(&sphere);
        ++count;
    }

    void Remove(const HEATSPHEREPARAMS& sphere)
    {
        if (const unsigned place = std::exchange(placeOf[sphere.index], kUnlisted); place != kUnlisted) {
            entries[place] = nullptr;
            --count;
        }
    }

    unsigned Count() const { return count; }

    std::span<HEATSPHEREPARAMS* const> Entries()
    {
        if (entries.size() != count)
            CloseHoles();
        return entries;
    }

private:
    static constexpr unsigned kUnlisted = ~0u;

    void CloseHoles()
    {
        std::erase(entries, nullptr);
        for (unsigned place = 0; place < count; ++place)
            placeOf[entries[place]->index] = place;
    }

    std::vector<HEATSPHEREPARAMS*> entries;
    std::vector<unsigned> placeOf; // by sphere index
    unsigned count = 0;
};
