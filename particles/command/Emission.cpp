// The modes that add particles, at once or through an emitter. Both describe a burst with nearly the same links.

#include "particles/command/Emission.h"

#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "particles/Random.h"
#include "particles/command/ParticleCommand.h"
#include "particles/manager/ParticleManager.h"

namespace {

// Who will read the links: a burst that is made at once, or an emitter that is to be added. The
// choice changes labels, limits and even which links exist, so declaring and reading have to be
// given the same one.
enum class Use {
    Particles,
    Emitter
};

// ---- Declaring a burst

Links SizeLinks(ePARTICLETYPE type, Use use)
{
    using links::Float;
    // Only the labels depend on the type. Each branch gives a size and its spread, which ReadBurst
    // takes as one pair.
    if (use == Use::Particles && type == PT_WATER)
        return {Float("start size"), Float("size spread [%]")};
    if (use == Use::Particles && type == PT_SMOKE)
        return {Float("desired size"), Float("desired size spread [%]")};
    if (use == Use::Particles && type == PT_RAIN)
        return {Float("length"), Float("length spread [%]")};
    return {Float("size"), Float("size spread [%]")};
}

// The links behind the size pair. ReadBurst and ReadTypeParams take them by position, so a link
// that is added, dropped or moved here has to change there too.
Links TypeLinks(ePARTICLETYPE type, Use use)
{
    using namespace links;
    const Links life = {Float("life time"), Float("life time spread [in % if life time > 0]")};
    const Links spin = {Float("rotation speed"), Float("rotation speed spread [in % if rotation speed > 0]")};
    const Links opacity = Float("opacity factor");
    const Links collides = use == Use::Particles ? Float("collides?") : Links();
    const Links colour = Vector("color");

    // clang-format off
    switch (type) {
    case PT_FIRE:
        return {life, spin, opacity, Vector("color at start"), Vector("color at end")};
    case PT_WATER:
        // Water has no life time links, and neither has rain: ReadBurst skips them for the types
        // that live until they hit something.
        return {spin, opacity, collides, colour,
                Float("life time after splash"), Float("desired size"), Float("grow factor"),
                Float("virtual water units")};
    case PT_SMOKE:
        return {life, spin, opacity, collides, colour, Float("start size"), Float("velocity y friction")};
    case PT_SPLASH:
        return {life, spin, opacity, colour,
                Float("velocity friction"), Float("start size"), Float("use linear alpha fade out? [0|1]")};
    case PT_RAIN:
        // In rain the width pair stands where the other types have their rotation speed and its
        // spread.
        return {Float("width"), Float("width spread [%]"), opacity, collides, colour,
                Float("life time after splash"), Float("splash size factor")};
    default:
        // Foam ends up here. As an emitter it has no colour link, which ReadBurst allows for.
        return {life, spin, opacity, use == Use::Particles ? colour : Links()};
    }
    // clang-format on
}

Links BurstLinks(ePARTICLETYPE type, Use use)
{
    using namespace links;
    return {Float("emit amount"),      Vector("position"),   Vector("position spread"), Vector("velocity"),
            Vector("velocity spread"), SizeLinks(type, use), TypeLinks(type, use)};
}

// ---- Reading a burst

/// Reads links that have to be there and in range, and remembers the first that was not.
class CheckedLinks : public LinkCursor {
public:
    using LinkCursor::LinkCursor;

    // A missing link is noted and read as 0, so a reader can run through to its end and look at
    // `result` once.
    float Number(const char* name) { return Present(Float(), name).value_or(0.0f); }
    D3DXVECTOR3 Triple(const char* name) { return Present(Vector(), name).value_or(kZeroVector); }

    float Positive(const char* name)
    {
        const float value = Number(name);
        // Written so that a value which is not a number fails as well, since every comparison with
        // it is false.
        Check(value > 0.0f, name);
        return value;
    }

    float NotNegative(const char* name)
    {
        const float value = Number(name);
        Check(value >= 0.0f, name);
        return value;
    }

    void Check(bool inRange, const char* name)
    {
        if (!inRange)
            Blame(name, PMC_OUTOFRANGE);
    }

    ePMCRESULT result = PMC_DONE;
    const char* culprit = ""; // as the error log calls it

private:
    template <class Value>
    std::optional<Value> Present(std::optional<Value> value, const char* name)
    {
        if (!value)
            Blame(name, PMC_MISSINGLINK);
        return value;
    }

