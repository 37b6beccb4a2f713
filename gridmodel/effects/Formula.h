// Recipes are constant data that read as formulas:
//
//     .velocity = 0.1f * climb * speed * size * U(1, 1.2f) - 0.4f * ahead * speed * U(0, 1)
//
// Nothing is worked out, and nothing drawn, until a Situation gives the symbols their values. It then takes the terms
// from left to right with one draw for each U, so the order of draws is the written one on every compiler.

#pragma once

#include "host/VectorMath.h"
#include "particles/Random.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

namespace recipe {

/// A product of a constant, symbols, and at most one U and one direction. A symbol occurs once at most.
struct Term {
    constexpr Term(float constant = 1.0f) : scale(constant) {}

    constexpr bool IsRandom() const { return low != high; }
    /// The constant times the U.
    float Draw() const { return IsRandom() ? scale * RandFloat(low, high) : scale; }

    float scale;
    float low = 0.0f, high = 0.0f;
    std::uint16_t quantities = 0; // a bit for each
    std::uint8_t conditions = 0;  // likewise
    std::uint8_t direction = 0;   // 0 for a number
};

constexpr Term U(float low, float high)
{
    assert(low != high);
    Term term;
    term.low = low;
    term.high = high;
    return term;
}

constexpr Term operator*(Term a, const Term& b)
{
    assert(!(a.IsRandom() && b.IsRandom()) && !(a.direction && b.direction) && !(a.quantities & b.quantities));
    a.scale *= b.scale;
    a.low += b.low;
    a.high += b.high;
    a.quantities |= b.quantities;
    a.conditions |= b.conditions;
    a.direction |= b.direction;
    return a;
}

constexpr Term operator-(const Term& term)
{
    return -1.0f * term;
}

/// A sum of terms. An empty one is 0, and tells a routine to leave its step out.
class Formula {
public:
    constexpr Formula() = default;
    constexpr Formula(const Term& term) : count(1), terms{term} {}
    constexpr Formula(float constant) : Formula(Term(constant)) {}

    constexpr explicit operator bool() const { return count > 0; }
    constexpr std::span<const Term> Terms() const { return {terms.data(), count}; }
    constexpr void Append(const Term& term) { terms.at(count++) = term; }

private:
    unsigned count = 0;
    std::array<Term, 7> terms{};
};

constexpr Formula operator+(Formula sum, const Term& term)
{
    sum.Append(term);
    return sum;
}

constexpr Formula operator-(const Formula& sum, const Term& term)
{
    return sum + -term;
}

constexpr Term Quantity(int index)
{
    Term term;
    term.quantities = static_cast<std::uint16_t>(1 << index);
    return term;
}

constexpr Term Direction(int index)
{
    Term term;
    term.direction = static_cast<std::uint8_t>(1 + index);
    return term;
}

/// While it does not hold, a term with it is skipped, draw and all.
constexpr Term Condition(int index)
{
    Term term;
    term.conditions = static_cast<std::uint8_t>(1 << index);
    return term;
}

// Of the vessel.
inline constexpr Term speed = Quantity(0);
inline constexpr Term travel = Direction(0); // its velocity
inline constexpr Term right = Direction(1), up = Direction(2), ahead = Direction(3);
inline constexpr Term underWay = Condition(0);      // faster than 2
inline constexpr Term reversing = Condition(1);     // moving backwards, whatever the engines do
inline constexpr Term makingHeadway = Condition(2); // under way, and not reversing

// Of the world.
inline constexpr Term worldX = Direction(4), vertical = Direction(5), worldZ = Direction(6);

// Of the particle.
inline constexpr Term size = Quantity(1); // once it is known

// Of a point of the hull.
inline constexpr Term normal = Direction(7);
inline constexpr Term climb = Direction(8);    // up along the plating
inline constexpr Term outboard = Direction(9); // `right` or its opposite, whichever the point faces; left if neither
inline constexpr Term aside = Direction(10);   // the same, but right if neither
inline constexpr Term beam = Quantity(2);      // the x of its normal, in the vessel's frame
inline constexpr Term flank = Quantity(3);     // the magnitude of that
inline constexpr Term facing = Quantity(4);    // the z of its normal
inline constexpr Term bow = Quantity(5);       // the magnitude of that
inline constexpr Term impact = Quantity(6);    // the speed along its normal
inline constexpr Term sinking = Condition(3);  // it is lower in the water than at the sampling before
inline constexpr Term plunge = Quantity(7) * sinking; // by how much
inline constexpr Term steady = Condition(4);          // not by as much as 0.1

// Of a propeller or a funnel.
inline constexpr Term power = Quantity(8); // from its thrust; never negative
inline constexpr Term nth = Quantity(9);   // counts the particles of a burst from 0
inline constexpr Term rudder = Quantity(10);
inline constexpr Term funnel = Direction(11); // the way it blows
inline constexpr Term heavySmoke = Condition(5);

// Of a hidden fire.
inline constexpr Term level = Quantity(11); // its height in the vessel's frame

/// The values of the symbols. One that was not set is 0, or does not hold.
class Situation {
public:
    void Set(const Term& quantity, float value) { quantities[std::countr_zero(quantity.quantities)] = value; }
    void Set(const Term& direction, const D3DXVECTOR3& value) { directions[direction.direction] = value; }
    void SetIf(const Term& condition, bool holds) { conditions |= holds ? condition.conditions : 0; }

    float Number(const Formula& formula) const;
    D3DXVECTOR3 Vector(const Formula& formula) const;

private:
    bool Applies(const Term& term) const { return (term.conditions & ~conditions) == 0; }
    float Magnitude(const Term& term) const;

    std::array<float, 12> quantities{};
    std::array<D3DVECTOR, 13> directions{};
    unsigned conditions = 0;
};

} // namespace recipe
