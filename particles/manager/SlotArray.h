#pragma once

#include <algorithm>
#include <span>
#include <vector>

/// A fixed number of slots that are recycled in place: an item frees its slot by dying.
///
/// `Item` has `bool IsAlive() const` and `static Item Dead()`.
template <class Item>
class SlotArray {
public:
    std::span<const Item> Slots() const { return slots; }

    /// For whoever may kill items.
    std::span<Item> EditSlots()
    {
        knownFull = false;
        return slots;
    }

    unsigned Hint() const { return hint; }
    void ResetHint() { hint = 0; }

    /// Takes the first free slot from the hint on, going round once. A full array is searched only once between edits.
    bool TryAdd(const Item& item)
    {
        if (knownFull)
            return false;
        knownFull = !TryAddWithin(item, hint, static_cast<unsigned>(slots.size())) && !TryAddWithin(item, 0, hint);
        return !knownFull;
    }

    /// Moves the living items to the front of `count` slots, as many as fit, and returns how many that was.
    /// If it throws, nothing has changed.
    unsigned Resize(unsigned count)
    {
        std::vector<Item> resized(count, Item::Dead());
        unsigned kept = 0;
        for (const Item& item : slots)
            if (item.IsAlive() && kept < count)
                resized[kept++] = item;

        slots.swap(resized);
        knownFull = false;
        if (hint >= count)
            hint = 0;
        return kept;
    }

    void Release() { *this = {}; }

private:
    bool TryAddWithin(const Item& item, unsigned first, unsigned end)
    {
        for (unsigned i = first; i < end; ++i) {
            if (!slots[i].IsAlive()) {
                slots[i] = item;
                hint = i;
                return true;
            }
        }
        return false;
    }

    std::vector<Item> slots;
    unsigned hint = 0; // the slot that was filled last
    bool knownFull = false;
};

/// When and by how much a slot array grows and shrinks. Sizes are slots.
struct BufferManagement {
    bool CanGrow() const { return size < max && grow > 0; }
    unsigned GrownSize() const { return size + std::min(grow, max - size); }
    unsigned ShrunkSize() const { return std::max({size - std::min(shrink, size), min, 1u}); }

    void Set(unsigned newMax, unsigned newMin, unsigned newGrow, unsigned newShrink, float newInterval)
    {
        max = newMax;
        min = newMin;
        grow = newGrow;
        shrink = newShrink;
        interval = newInterval;
    }

    void Get(int& outMax, int& outMin, int& outGrow, int& outShrink, float& outInterval, int& outSize,
             int& outMaxDetected) const
    {
        outMax = static_cast<int>(max);
        outMin = static_cast<int>(min);
        outGrow = static_cast<int>(grow);
        outShrink = static_cast<int>(shrink);
        outInterval = interval;
        outSize = static_cast<int>(size);
        outMaxDetected = static_cast<int>(maxDetected);
    }

    void RecordAlive(unsigned count)
    {
        alive = count;
        maxDetected = std::max(maxDetected, alive);
    }

    bool autoResize = true; // grow when full; otherwise drop what does not fit
    unsigned grow = 500;
    unsigned max = 5000;
    unsigned min = 100;
    unsigned size = 500; // also while the array is released
    unsigned shrink = 500;
    float interval = 15.0f;   // seconds between shrink tests
    float countdown = 15.0f;  // seconds to the next
    unsigned maxDetected = 0; // the highest `alive` since the last shrink test
    unsigned alive = 0;       // in the last update
};
