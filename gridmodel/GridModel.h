#pragma once

#include "framework/ChannelExtension.h"
#include "gridmodel/Export.h"
#include "gridmodel/VesselState.h"

class Vor_ParticleManager;
struct VesselProfile;

/// One vessel on the ocean. Each evaluation samples its hull against the water, and adds the spray, the wash and the
/// smoke that it makes to the project's particle manager. The grid command gives it its identity and its grids.
class GRIDMODEL_API Vor_ObjectSurfaceGridModel final : public ChannelExtension<Vor_ObjectSurfaceGridModel>,
                                                       public Hx4_Channel,
                                                       private VesselState {
public:
    static constexpr ChannelId kId{"quon_ObjectSurfaceGridModel", MakeGuid("50106D3A-B798-4F67-AB65-ED93E544EBDE")};

    using VesselState::EMITTERDATA;
    using VesselState::GRIDDATA;
    using VesselState::GRIDVERTEX;
    using VesselState::PARAMS;
    using VesselState::RAINPARAMS;

    /// What building a grid gives. After a refusal nothing has changed.
    enum Result {
        kDone = 0,
        kNoHull = -1,
        kTooLarge = -2,
        kNoPoints = -3,
        kBadLattice = -5
    };

    Vor_ObjectSurfaceGridModel();

    void CallChannel() override;

    /// The first four characters choose the vessel; null keeps it. The two times are the seconds that a thrust takes
    /// to grow, and to shrink, by 1. Suspends the splashes for 5 s, while the samples settle.
    void SetObjectGUID(const char* objectText, float thrustInc, float thrustDec);
    int IsGUID(int code) const { return static_cast<std::uint32_t>(code) == params.vesselCode; }
    int IsGUID(const char* objectText) const;
    void SetSplashColor(float low, float high);
    /// For after a jump: forgets the velocity, and suspends the splashes for 2 s.
    void ResumeUpdating();
    void SetPushed(int pushed) { params.pushed = pushed; }
    void SetPushing(int pushing) { params.pushing = pushing; }

    PARAMS* AtParams() { return &params; }
    RAINPARAMS* AtRainParams() { return &rain; }
    float GetMaxWaterDeltaChange() const { return maxWaterDeltaChange; }
    float GetMaxSplashEmitted() const { return params.maxSplashEmitted; }
    int GetBigSplashReached() const { return params.bigSplashReached; }
    int IsReverseOn() const { return reverseOn; }

    /// Casts a lattice of rays, centred on the projection's origin, 2 x `dist` along its z axis. The hits become a
    /// grid, so `hull` has to lie in the vessel's own frame. `flatten` takes the x out of normals that point down.
    int Ext_AddGrid(Vor_DX8_CollisionObject* hull, const D3DXMATRIX& projection, float dist, float sizeU, float sizeV,
                    float resU, float resV, float updateInterval, int flatten);
    int Ext_AddVertexToTemp(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, int clearFirst);
    /// Makes a grid of the points collected so far, as they are. The arguments only describe it.
    int Ext_AddGridFromTemp(const D3DXMATRIX& projection, float dist, float sizeU, float sizeV, float resU, float resV,
                            int flatten);
    /// The grids behind it move up.
    void Ext_RemoveGrid(unsigned index);
    /// Null beyond the last. Valid until a grid is added or removed.
    GRIDDATA* AtGridData(unsigned index) { return index < grids.size() ? &grids[index] : nullptr; }
    unsigned GetGrids() const { return static_cast<unsigned>(grids.size()); }
    unsigned GetTotalVertices() const;

    static float RandFloat(float a, float b);
    /// From `a` to `b`, both included.
    static int RandInt(int a, int b);

private:
    const VesselProfile& Profile() const;
    float ForwardSpeed() const { return Dot(avgVelocity, Row(objectMatrix, 2)); }
    void MoveTo(const D3DXMATRIX& matrix, float dt);
    void UpdateSmoke(float dt, float thrust1, float thrust2);
    void UpdateCheat(float dt);
    void UpdateThrust(float thrust1, float thrust2, float rudder1, float rudder2);

    void Update(float dt);
    void UpdateStatistics(float dt);
    void SampleGrid(Vor_ParticleManager& manager, GRIDDATA& grid, const VesselProfile& profile);
    void DoSplashOnWaterSurface(Vor_ParticleManager& manager, GRIDVERTEX& point, const VesselProfile& profile);

    int AddGrid(GRIDDATA grid, const std::vector<GRIDVERTEX>& points);
};
