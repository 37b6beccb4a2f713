/*
 * Runs a vessel's grid model for one frame: it stores the new matrix, updates the grids, damps the
 * thrust and then emits smoke, hidden effects and engine wash. CallChannel reads its links in
 * declared order and stops at an empty required one, which leaves out the later steps. What is
 * emitted depends on the profile found by the vessel code, which SetObjectGUID derives from a
 * text. Without a particle manager these emissions are skipped while the rest goes on.
 */
#include "gridmodel/GridModel.h"

#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "framework/LinkCursor.h"
#include "framework/Plugin.h"
#include "gridmodel/KeySequences.h"
#include "gridmodel/Vessels.h"
#include "particles/manager/ParticleManager.h"

#include <mmsystem.h>

namespace {

// Longer frames count as this long: a frame of 1.5 seconds moves the countdowns by 0.2.
constexpr float kLongestFrame = 0.2f; // seconds

/// The debug line that shows the milliseconds of each step. It grows in the module's format buffer.
class TimingLine {
public:
    // Starts the line afresh. Each later format begins with %s, which puts the text so far in
    // front.
    explicit TimingLine(const void* model) { FormatToBuffer("[%p][call]", model); }

    template <class Step>
    void Time(const char* format, Step step) const
    {
        const DWORD start = timeGetTime();
        step();
        // The buffer is read only after the step, so text that a step formats into it would
        // replace the line so far.
        FormatToBuffer(format, GetFormatBuffer(), static_cast<int>(timeGetTime() - start));
    }

    void Show() const { ReportThisFrame(GetFormatBuffer()); }
};

/// One NaN would stop every countdown for good, and a step backwards for as long as it is.
float UsableFrameTime(float seconds)
{
    return seconds > 0.0f ? std::min(seconds, kLongestFrame) : 0.0f;
}

float Damped(float thrust, float target, float dt, const VesselState::PARAMS& params)
{
    // Comparisons with NaN are false, so without this test the thrust would sink by one step in
    // each call.
    if (std::isnan(target))
        return thrust;
    const bool rises = target > thrust;
    // Tells whether thrust moves away from zero: from 0.5 to 1.0 and from -0.5 to -1.0 it grows,
    // from 0.5 to 0.2 it shrinks. A thrust of 0 is grouped with the negative ones.
    const bool grows = rises == (thrust > 0.0f);
    // At a grow rate of 0.5 and a dt of 0.1, thrust goes from 0.5 to 0.55; the clamp below keeps
    // it from passing the target.
    const float step = (grows ? params.thrustGrowRate : params.thrustShrinkRate) * dt;
    const float damped = rises ? std::min(thrust + step, target) : std::max(thrust - step, target);
    return std::isfinite(damped) ? damped : thrust; // an infinite rate for no time at all moves nothing
}

} // namespace

Vor_ObjectSurfaceGridModel::Vor_ObjectSurfaceGridModel() : ChannelExtension(this)
{
    using namespace links;
    SetChannelName(kId.name);
    // CallChannel reads these links one after another, so a change of order here needs the same
    // change there.
    CE_CreateChildLinks({Float("frame time"), Matrix("object matrix"), Float("thrust #1"), Float("thrust #2"),
                         Float("rudder #1"), Float("rudder #2"), Float("is controlled now? [0|1]"),
                         Float("lift engine #1 phase [0::1]"), Float("lift engine #2 phase [0::1]"),
                         Channel<Vor_DX8_CollisionObject>("hovercraft ramps collision object")});
}

