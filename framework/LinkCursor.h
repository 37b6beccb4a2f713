#pragma once

#include "framework/ChannelExtension.h"
#include "framework/Conversion.h"

#include <optional>

/// Neither an empty link nor NaN passes these two.
inline bool IsAtLeastZero(std::optional<float> value)
{
    return value && *value >= 0.0f;
}

inline bool IsAboveZero(std::optional<float> value)
{
    return value && *value > 0.0f;
}

/// Also false for a NaN component.
inline bool HasNoNegativePart(const D3DXVECTOR3& vector)
{
    return vector.x >= 0.0f && vector.y >= 0.0f && vector.z >= 0.0f;
}

/// Walks a channel's links in order. Each call takes one link, and an empty link reads as nothing:
///
///     const auto centre = in.Vector();                // required: check it
///     const float alpha = in.Float().value_or(1.0f);  // optional
///
/// Give each read a statement of its own, because C++ leaves the order of a call's arguments open.
class LinkCursor {
public:
    explicit LinkCursor(ChildLinkAccess& channel, unsigned firstLink = 0) : access(channel), index(firstLink) {}

    std::optional<float> Float() { return Read(&ChildLinkAccess::CE_SafeGetValueFromChildLink); }
    std::optional<D3DXVECTOR3> Vector() { return Read(&ChildLinkAccess::CE_SafeGetVectorFromChildLink); }
    std::optional<D3DXMATRIX> Matrix() { return Read(&ChildLinkAccess::CE_SafeGetMatrixFromChildLink); }

    /// Nothing also for a value that no int holds. A mode that reports the two cases differently uses `Float` and
    /// `ToInt`.
    std::optional<int> Int()
    {
        const auto value = Float();
        return value ? ToInt(*value) : std::nullopt;
    }

    /// Set when the link holds more than 0.
    bool Flag() { return Float().value_or(0.0f) > 0.0f; }

    /// Null also for a channel that holds no text.
    const char* Text()
    {
        const char* text = nullptr;
        access.CE_SafeGetStringPointerFromChildLink(&text, index);
        return text;
    }

    /// The child of a link that was declared for class `T`, or null.
    template <class T>
    T* Channel()
    {
        return static_cast<T*>(access.CE_NextChild(index));
    }

    void Skip() { ++index; }

    /// Each tells whether there was a channel to write to.
    bool Write(float value) { return access.CE_SafeSetValueToChildLink(value, index) != 0; }
    bool Write(const D3DXVECTOR3& vector) { return access.CE_SafeSetVectorToChildLink(vector, index) != 0; }
    bool Write(const D3DXMATRIX& matrix) { return access.CE_SafeSetMatrixToChildLink(matrix, index) != 0; }
    bool Write(const char* text) { return access.CE_SafeSetStringToChildLink(text, index) != 0; }

private:
    template <class Value>
    std::optional<Value> Read(int (ChildLinkAccess::*get)(Value&, unsigned&))
    {
        if (Value value{}; (access.*get)(value, index))
            return value;
        return std::nullopt;
    }

    ChildLinkAccess& access;
    unsigned index;
};
