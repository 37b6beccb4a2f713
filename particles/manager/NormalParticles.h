#pragma once

#include "host/ComPtr.h"
#include "particles/ParticleRequest.h"
#include "particles/manager/DepthStages.h"
#include "particles/manager/EnvelopeSampler.h"
#include "particles/manager/Result.h"
#include "particles/manager/SlotArray.h"

#include <memory>

/// The fields that ADDPARTICLE_INPUT has too mean the same there.
struct NORMALPARTICLE {
    static NORMALPARTICLE Dead() { return {.age = 2.0f}; }
    bool IsAlive() const { return age < 1.0f; }
    void Kill() { age += 100.0f; }

    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    float age = 0.0f;         // 0 at birth, 1 at death
    float inverseLife = 0.0f; // age gained per second
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    float typeParam0 = 0.0f, typeParam1 = 0.0f, typeParam2 = 0.0f;
    float opacity = 1.0f;
    float collides = 1.0f;
    float timeAlive = 0.0f; // seconds
    // How it is drawn, as the last update worked it out.
    float currentAlpha = 0.0f;
    D3DXVECTOR3 currentColour{0.0f, 0.0f, 0.0f};
    float currentSize = 0.0f;
    D3DXVECTOR3 previousPosition{0.0f, 0.0f, 0.0f}; // where a step's collision test starts
    float waterUnits = 0.0f;
};

/// The particles of one type by depth stage, as the last sort found them.
struct SORTDATA {
    std::span<const NORMALPARTICLE* const> InStage(unsigned stage) const { return {lists[stage].get(), counts[stage]}; }

    unsigned lastStage = 1;
    std::array<std::unique_ptr<const NORMALPARTICLE*[]>, kMaxStages> lists; // each has room for the whole buffer
    std::array<unsigned, kMaxStages> counts{};
};

/// All particles of one type, and how they behave.
struct PARTICLESDATA {
    SlotArray<NORMALPARTICLE> particles;
    std::unique_ptr<EnvelopeSampler> EnvBehaviorAlpha; // over the age
    std::unique_ptr<EnvelopeSampler> EnvBehaviorSize;
    float globalForceRatioXZ = 0.0f; // how much of the wind they feel
    float globalForceRatioY = 0.0f;  // how much of gravity; for fire and smoke, their upward acceleration
    float lifeTimeMax = 1e7f;        // seconds
    float killPlaneLevel = -1e7f;    // the world height below which they die
    SORTDATA sort;
    BufferManagement buffer;
    D3DXVECTOR3 dummyColour{0.0f, 0.0f, 0.0f}; // of the debug spheres that show this type's emitters
};

inline const std::array<D3DXVECTOR3, kParticleTypeCount> kDefaultDummyColours = {{
    {0.7f, 0.0f, 0.0f}, // fire
    {0.0f, 0.7f, 0.7f}, // water
    {0.7f, 0.7f, 0.7f}, // smoke
    {0.7f, 0.7f, 0.0f}, // splash
    {0.0f, 0.0f, 0.7f}, // rain
    {0.3f, 0.3f, 0.3f}, // foam
}};

struct LASTSORTPARAMS {
    D3DXMATRIX camera = kIdentityMatrix;
    float farDistance = 0.0f;
};

/// A corner of a normal particle. Rain has no spin and no size, and is drawn along its velocity instead.
struct PARTICLEVERTEX {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float alpha = 0.0f;
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    D3DXVECTOR2 texture{0.0f, 0.0f}; // rain: width, length
    D3DXVECTOR2 spin{0.0f, 0.0f};    // time alive, rotation speed; rain: velocity x, y
    float cornerAngle = 0.0f;
    float radius = 0.0f; // rain: velocity z
};
static_assert(sizeof(PARTICLEVERTEX) == 52);

using CSQV = std::array<PARTICLEVERTEX, 4>;

/// The particles that the CPU moves: a buffer for each type, and the stream through which they reach the device.
/// A frame goes update, sort, render. Arrays of six are indexed by type.
class PARTICLES_API EPM_NormalParticles {
public:
    static constexpr unsigned kStreamQuads = 10000;

