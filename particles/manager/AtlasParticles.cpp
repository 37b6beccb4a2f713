/*
 * Draws animated particles as quads cut from a texture atlas. The setup calls fill a container and
 * its animations, and a batch of particles is then either drawn at once or parked in its
 * container's queue for a later pass. Both routes end in one streaming method, which builds a quad
 * per particle in a buffer shared between batches and submits them together.
 */
#include "framework/Conversion.h"
#include "framework/DeviceState.h"
#include "particles/Random.h"
#include "particles/manager/ParticleManager.h"

namespace {

constexpr int kRefused = -1;

/// The plane of a sprite that stands upright and turns to the camera.
struct Billboard {
    explicit Billboard(IDirect3DDevice9* device)
    {
        // If the device can't report its view, identity stands in: heading (0, 0, 1), right (1, 0,
        // 0).
        D3DXMATRIX view = kIdentityMatrix, camera = kIdentityMatrix;
        device->GetTransform(D3DTS_VIEW, &view);
        D3DXMatrixInverse(&camera, nullptr, &view);

        // Dropping y keeps the quads upright however far the camera tilts. Looking straight up or
        // down leaves no heading, hence the fixed right axis below.
        const D3DXVECTOR3 heading = Normalized({camera._31, 0.0f, camera._33});
        const bool hasHeading = std::abs(heading.x) >= 0.0001f || std::abs(heading.z) >= 0.0001f;
        right = hasHeading ? Normalized({heading.z, 0.0f, -heading.x}) : D3DXVECTOR3(0.0f, 0.0f, -1.0f);
        up = Cross(heading, right);
    }

    D3DXVECTOR3 right, up;
};

/// All zero, and so invisible, for a particle that is dead or has no frame to show.
CSQV QuadOf(const AnimParticle& particle, const AP_ANIMATIONCONTAINER& atlas, const D3DXMATRIX* matrix,
            const Billboard& billboard)
{
    CSQV quad;
    const unsigned frames =
        particle.animation < atlas.animations.size() ? atlas.animations[particle.animation].count : 0;
    if (!particle.alive || frames == 0 || atlas.columns == 0)
        return quad;

    // Rounded, then wrapped so the animation loops: rate 10 at time 1.26 gives 13, which with 8
    // frames is frame 5, and with 4 columns is column 1, row 1.
    const unsigned frame = LowBits<unsigned>(std::round(particle.frameRate * particle.time)) % frames;
    const unsigned column = frame % atlas.columns, row = frame / atlas.columns;
    // Only the centre goes through the matrix, so its rotation and scale never reach the quad's
    // own shape.
    const D3DXVECTOR3 centre = matrix ? TransformPoint(particle.position, *matrix) : particle.position;
    const D3DXVECTOR3 right = billboard.right * (particle.width / 2.0f), up = billboard.up * (particle.height / 2.0f);

    // u and v count cell edges, not pixels: with 4 columns, column 1 spans 0.25 to 0.5. The y
    // offset is added after the matrix, so it is not transformed.
    const auto corner = [&](D3DXVECTOR3 position, unsigned u, unsigned v) {
        position.y += particle.yOffset;
        return PARTICLEVERTEX{.position = position,
                              .texture = {static_cast<float>(u) * SafeReciprocal(static_cast<float>(atlas.columns)),
                                          static_cast<float>(v) * SafeReciprocal(static_cast<float>(atlas.rows))}};
    };
    return {corner(centre - right + up, column, row), corner(centre + right + up, column + 1, row),
            corner(centre + right - up, column + 1, row + 1), corner(centre - right - up, column, row + 1)};
}

void SwitchOffPointSprites(IDirect3DDevice9* device)
{
    // Some of these states hold float bits, but integer 0 has the same bits as 0.0f, so one value
    // suits them all.
    for (const D3DRENDERSTATETYPE state : {D3DRS_POINTSPRITEENABLE, D3DRS_POINTSCALEENABLE, D3DRS_POINTSIZE_MIN,
                                           D3DRS_POINTSCALE_A, D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C})
        device->SetRenderState(state, 0);
}

} // namespace

