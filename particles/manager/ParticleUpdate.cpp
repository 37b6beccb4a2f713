/*
 * Moves the particles on by one time step. For each requested type, `Ext_ParticlesUpdate` lets the
 * buffer shrink and then runs that type's own `Advance` loop, which moves a particle, kills it if
 * it is past its limits, works out its size, alpha and colour, and lastly tests it for collisions.
 * That order matters, because the collision test uses the size just worked out and the position of
 * the step before. `Ext_ParticlesApplyPointForce` stands apart: it changes velocities only, and
 * the next update turns them into movement.
 */
#include "particles/manager/NormalParticles.h"

#include <xmmintrin.h>

namespace {

// Fire and smoke take the vertical ratio itself as their acceleration and ignore `force.y`, while
// foam takes `force.y` unscaled. With a `force.y` of -10 and a ratio of 0.5, fire gets 0.5, foam
// -10 and water -5.
D3DXVECTOR3 Acceleration(ePARTICLETYPE type, const PARTICLESDATA& data, const D3DXVECTOR3& force)
{
    const auto vertical = [&] {
        if (type == PT_FIRE || type == PT_SMOKE)
            return data.globalForceRatioY;
        return type == PT_FOAM ? force.y : data.globalForceRatioY * force.y;
    };
    return {force.x * data.globalForceRatioXZ, vertical(), force.z * data.globalForceRatioXZ};
}

template <ePARTICLETYPE type>
void Move(NORMALPARTICLE& p, float dt, __m128 velocityGain)
{
    // Slows smoke only while it rises; sinking smoke keeps its speed.
    if (type == PT_SMOKE && p.velocity.y > 0.0f)
        p.velocity.y -= p.typeParam2 * p.velocity.y * dt;

    // Each vector takes the float behind it along as a fourth lane. The position's lands on the velocity's x, which is
    // stored next; the velocity's is dropped.
    static_assert(offsetof(NORMALPARTICLE, velocity) == offsetof(NORMALPARTICLE, position) + sizeof(D3DXVECTOR3));
    __m128 velocity = _mm_loadu_ps(p.velocity);
    // Friction takes a share of the velocity: a `typeParam2` of 2 and a step of 0.1 remove a fifth
    // of it.
    if (type == PT_SPLASH)
        velocity -= p.typeParam2 * velocity * dt;
    velocity += velocityGain;
    // This store overwrites the velocity's x in memory, so the velocity has to be loaded before it
    // and written back after it. The position already moves with the new velocity.
    _mm_storeu_ps(p.position, _mm_loadu_ps(p.position) + velocity * dt);
    p.velocity = {velocity[0], velocity[1], velocity[2]};

    // Age is the share of life used up. With an `inverseLife` of 0.5, a step of 0.1 adds 0.05, and
    // the age reaches 1 after two seconds.
    p.age += dt * p.inverseLife;
    p.timeAlive += dt;
    p.rotation += dt * p.rotationSpeed;
}

// Runs in a straight line from `typeParam1` at age 0 to `size` at age 1. From 2 to 10, an age of
// 0.25 gives 4.
float GrowingSize(const NORMALPARTICLE& p)
{
    return p.typeParam1 + (p.size - p.typeParam1) * p.age;
}

float FadingAlpha(const NORMALPARTICLE& p)
{
    return (1.0f - p.age) * p.opacity;
}

/// Works out how a living particle is drawn.
template <ePARTICLETYPE type>
void Dress(NORMALPARTICLE& p, float dt, const EnvelopeSampler& sizes, const EnvelopeSampler& alphas)
{
    const auto envelopeSize = [&] { return sizes.Lookup(p.age) * p.size; };
    const auto envelopeAlpha = [&] { return alphas.Lookup(p.age) * p.opacity; };

    if (type != PT_FIRE)
        p.currentColour = p.colour;

    switch (type) {
    case PT_FIRE:
        p.currentSize = envelopeSize();
        p.currentAlpha = envelopeAlpha();
        // A flame that is almost invisible keeps its last colour, which saves the blend.
        if (p.currentAlpha > 0.05f)
            p.currentColour = p.colour * (1.0f - p.age) + D3DXVECTOR3(p.typeParam0, p.typeParam1, p.typeParam2) * p.age;
        break;
    case PT_WATER:
        // Closes part of the gap to `typeParam0` at each step: from 1 towards 5 at a rate of 2, a
        // step of 0.1 gives 1.8. The `min` keeps a long step from overshooting.
        if (p.typeParam0 > p.currentSize)
            p.currentSize = std::min(p.currentSize + (p.typeParam0 - p.currentSize) * p.typeParam1 * dt, p.typeParam0);
        p.currentAlpha = FadingAlpha(p);
        break;
    case PT_SMOKE:
        p.currentSize = GrowingSize(p);
        p.currentAlpha = envelopeAlpha();
        break;
    case PT_SPLASH:
        // The signs of the two parameters choose the behaviour. Splashes from water have a
        // `typeParam0` of -1, which selects the alpha envelope, and a `typeParam1` equal to their
        // size, which keeps the size constant.
        p.currentSize = p.typeParam1 >= 0.0f ? GrowingSize(p) : envelopeSize();
        p.currentAlpha = p.typeParam0 > 0.0f ? FadingAlpha(p) : envelopeAlpha();
        break;
    default: // rain, whose age stays 0, and foam
        p.currentSize = p.size;
        p.currentAlpha = FadingAlpha(p);
    }
}

} // namespace