    ~EPM_NormalParticles();

    // Buffers. `AddParticle` and `ParticlesResizeBuffer` check their type; the others expect a valid one.

    int Init();
    int CreateDefaultBuffers(unsigned) { return EPM_OK; }
    void ReleaseBuffers();
    /// Rewrites `lifeTime`, `size` and `typeParam0` of a water request. A buffer that does not resize itself drops
    /// what does not fit without complaint.
    int AddParticle(ADDPARTICLE_INPUT& request);
    /// Keeps the living particles, as many as fit.
    int ParticlesResizeBuffer(ePARTICLETYPE type, unsigned n);
    void Ext_ParticlesKill(unsigned type);
    void Ext_ParticlesSetDBMP(ePARTICLETYPE type, unsigned max, unsigned min, unsigned grow, unsigned shrink,
                              float interval);
    void Ext_ParticlesGetDBMP(ePARTICLETYPE type, int& max, int& min, int& grow, int& shrink, float& interval,
                              int& size, int& maxDetected, int& alive) const;
    static int Ext_EnvelopeSamplerCreate(EnvelopeSampler* sampler, float min, float max, float step);
    static int Ext_EnvelopeSamplerSetSample(EnvelopeSampler* sampler, unsigned i, float value);
    PARTICLESDATA* AtPatriclesData(unsigned type) { return &particlesData[type]; }

    // Motion. The force's x and z are wind, its y is gravity.

    /// Shrinks and updates the chosen types. If it has to initialise, it does only that.
    int Ext_ParticlesUpdate(float dt, const D3DXVECTOR3& force, const int update[6], const int collide[6]);
    void ParticlesUpdate(ePARTICLETYPE type, float dt, const D3DXVECTOR3& force, int collide);
    /// Pushes away from `point`, the harder the nearer.
    void Ext_ParticlesApplyPointForce(float dt, const D3DXVECTOR3& point, float radius, float strength,
                                      const bool flags[6]);
    /// Each moves a particle into the splash buffer. Without room there, it stays where it is.
    int WaterIntoSplash(unsigned index);
    int RainIntoSplash(unsigned index);

    // Sorting and drawing.

    /// Deals the chosen types out to the stages that `SortFDMs` has cut.
    void Ext_ParticlesSort(unsigned screen, const D3DXMATRIX& camera, float farDistance, const int flags[6]);
    LASTSORTPARAMS* AtLastSortParams(unsigned screen) { return &lastSortParams[screen]; }
    /// Draws one type's share of one stage. The caller has set the vertex declaration and the effect's matrices.
    int RenderSQ(IDirect3DDevice9* device, ePARTICLETYPE type, IDirect3DTexture9* texture, const char* technique,
                 unsigned stage, unsigned screen);
    /// Draws the caller's quads with whatever the device is set to.
    HRESULT ParticlesStreamSQ(IDirect3DDevice9* device, const CSQV* quads, unsigned count);

    HRESULT CreateStreamBuffers(IDirect3DDevice9* device);
    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();

protected:
    static void BindVertexDeclaration(IDirect3DDevice9* device);

private:
    int Grow(ePARTICLETYPE type, const char* failure);
    int TestShrinking(ePARTICLETYPE type, float dt);
    template <ePARTICLETYPE type>
    unsigned Advance(float dt, const D3DXVECTOR3& acceleration, bool collide);
    void Collide(ePARTICLETYPE type, NORMALPARTICLE& particle, float dt);
    int IntoSplash(ePARTICLETYPE type, unsigned index, const char* failure);
    template <class Write>
    HRESULT LoadStream(IDirect3DDevice9* device, unsigned quads, Write write);

    std::array<LASTSORTPARAMS, kScreens> lastSortParams;
    ComPtr<IDirect3DVertexBuffer9> streamVertices;
    ComPtr<IDirect3DIndexBuffer9> streamIndices;
    std::array<PARTICLESDATA, kParticleTypeCount> particlesData;
    int initialized = 0;
    int streamRestored = 0;
};
