#pragma once

/// Lets one channel call into another whose class it does not know.
class TriggerTarget {
public:
    virtual ~TriggerTarget() = default;

    /// `data` points to the record that belongs to `code`; the target may answer by writing to it.
    virtual void CE_ExecuteTrigger([[maybe_unused]] unsigned code, [[maybe_unused]] void* data) {}
};