int EPM_NormalParticles::Ext_ParticlesUpdate(float dt, const D3DXVECTOR3& force, const int update[6],
                                             const int collide[6])
{
    // The call that initialises moves nothing; particles advance from the next call on.
    if (!initialized)
        return Init();
    for (const ePARTICLETYPE type : kParticleTypes) {
        if (!update[type])
            continue;
        // Any result but zero ends the whole update, so the types after this one are not moved
        // either.
        if (const int result = TestShrinking(type, dt))
            return result;
        ParticlesUpdate(type, dt, force, collide[type]);
    }
    return EPM_OK;
}

/// One loop for each type, so that no particle asks what it is. Returns how many are alive.
template <ePARTICLETYPE type>
unsigned EPM_NormalParticles::Advance(float dt, const D3DXVECTOR3& acceleration, bool collide)
{
    PARTICLESDATA& data = particlesData[type];
    const EnvelopeSampler& sizes = *data.EnvBehaviorSize;
    const EnvelopeSampler& alphas = *data.EnvBehaviorAlpha;
    const __m128 velocityGain = _mm_setr_ps(acceleration.x, acceleration.y, acceleration.z, 0.0f) * dt;
    const float lifeTimeMax = data.lifeTimeMax, killPlaneLevel = data.killPlaneLevel;

    unsigned alive = 0;
    for (NORMALPARTICLE& p : data.particles.EditSlots()) {
        if (!p.IsAlive())
            continue;
        Move<type>(p, dt, velocityGain);
        if (p.timeAlive > lifeTimeMax || p.position.y < killPlaneLevel) {
            p.Kill();
            continue;
        }
        // Undoes the ageing in `Move` before the test below, which leaves rain to be ended by the
        // time limit, the kill plane or a collision.
        if (type == PT_RAIN)
            p.age = 0.0f;
        if (!p.IsAlive())
            continue;

        ++alive;
        Dress<type>(p, dt, sizes, alphas);
        if (CanCollide(type) && collide && p.collides > 0.0f)
            Collide(type, p, dt);
        // Must come after `Collide`, which tests the path from the previous position; set earlier,
        // that path would lose its start.
        p.previousPosition = p.position;
    }
    return alive;
}

void EPM_NormalParticles::ParticlesUpdate(ePARTICLETYPE type, float dt, const D3DXVECTOR3& force, int collide)
{
    using Self = EPM_NormalParticles;
    // Indexed by type, so the order must match the values of `ePARTICLETYPE`.
    constexpr std::array kLoops = {&Self::Advance<PT_FIRE>,   &Self::Advance<PT_WATER>, &Self::Advance<PT_SMOKE>,
                                   &Self::Advance<PT_SPLASH>, &Self::Advance<PT_RAIN>,  &Self::Advance<PT_FOAM>};

    PARTICLESDATA& data = particlesData[type];
    data.buffer.alive = 0;
    // Without both envelopes the type stands still and its alive count stays 0.
    if (data.EnvBehaviorAlpha && data.EnvBehaviorSize)
        data.buffer.RecordAlive((this->*kLoops[type])(dt, Acceleration(type, data, force), collide != 0));
}

// The push points away from `point` and fades evenly to nothing at `radius`. With a radius of 10,
// a strength of 2 and a step of 0.5, a particle 4 away gains a speed of 6. A negative strength
// pulls inwards.
void EPM_NormalParticles::Ext_ParticlesApplyPointForce(float dt, const D3DXVECTOR3& point, float radius, float strength,
                                                       const bool flags[6])
{
    if (!initialized)
        return;
    for (const ePARTICLETYPE type : kParticleTypes) {
        if (!flags[type])
            continue;
        for (NORMALPARTICLE& p : particlesData[type].particles.EditSlots()) {
            const D3DXVECTOR3 away = p.position - point;
            if (p.IsAlive() && Dot(away, away) < radius * radius)
                p.velocity += Normalized(away) * (radius - Length(away)) * strength * dt;
        }
    }
}