    void Blame(const char* name, ePMCRESULT fault)
    {
        // The first fault stays. A missing "LifeTime" reads as 0, which Positive then finds out of
        // range, yet the result remains PMC_MISSINGLINK.
        if (result == PMC_DONE) {
            result = fault;
            culprit = name;
        }
    }
};

/// An average particle, and how far the real ones stray from it. The spread of a single number is a percentage.
struct Burst {
    unsigned amount = 0;
    // The default of 1 in ADDPARTICLE_INPUT would let particles collide whose type has no link for
    // it. ReadBurst raises the flag only from such a link.
    ADDPARTICLE_INPUT mean{.collides = 0.0f};
    // These have no initial value of their own; ReadBurst fills both.
    D3DXVECTOR3 positionSpread, velocitySpread;
    float sizeSpread = 0.0f, lifeSpread = 0.0f, rotationSpread = 0.0f, widthSpread = 0.0f;
};

D3DXVECTOR3 ReadColour(CheckedLinks& in, Use use)
{
    const D3DXVECTOR3 colour = in.Triple("Color");
    // An emitter may have negative colour parts, a particle that is made at once may not.
    in.Check(use == Use::Emitter || HasNoNegativePart(colour), "Color");
    return colour;
}

/// The links behind the colour.
void ReadTypeParams(CheckedLinks& in, ADDPARTICLE_INPUT& mean, Use use)
{
    switch (mean.type) {
    case PT_FIRE: {
        const D3DXVECTOR3 endColour = ReadColour(in, use);
        mean.typeParam0 = endColour.x;
        mean.typeParam1 = endColour.y;
        mean.typeParam2 = endColour.z;
        break;
    }
    case PT_WATER:
        // The links come in another order than the parameters: life after the splash, size to grow
        // to, growth. They therefore fill 2, 0 and 1.
        mean.typeParam2 = in.Number("LifevTimeAfterSplash");
        mean.typeParam0 = in.Number("DesiredSize");
        mean.typeParam1 = in.Number("GrowFactor");
        mean.waterUnits = std::max(0.0f, in.Float().value_or(0.0f));
        break;
    case PT_SMOKE:
        mean.typeParam1 = in.Number("StartSize");
        mean.typeParam2 = in.Number("VelocityYFriction");
        break;
    case PT_SPLASH:
        mean.typeParam2 = in.Number("Friction");
        // Both links may be missing. The -1 then selects the size envelope here, and leaves the
        // linear fade off in the next line.
        mean.typeParam1 = in.Float().value_or(-1.0f);
        mean.typeParam0 = in.Float().value_or(-1.0f);
        break;
    case PT_RAIN:
        // Rain has no life time of its own, so the field carries the reciprocal of its splash's
        // life: 0.5 seconds become 2. A missing, zero or negative link gives 0, and with that no
        // splash.
        mean.lifeTime = SafeReciprocal(std::max(0.0f, in.Float().value_or(0.0f)));
        mean.rotationSpeed = in.Float().value_or(0.0f);
        break;
    default:
        break;
    }
}

Burst ReadBurst(CheckedLinks& in, ePARTICLETYPE type, Use use)
{
    const bool emitter = use == Use::Emitter;
    Burst burst;
    ADDPARTICLE_INPUT& mean = burst.mean;
    mean.type = type;

    const float amount = in.Positive("Amount");
    // A command makes at most 100 particles at once, while an emitter may be given up to
    // kLargestBurst.
    in.Check(amount <= (emitter ? kLargestBurst : 100.0f), "Amount");
    burst.amount = ToCount(amount).value_or(0);
    mean.position = in.Triple("Position");
    burst.positionSpread = in.Triple("PositionSpread");
    mean.velocity = in.Triple("Velocity");
    burst.velocitySpread = in.Triple("VelocitySpread");
    mean.size = in.Positive("[Size/Length]");
    burst.sizeSpread = in.NotNegative("SizeSpread");

    if (!LivesUntilHit(type)) {
        mean.lifeTime = in.Positive("LifeTime");
        burst.lifeSpread = in.NotNegative("LifeTimeSpread");
    }
    if (type == PT_RAIN) {
        // The length of a drop is kept twice, as `size` and as the parameter that rain is
        // described by.
        mean.typeParam0 = mean.size;
        mean.typeParam1 = in.Positive("WidthFactor");
        burst.widthSpread = in.NotNegative("WidthFactorSpread");
    } else {
        mean.rotationSpeed = in.Float().value_or(0.0f);
        burst.rotationSpread = in.Float().value_or(0.0f);
    }

    if (emitter) {
        // An emitter's opacity may be missing, which means 1, or be 0. For particles made at once
        // it has to be there and above 0.
        mean.opacity = in.Float().value_or(1.0f);
        in.Check(mean.opacity >= 0.0f, "OpacityFactor");
        in.Check(burst.rotationSpread >= 0.0f, "RotationSpeedSpread");
    } else {
        mean.opacity = in.Positive("OpacityFactor");
        if (CanCollide(type))
            mean.collides = in.Float().value_or(0.0f);
    }
    // Foam emitters declare no colour link, so nothing is read and the colour stays at 0.
    if (!(emitter && type == PT_FOAM))
        mean.colour = ReadColour(in, use);
    ReadTypeParams(in, mean, use);
    return burst;
}

// ---- Using a burst

ADDPARTICLE_INPUT NextParticle(const Burst& burst)
{
    const ADDPARTICLE_INPUT& mean = burst.mean;
    // The copy carries over what does not vary, such as colour, opacity and the collision flag.
    ADDPARTICLE_INPUT particle = mean;
    // Each field draws in a statement of its own. Moving one changes which random numbers the
    // others get, and so the look of a seeded run.
    particle.position = RandomSpread(mean.position, burst.positionSpread);
    particle.velocity = RandomSpread(mean.velocity, burst.velocitySpread);
    // A size of 2 with a spread of 25 gives 1.5 to 2.5.
    particle.size = RandomPercent(mean.size, burst.sizeSpread);
    if (!LivesUntilHit(mean.type))
        particle.lifeTime = RandomPercent(mean.lifeTime, burst.lifeSpread);

    if (mean.type == PT_RAIN) {
        particle.typeParam1 = RandomSpread(mean.typeParam1, mean.typeParam1 * 0.01f * burst.widthSpread);
        // A draw of its own, so the length in this parameter differs from the `size` drawn above.
        particle.typeParam0 = RandomSpread(mean.typeParam0, mean.typeParam0 * 0.01f * burst.sizeSpread);
    } else {
        particle.rotationSpeed = RandomPercent(mean.rotationSpeed, burst.rotationSpread);
        // A percentage of 0 would be 0, so the spread then counts as a speed itself: a spread of 3
        // gives -3 to 3.
        if (mean.rotationSpeed == 0.0f && burst.rotationSpread > 0.0f)
            particle.rotationSpeed = RandFloat(-burst.rotationSpread, burst.rotationSpread);
    }
    // Seated only after position, size, velocity and life time are drawn, because SeatFlame
    // computes with them. The source is the burst's mean position and lift, not the particle's
    // own.
    if (mean.type == PT_FIRE)
        SeatFlame(particle, mean.position.y, mean.velocity.y);
    return particle;
}

/// An emitter's particles do not spin and carry no water, and its rain does not splash or vary in width.
void TakeBurst(ADDEMITTER_INPUT& emitter, const Burst& burst)
{
    const ADDPARTICLE_INPUT& mean = burst.mean;
    emitter.particleType = mean.type;
    emitter.amount = burst.amount;
    emitter.position = mean.position;
    emitter.spread = burst.positionSpread;
    emitter.velocity = mean.velocity;
    emitter.velocitySpread = burst.velocitySpread;
    emitter.life = mean.lifeTime;
    emitter.lifeSpread = burst.lifeSpread;
    emitter.size = mean.size;
    emitter.sizeSpread = burst.sizeSpread;
    emitter.colour = mean.colour;
    emitter.typeParam0 = mean.typeParam0;
    emitter.typeParam1 = mean.typeParam1;
    emitter.typeParam2 = mean.typeParam2;
    // For rain `rotationSpeed` holds the size factor of the splash, which must not turn the drops.
    emitter.rotation = mean.type == PT_RAIN ? 0.0f : mean.rotationSpeed;
    emitter.rotationSpread = burst.rotationSpread;
    emitter.opacity = mean.opacity;
}

/// The frame's axes may have any length, but have to be at right angles.
D3DXVECTOR3 InFrame(const D3DXVECTOR3& point, const D3DXMATRIX& frame)
{
    // Row 3 of the matrix is the origin of the frame.
    const D3DXVECTOR3 offset = point - Row(frame, 3);
    const auto along = [&](int axis) {
        // Dividing by the squared length undoes the scale of the axis. With an axis (2, 0, 0) and
        // an offset (6, 0, 0) this is 12 / 4 = 3 axis lengths.
        return Dot(Row(frame, axis), offset) / Dot(Row(frame, axis), Row(frame, axis));
    };
    return {along(0), along(1), along(2)};
}

} // namespace