void Vor_ObjectSurfaceGridModel::CallChannel()
{
    const TimingLine timing(this);
    LinkCursor in(*this);
    const auto frameTime = in.Float();
    const auto matrix = frameTime ? in.Matrix() : std::nullopt;
    if (!matrix)
        return;
    const float dt = UsableFrameTime(*frameTime);
    // Comes first so that the later steps find this frame's matrix and velocity in place.
    MoveTo(*matrix, dt);
    timing.Time("%s[u:%03d]", [&] { Update(dt); });

    const auto target1 = in.Float();
    const auto target2 = in.Float();
    // Without both targets the frame ends here: the grids are updated, but thrust stays and no
    // timing line is shown.
    if (!target1 || !target2)
        return;
    params.thrust1 = Damped(params.thrust1, *target1, dt, params);
    params.thrust2 = Damped(params.thrust2, *target2, dt, params);
    timing.Time("%s[us:%03d]", [&] { UpdateSmoke(dt, params.thrust1, params.thrust2); });

    const float rudder1 = in.Float().value_or(0.0f);
    const float rudder2 = in.Float().value_or(0.0f);
    isControlled = in.Int().value_or(0);
    timing.Time("%s[uc:%03d]", [&] {
        if (isControlled)
            UpdateCheat(dt);
    });

    timing.Time("%s[ues:%03d]", [&] {
        // Projects may rely on this: a countdown that nothing restarts for a second stays off.
        if (engineSplashCountdown <= -1.0f || (engineSplashCountdown -= dt) >= 0.0f)
            return;
        // These are the last links, so leaving them unread for other vessels shifts no other read.
        // An empty phase link keeps the phase read before.
        if (Profile().hovers) {
            params.liftPhase1 = in.Float().value_or(params.liftPhase1);
            params.liftPhase2 = in.Float().value_or(params.liftPhase2);
            rampsCollisionObject = in.Channel<Vor_DX8_CollisionObject>();
        }
        UpdateThrust(params.thrust1, params.thrust2, rudder1, rudder2);
    });
    timing.Show();
}

void Vor_ObjectSurfaceGridModel::MoveTo(const D3DXMATRIX& matrix, float dt)
{
    // No sample is taken during a suspension, when a jump in position would count as speed, or for
    // a dt of 0, which would divide by zero.
    if (suspensionCountdown == 0.0f && dt > 0.0f) {
        velocityRing[velocityRingIndex] = (Row(matrix, 3) - Row(objectMatrix, 3)) / dt;
        if (++velocityRingIndex == velocityRing.size())
            velocityRingIndex = 0;
        D3DXVECTOR3 sum = kZeroVector;
        for (const D3DVECTOR& sample : velocityRing)
            sum += sample;
        // This is an average only for a ring of ten samples, so factor and size must change
        // together. Zeros left by a reset count too, so the average builds up gradually.
        avgVelocity = 0.1f * sum;
    }
    objectMatrix = matrix;
    reverseOn = ForwardSpeed() < 0.0f;
}

void Vor_ObjectSurfaceGridModel::UpdateSmoke(float dt, float thrust1, float thrust2)
{
    const VesselProfile& profile = Profile();
    auto* manager = FindChannel<Vor_ParticleManager>(host);
    if (!manager)
        return;
    for (unsigned slot = 0; slot < profile.funnels.size(); ++slot) {
        if (!emitters[slot].TickEmitter(dt))
            continue;
        // The signs are dropped, so reverse thrust smokes like forward thrust. The same value then
        // sets the pause before this funnel's next emission.
        const float thrust = profile.smoke.ThrustOf(slot, std::abs(thrust1), std::abs(thrust2));
        EmitSmoke({*this, *manager}, *profile.smoke.recipe, emitters[slot], thrust);
        emitters[slot].SetEmitterTimer(profile.smoke.PauseAt(thrust));
    }
}

void Vor_ObjectSurfaceGridModel::UpdateCheat(float dt)
{
    // The key sequences advance even when there is no particle manager.
    for (CHEATDATA& cheat : Cheats())
        cheat.UpdateCheatKeys(dt);
    const auto hiddenFires = Profile().hiddenFires;
    if (auto* manager = FindChannel<Vor_ParticleManager>(host); manager && hiddenFires)
        hiddenFires({*this, *manager}, dt);
}

