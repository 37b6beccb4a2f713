/*
 * Works out a formula as a number or a vector, by summing those of its terms whose conditions
 * hold.
 */
#include "gridmodel/effects/Formula.h"

namespace recipe {

float Situation::Number(const Formula& formula) const
{
    float sum = 0.0f;
    for (const Term& term : formula.Terms())
        if (Applies(term))
            sum += Magnitude(term);
    return sum;
}

D3DXVECTOR3 Situation::Vector(const Formula& formula) const
{
    D3DXVECTOR3 sum = kZeroVector;
    for (const Term& term : formula.Terms())
        if (Applies(term))
            sum += D3DXVECTOR3(directions[term.direction]) * Magnitude(term);
    return sum;
}

float Situation::Magnitude(const Term& term) const
{
    float product = term.Draw();
    // Clears the lowest set bit each round, so bits 0 and 2 multiply by quantities 0 and 2, then
    // it stops.
    for (unsigned left = term.quantities; left != 0; left &= left - 1)
        product *= quantities[std::countr_zero(left)];
    return product;
}

} // namespace recipe