Links EmitParticlesLinks(ePARTICLETYPE type)
{
    return BurstLinks(type, Use::Particles);
}

Links AddEmitterLinks(ePARTICLETYPE type, eEMITTERTYPE emitterType)
{
    using namespace links;
    // Stored projects have no matrix link on a dynamic foam emitter, which therefore can never be added.
    const bool hasMatrix = emitterType == ET_DYNAMIC && type != PT_FOAM;
    return {Float("custom id"),
            Float("fade in time"),
            Float("active time"),
            Float("fade out time"),
            Float("emit freq"),
            Float("emit freq spreat [%]"),
            BurstLinks(type, Use::Emitter),
            hasMatrix ? Matrix("object matrix") : Links()};
}

int Vor_ParticleManagerCommand::CallEmitParticles(Vor_ParticleManager* manager, unsigned type)
{
    if (!manager) {
        ReportFailure("PMC::CallEmitParticles().NoParticleManager");
        return EPM_INVALIDINPUT;
    }
    CheckedLinks in(*this);
    const Burst burst = ReadBurst(in, static_cast<ePARTICLETYPE>(type), Use::Particles);
    // Nothing is emitted unless the whole burst was readable.
    if (in.result != PMC_DONE) {
        // The log names the first fault: a missing position ends in "NoPosition", an amount of 0
        // in "InvalidAmount".
        const char* fault = in.result == PMC_MISSINGLINK ? "No" : "Invalid";
        ReportFailure(FormatToBuffer("PMC::CallEmitParticles().%s%s", fault, in.culprit));
        return in.result;
    }

    for (unsigned i = 0; i < burst.amount; ++i) {
        ADDPARTICLE_INPUT particle = NextParticle(burst);
        // The first refusal ends the burst and becomes the result. Particles added before it stay.
        if (const int result = manager->AddParticle(particle))
            return result;
    }
    return PMC_DONE;
}