void Vor_ObjectSurfaceGridModel::UpdateThrust(float thrust1, float thrust2, float rudder1, float rudder2)
{
    const VesselProfile& profile = Profile();
    auto* manager = FindChannel<Vor_ParticleManager>(host);
    if (!manager || !profile.washInterval)
        return;
    // Restarts the countdown that led here. If the return above is taken instead, the countdown
    // falls on to -1 and the wash stays off.
    engineSplashCountdown = profile.washInterval->Draw();
    if (profile.wash)
        EmitWash({*this, *manager}, *profile.wash, {Drive{thrust1, rudder1}, Drive{thrust2, rudder2}});
    if (profile.hovers)
        DoSpecial_HoverCraftMistCloud({*this, *manager});
}

void Vor_ObjectSurfaceGridModel::SetObjectGUID(const char* objectText, float thrustInc, float thrustDec)
{
    if (objectText) {
        CopyText(params.objectGuidText, objectText);
        // Derived from the stored copy, so the code and the text that IsGUID compares belong
        // together.
        params.vesselCode = VesselCode(params.objectGuidText);
    }
    // MoveTo takes no velocity samples until this is back at 0.
    suspensionCountdown = 5.0f;

    // What a profile does not name stays as the vessel before left it.
    const VesselProfile& profile = Profile();
    if (profile.hull) {
        params.splashBandTop = profile.band.top;
        params.splashBandBottom = profile.band.bottom;
    }
    params.emitterCount = profile.emitterCount.value_or(params.emitterCount);
    for (unsigned slot = 0; slot < profile.funnels.size(); ++slot)
        emitters[slot].localMatrix = profile.funnels[slot].Matrix();

    // The arguments are the seconds for a change of 1, so 2 gives a rate of 0.5. With 0 the rate
    // is infinite, and Damped goes straight to the target once dt is above 0.
    params.thrustGrowRate = 1.0f / thrustInc;
    params.thrustShrinkRate = 1.0f / thrustDec;
    Report(FormatToBuffer("ObjectSurfaceGridModel :: thrust inc damp set to %5.2lf sec.", thrustInc));
    Report(FormatToBuffer("ObjectSurfaceGridModel :: thrust dec damp set to %5.2lf sec.", thrustDec));
    params.thrust1 = params.thrust2 = 0.0f;
    Report("ObjectSurfaceGridModel :: thrust values reset");

    for (CHEATDATA& cheat : Cheats())
        cheat.Reset();
}

int Vor_ObjectSurfaceGridModel::IsGUID(const char* objectText) const
{
    return objectText && std::strcmp(objectText, params.objectGuidText) == 0;
}

void Vor_ObjectSurfaceGridModel::SetSplashColor(float low, float high)
{
    // NaN fails the comparison and becomes 0; 1.7 becomes 1.
    const auto grey = [](float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; };
    splashColorLow = grey(low);
    splashColorHigh = grey(high);
}

void Vor_ObjectSurfaceGridModel::ResumeUpdating()
{
    suspensionCountdown = 2.0f;
    // Clearing the samples keeps movement from before the pause out of the new average.
    velocityRing = {};
    avgVelocity = kZeroVector;
}

float Vor_ObjectSurfaceGridModel::RandFloat(float a, float b)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::RandFloat(a, b);
}

int Vor_ObjectSurfaceGridModel::RandInt(int a, int b)
{
    // Both ends are included: 2 to 5 gives four choices. The count needs 64 bits because a wide
    // range overflows an int, and a range with b below a yields a.
    const std::int64_t choices = std::int64_t{b} - a + 1;
    return choices > 0 ? a + static_cast<int>(std::rand() % choices) : a;
}

const VesselProfile& Vor_ObjectSurfaceGridModel::Profile() const
{
    // Looked up on each call, so a new vessel code takes effect at once.
    return FindVessel(params.vesselCode);
}

DEFINE_PLUGIN(Vor_ObjectSurfaceGridModel, .category = 11)