// Replaces the whole container, animations and queue included, so call it before
// Ext_AP_SetupAnimData for the same index. The copy is built before the assignment, so if copying
// fails the old content stays.
int Vor_ParticleManager::Ext_AP_SetupAnimContainer(unsigned index, const AP_ANIMATIONCONTAINER& container)
{
    AP_ANIMATIONCONTAINER* target = AtAnimContSafe(index);
    if (!target || !TryAllocating([&] { *target = AP_ANIMATIONCONTAINER(container); }))
        return kRefused;
    target->used = 1;
    return EPM_OK;
}

int Vor_ParticleManager::Ext_AP_SetupAnimData(unsigned container, unsigned animation, std::span<const unsigned> frames)
{
    AP_ANIMATION* target = AtAnimDataSafe(container, animation);
    // Runs only inside TryAllocating, after the null test on target has passed.
    const auto copy = [&] { *target = {1, static_cast<unsigned>(frames.size()), {frames.begin(), frames.end()}}; };
    if (!target || frames.empty() || !TryAllocating(copy))
        return kRefused;
    return EPM_OK;
}

AP_ANIMATIONCONTAINER* Vor_ParticleManager::AtAnimContSafe(unsigned i)
{
    // A negative index passed by a caller wraps to a huge unsigned value and fails this same test.
    return i < animationContainers.size() ? AtAnimCont(i) : nullptr;
}

AP_ANIMATION* Vor_ParticleManager::AtAnimDataSafe(unsigned container, unsigned animation)
{
    const AP_ANIMATIONCONTAINER* atlas = AtAnimContSafe(container);
    return atlas && animation < atlas->animations.size() ? AtAnimData(container, animation) : nullptr;
}

void Vor_ParticleManager::Ext_AP_Render(const AP_INPUT& in, int queue)
{
    AP_ANIMATIONCONTAINER* atlas = AtAnimContSafe(in.container);
    if (!in.particles || in.count == 0 || !atlas)
        return;
    if (!queue)
        return AnimParticlesStream(in);

    // Takes the first free slot; when none is free the batch is dropped without notice. Only the
    // AP_INPUT is copied, so the particles it points to must outlive the queue pass.
    if (const auto slot = std::ranges::find(atlas->queue, 0, &AP_INPUT::queued); slot != atlas->queue.end()) {
        *slot = in;
        slot->queued = 1;
    }
}

void Vor_ParticleManager::Ext_AP_RenderQueue()
{
    // Batches go out by container, then by slot, not in the order they were submitted.
    for (const AP_ANIMATIONCONTAINER& atlas : animationContainers)
        for (const AP_INPUT& in : atlas.queue)
            if (atlas.used && in.queued)
                AnimParticlesStream(in);
}

void Vor_ParticleManager::AnimParticlesStream(const AP_INPUT& in)
{
    // Until the manager is restored, its device may be one that no longer exists.
    if (!device || !restored || !in.particles || in.count == 0)
        return;

    // A texture channel may set any of these as it binds.
    const ScopedRenderState renderStates[] = {{device, D3DRS_LIGHTING},
                                              {device, D3DRS_ZWRITEENABLE},
                                              {device, D3DRS_ALPHABLENDENABLE},
                                              {device, D3DRS_SRCBLEND},
                                              {device, D3DRS_DESTBLEND}};
    const ScopedStageState stageStates[] = {
        {device, D3DTSS_CONSTANT},  {device, D3DTSS_ALPHAARG1}, {device, D3DTSS_ALPHAARG2}, {device, D3DTSS_ALPHAOP},
        {device, D3DTSS_COLORARG1}, {device, D3DTSS_COLORARG2}, {device, D3DTSS_COLOROP}};
    // QuadOf has already applied the batch's matrix, so a world transform here would move the
    // particles twice.
    device->SetTransform(D3DTS_WORLD, &kIdentityMatrix);

    const AP_ANIMATIONCONTAINER* atlas = AtAnimContSafe(in.container);
    if (atlas && atlas->used && TryAllocating([&] { atlasQuads.resize(in.count); })) {
        const Billboard billboard(device);
        // Dead particles are written too, which overwrites quads left by an earlier batch.
        for (unsigned i = 0; i < in.count; ++i)
            atlasQuads[i] = QuadOf(in.particles[i], *atlas, in.matrix, billboard);
        if (atlas->texture)
            atlas->texture->BindToStage(0);
        ParticlesStreamSQ(device, atlasQuads.data(), in.count);
    }
    // Reached even when nothing was drawn. Unbinding also drops the device's reference to the
    // texture.
    device->SetTexture(0, nullptr);
    SwitchOffPointSprites(device);
}
