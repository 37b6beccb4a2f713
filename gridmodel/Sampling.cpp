/*
 * Runs one evaluation of the vessel: counts down the suspension, makes the rain, then samples the
 * grids that are due against the height of the ocean. SampleGrid updates the points and hands
 * those near the surface to DoSplashOnWaterSurface, which calls the profile's hull recipe.
 * currentGridIndex and params.speed are shared state, set before the code that goes by them.
 * objectMatrix may be exchanged during the sampling and is put back at the end.
 */
#include "gridmodel/GridModel.h"
#include "gridmodel/Vessels.h"
#include "gridmodel/effects/DeckEffects.h"
#include "host/Ocean.h"
#include "particles/manager/ParticleManager.h"

#include <utility>

namespace {

/// Restarts the grid's countdown when it is due. The jitter keeps grids of one interval from falling in step.
bool IsDue(VesselState::GRIDDATA& grid, float dt)
{
    if (grid.updateCountdown > 0.0f) {
        grid.updateCountdown -= dt;
        return false;
    }
    grid.updateCountdown = grid.updateInterval * RandFloat(0.9f, 1.1f);
    return true;
}

/// Lays the bow's grids on the stern.
D3DXMATRIX TurnedAbout(const D3DXMATRIX& pose)
{
    // The turn applies before the pose, in the vessel's own frame: a point at (2, 0, 50) goes to
    // (-0.5, 0, -49.5).
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, D3DX_PI);
    turn._41 = 1.5f;
    turn._43 = 0.5f;
    return turn * pose;
}

} // namespace

void Vor_ObjectSurfaceGridModel::Update(float dt)
{
    // Stops at exactly 0, which the tests for the end of the suspension compare with.
    if (suspensionCountdown > 0.0f)
        suspensionCountdown = std::max(suspensionCountdown - dt, 0.0f);
    auto* manager = FindChannel<Vor_ParticleManager>(host);
    if (!manager)
        return;
    // Comes before the turn, so the rain gets the true pose.
    if (rain.enabled && suspensionCountdown == 0.0f)
        UpdateRain({*this, *manager}, dt);

    const VesselProfile& profile = Profile();
    const bool ahead = ForwardSpeed() > 0.0f;
    const bool turned = !ahead && profile.sampling.turnsAbout;
    if (turned)
        savedObjectMatrix = std::exchange(objectMatrix, TurnedAbout(objectMatrix));

    UpdateStatistics(dt);
    for (unsigned index = GetGrids(); index-- > 0;) {
        currentGridIndex = index;
        // IsDue comes first, so that the countdown also runs for a grid that the direction of
        // travel leaves out.
        if (IsDue(grids[index], dt) && profile.sampling.Covers(index, ahead))
            SampleGrid(*manager, grids[index], profile);
    }

    if (turned)
        objectMatrix = savedObjectMatrix;
}

void Vor_ObjectSurfaceGridModel::UpdateStatistics(float dt)
{
    maxWaterDeltaChange = 0.0f;
    params.bigSplashReached = 0;
    params.statsCountdown -= dt;
    if (params.statsCountdown < 0.0f) {
        params.hullSplashCount = params.engineSplashCount = params.smokeCount = 0;
        params.maxSplashEmitted = 0.0f;
        params.statsCountdown = 1.0f;
    }
}

void Vor_ObjectSurfaceGridModel::SampleGrid(Vor_ParticleManager& manager, GRIDDATA& grid, const VesselProfile& profile)
{
    // Quiet grids and a suspension withhold only the splashes. The heights are still kept up, so
    // the first heightChange afterwards spans a single sampling.
    const bool splashes = suspensionCountdown == 0.0f && currentGridIndex >= profile.sampling.quietGrids;
    const bool isDeck = profile.sampling.deckSplash && currentGridIndex == 0;

    GRIDVERTEX* before = grid.previous.data();
    for (GRIDVERTEX& point : grid.current) {
        *before++ = point;
        point.worldPosition = TransformPoint(point.position, objectMatrix);
        point.waterHeight = COceanStateData::GetHeight(point.worldPosition.x, point.worldPosition.z);
        const float height = point.worldPosition.y - point.waterHeight;
        point.underWater = height < 0.0f;
        // Going from 0.5 to 0.2 above the water is a change of -0.3, which counts as 0.3 sunk.
        point.heightChange = height - std::exchange(point.heightAboveWater, height);
        maxWaterDeltaChange = std::max(maxWaterDeltaChange, -point.heightChange);

        if (!splashes)
            continue;
        // The deck splashes wherever it is under water, however deep; the band does not apply to
        // it.
        if (isDeck) {
            if (point.underWater)
                profile.sampling.deckSplash({*this, manager}, point);
        } else if (params.splashBandBottom < height && height < params.splashBandTop) {
            DoSplashOnWaterSurface(manager, point, profile);
        }
    }
}

void Vor_ObjectSurfaceGridModel::DoSplashOnWaterSurface(Vor_ParticleManager& manager, GRIDVERTEX& point,
                                                        const VesselProfile& profile)
{
    point.worldNormal = TransformDirection(point.normal, objectMatrix);
    point.worldUpGradient = TransformDirection(point.upGradient, objectMatrix);
    params.speed = Length(avgVelocity);
    // Where the hull draws away from the water this is 0, not a negative speed.
    params.normalSpeed = std::max(Dot(point.worldNormal, avgVelocity), 0.0f);
    for (int i = 0; profile.hull && i < profile.splashesPerPoint; ++i)
        profile.hull->routine({*this, manager}, *profile.hull, point);
}
