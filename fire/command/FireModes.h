// What the groups of the fire command's modes share.

#pragma once

#include "debugwriter/Report.h"
#include "fire/command/FireCommand.h"
#include "fire/manager/FireManager.h"
#include "fire/model/FireDataModel.h"
#include "framework/LinkCursor.h"
#include "particles/manager/ParticleManager.h"

using Model = Vor_FP_FireDataModel;
using ModeRows = std::vector<Vor_FP_ManagerCommand::Mode>;

// The mode table, in this order.
ModeRows RoomModes();
ModeRows ViewModes();
ModeRows ModelModes();
ModeRows VisualModes();
ModeRows ChangeModes();
ModeRows SphereModes();

inline Links ModelLink()
{
    return links::Channel<Model>("fire data model");
}

inline Links SphereLinks()
{
    return {ModelLink(), links::Float("sphere index")};
}

/// Nothing for an empty link, and for one whose whole part names none of `count` things.
inline std::optional<unsigned> IndexBelow(std::size_t count, std::optional<float> value)
{
    return value ? ToIndex(*value, count) : std::nullopt;
}

/// Whether a number, truncated toward zero as every index is, falls below 0.
inline bool IsNegativeWhole(float value)
{
    return value <= -1.0f;
}

/// An infinite step would turn every temperature that it touches into NaN, for good.
inline bool IsTimeStep(std::optional<float> seconds)
{
    return IsAtLeastZero(seconds) && std::isfinite(*seconds);
}

/// Takes the result of an operation in another DLL, which cannot throw for itself, and ends the mode as any other lack
/// of memory does.
inline void RequireMemory(bool allocated)
{
    if (!allocated)
        throw std::bad_alloc();
}

/// What a mode works with.
struct FireInputs : LinkCursor {
    void Finish(int result) { command.SetFloat(static_cast<float>(result)); }

    void Fail(int result, const char* line)
    {
        Finish(result);
        Report(line);
    }

    std::optional<unsigned> Index(std::size_t count) { return IndexBelow(count, Float()); }

    /// Reads a link into a field, which an empty link leaves as it is. Tells whether there was a value.
    bool Into(float& field) { return Assign(field, Float()); }
    bool Into(D3DXVECTOR3& field) { return Assign(field, Vector()); }

    Vor_FP_ManagerCommand& command;
    Vor_FP_Manager& manager;
    Vor_ParticleManager& particles;

private:
    template <class T>
    static bool Assign(T& field, const std::optional<T>& value)
    {
        field = value.value_or(field);
        return value.has_value();
    }
};

/// The action of a mode that needs the model on link 0. Without one it does nothing, and reports `missing` if given.
template <class Action>
auto OnModel(Action action, std::optional<int> missing = std::nullopt)
{
    return [action, missing](FireInputs in) {
        if (auto* model = in.Channel<Model>())
            action(in, *model);
        else if (missing)
            in.Finish(*missing);
    };
}

/// The four links with which a mode sets spheres. Any of them may be empty.
class StateRequest {
public:
    static Links Declare();

    explicit StateRequest(FireInputs& in)
        : state(in.Float()), fuel(in.Float()), temperature(in.Float()), soak(in.Float())
    {
    }

    bool HasNegativeState() const { return state && IsNegativeWhole(*state); }
    /// Does nothing at all if the state names none. Without an index it sets the whole model.
    void ApplyTo(Model& model, std::optional<unsigned> sphere = std::nullopt) const;

private:
    std::optional<float> state, fuel, temperature, soak;
};