// Gives no result: with a missing link, a bad value or no manager, no emitter is added and nothing
// is logged.
void Vor_ParticleManagerCommand::CallAddEmitter(Vor_ParticleManager* manager, ePARTICLETYPE type,
                                                eEMITTERTYPE emitterType)
{
    CheckedLinks in(*this);
    ADDEMITTER_INPUT emitter;
    emitter.customId = in.Int().value_or(0);
    emitter.fadeInTime = in.Float().value_or(0.0f);
    emitter.activeTime = in.Float().value_or(0.0f);
    emitter.fadeOutTime = in.Float().value_or(0.0f);
    emitter.emitFrequency = in.NotNegative("Frequency");
    emitter.emitFrequencySpread = in.NotNegative("FrequencySpread");
    // The emitter's own six links come first, as in AddEmitterLinks; the burst starts behind them.
    TakeBurst(emitter, ReadBurst(in, type, Use::Emitter));

    if (emitterType == ET_DYNAMIC) {
        const auto* frame = in.Channel<Vor_MatrixChannel>();
        if (!frame)
            return;
        // The emitter gets the channel's pointer, while its position is converted from world space
        // into the object's frame as it is now.
        emitter.matrix = frame->GetMatrixPointer();
        emitter.position = InFrame(emitter.position, *emitter.matrix);
    }
    emitter.extraValue = in.Float().value_or(1.0f);
    // Faults are judged only here, after the last link, so a half-read emitter never reaches the
    // manager.
    if (manager && in.result == PMC_DONE)
        manager->Ext_EmittersAddNew(emitterType, emitter);
}
