#include "particles/Random.h"
#include "particles/manager/NormalParticles.h"

namespace {

/// One particle's step, tested against one object after another until it meets one.
class Probe {
public:
    Probe(ePARTICLETYPE type, const NORMALPARTICLE& moved, float dt) : particle(moved), reach(Reach(type, moved, dt)) {}

    bool Meets(Vor_DX8_CollisionObject* object)
    {
        return object && object->TestSegment(particle.previousPosition, reach, &point, &normal, 0) !=
                             Vor_DX8_CollisionObject::kNoHit;
    }

    /// A particle that leaves a surface from behind passes through it.
    bool StrikesFront() const { return Dot(particle.velocity, normal) < 0.0f; }

    D3DXVECTOR3 point{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 normal{0.0f, 0.0f, 0.0f};

private:
    static D3DXVECTOR3 Reach(ePARTICLETYPE type, const NORMALPARTICLE& p, float dt)
    {
        // Rain looks back, so it finds a surface one step after passing it. The others look ahead, the bigger the
        // farther.
        if (type == PT_RAIN)
            return p.previousPosition - p.position;
        const float lookAhead = p.currentSize * (type == PT_SMOKE ? 3.5f : 0.8f);
        return (p.position - p.previousPosition) + p.velocity * lookAhead * dt;
    }

    const NORMALPARTICLE& particle;
    D3DXVECTOR3 reach;
};

bool MeetsObstacle(ePARTICLETYPE type, Probe& probe)
{
    return std::ranges::any_of(EPM_ColObjects::ColObjectsOf(type), [&](const auto& co) { return probe.Meets(co); });
}

bool MeetsFireDataModel(const NORMALPARTICLE& water, Probe& probe)
{
    for (const FDMENTRY& entry : EPM_FireDataModels::FDMEntries()) {
        if (!probe.Meets(entry.collisionObject))
            continue;
        WATERHIT hit{probe.point, water.currentSize * 0.5f, water.waterUnits, 1.0f};
        if (probe.StrikesFront())
            entry.model->CE_ExecuteTrigger(FDMTRIGGER_WATERHIT, &hit);
        return true;
    }
    return false;
}

bool MeetsArcadeFire(const NORMALPARTICLE& water, Probe& probe)
{
    for (const ARCADEFIREENTRY& entry : EPM_ArcadeFires::ArcadeFireEntries()) {
        if (!entry.InUse() || !entry.collisionObject->IsReady() || !probe.Meets(entry.collisionObject))
            continue;
        ARCADEFIREHIT hit{&probe.point, water.currentSize * 0.5f, water.waterUnits, 1.0f};
        for (Vor_ArcadeFire* fire : entry.fires)
            if (fire && probe.StrikesFront())
                fire->CE_ExecuteTrigger(FDMTRIGGER_WATERHIT, &hit);
        return true;
    }
    return false;
}

/// With a `rebound` of 1 the particle slides along the surface; 2 would be a perfect bounce.
void Deflect(NORMALPARTICLE& p, const D3DXVECTOR3& normal, float rebound)
{
    p.velocity += normal * rebound * -Dot(normal, p.velocity);
}

/// The splash keeps the water's size and age, and fades by the alpha envelope.
void ShatterWater(NORMALPARTICLE& p, const D3DXVECTOR3& normal)
{
    const D3DXVECTOR3 incoming = p.velocity;
    Deflect(p, normal, 1.05f);
    p.velocity -= incoming * RandFloat(0.0f, 0.95f);

    const float life = std::abs(p.typeParam2);
    p.inverseLife = 1.0f / (life - RandFloat(0.0f, life) * 0.5f); // infinite for no life at all
    p.size = p.currentSize;
    p.typeParam0 = -1.0f;
    p.typeParam1 = p.currentSize;
    p.typeParam2 = life; // doubles as the friction
}

/// The splash starts on the surface and grows from nothing.
void ShatterRain(NORMALPARTICLE& p, const D3DXVECTOR3& point, const D3DXVECTOR3& normal)
{
    const float impact = Dot(p.velocity, normal);
    const float jitter = RandFloat(-0.1f, 0.1f);
    p.velocity = normal * 0.1f * -impact + D3DXVECTOR3(jitter, jitter, jitter);
    p.position = point;
    p.age = 0.0f;
    p.size = p.rotationSpeed * p.size;
    p.inverseLife = RandFloat(0.9f, 1.1f) / p.inverseLife;
    p.rotationSpeed = RandFloat(impact, -impact) * 0.2f;
    p.typeParam0 = p.colour.x; // so any red in it makes the fade linear
    p.typeParam1 = 0.0f;
    p.typeParam2 = 2.0f;
}

} // namespace

void EPM_NormalParticles::Collide(ePARTICLETYPE type, NORMALPARTICLE& particle, float dt)
{
    Probe probe(type, particle, dt);
    const bool met = MeetsObstacle(type, probe) ||
                     (type == PT_WATER && (MeetsFireDataModel(particle, probe) || MeetsArcadeFire(particle, probe)));
    if (!met || !probe.StrikesFront())
        return;

    const D3DXVECTOR3 normal = Normalized(probe.normal);
    const auto index = static_cast<unsigned>(&particle - particlesData[type].particles.Slots().data());
    if (type == PT_SMOKE) {
        Deflect(particle, normal, 1.2f);
    } else if (type == PT_WATER) {
        ShatterWater(particle, normal);
        WaterIntoSplash(index);
    } else if (particle.inverseLife > 0.0f && particle.rotationSpeed > 0.0f) {
        ShatterRain(particle, probe.point, normal);
        RainIntoSplash(index);
    } else {
        particle.Kill();
    }
}
