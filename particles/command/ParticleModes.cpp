/*
 * Defines the modes of the particle command: each row of the table joins a name, a label, the
 * links to declare and, mostly, a function that reads them. A function takes its links through the
 * cursor in Inputs, one after the other, so a row and its function have to change together. The
 * functions pass what they read to the manager or to the static classes for the effect, the simple
 * particles and the obstacles. Those that report do so through Finish, which sets the command's
 * value. MakeModes builds the table once, and Modes gives a view of it.
 */
#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "host/TextureChannel.h"
#include "particles/command/Emission.h"
#include "particles/command/ParticleCommand.h"
#include "particles/manager/ParticleManager.h"
#include "particles/type/TypeSelector.h"

namespace {

using Inputs = Vor_ParticleManagerCommand::Inputs;

// Can be indexed with a type directly, because the valid ones run from 0 to 5. PT_NONE is 6 and
// would be beyond the end.
template <class T>
using PerType = std::array<T, kParticleTypeCount>;

// Sets the command's value and logs a line in one step, so that a mode can end with `return
// Fail(...)`.
void Fail(Inputs& in, int result, const char* line)
{
    in.Finish(result);
    Report(line);
}

/// The per-type flags of the update and the drawing count as whole numbers: -1 is set, 0.5 is not.
int ReadSwitch(Inputs& in)
{
    // A missing link counts as off.
    return std::abs(in.Float().value_or(0.0f)) >= 1.0f;
}

// Gives null without a linked channel. As a side effect the texture is bound to stage 0.
IDirect3DTexture9* ReadTexture(Inputs& in)
{
    auto* channel = in.Channel<TextureChannel>();
    if (!channel)
        return nullptr;
    // Evaluated first, so that the texture fetched below is the one of this evaluation.
    channel->CallChannel();
    channel->BindToStage(0);
    return channel->GetTexture();
}

// Empty without a selector, and also when the selector holds no valid type, such as PT_NONE. A
// type from here can therefore be used as an index.
std::optional<ePARTICLETYPE> ReadSelectedType(Inputs& in)
{
    const auto* selector = in.Channel<Vor_ParticleType>();
    if (!selector || !IsValid(selector->GetParticleType()))
        return std::nullopt;
    return selector->GetParticleType();
}

/// The type with that number, for a mode that reports. Without one, or unless `complete`, it reports why not.
template <class Type = ePARTICLETYPE>
std::optional<Type> RequireType(Inputs& in, std::optional<float> number, bool complete)
{
    // The limit follows the enum that is asked for: six normal types or three simple ones.
    constexpr unsigned kCount = std::is_same_v<Type, ePARTICLETYPE> ? kParticleTypeCount : kSimpleTypeCount;
    // Missing links are reported before a number out of range, so a command with both faults gives
    // PMC_MISSINGLINK.
    if (!number || !complete) {
        in.Finish(PMC_MISSINGLINK);
        return std::nullopt;
    }
    const auto type = ToIndex<Type>(*number, kCount);
    if (!type)
        in.Finish(PMC_OUTOFRANGE);
    return type;
}

// ---- Particles

void UpdateParticles(Inputs in)
{
    // Without a frame time nothing moves. A missing force only means that there is none.
    const auto dt = in.Float();
    if (!dt)
        return;
    const D3DXVECTOR3 force = in.Vector().value_or(kZeroVector);
    PerType<int> update, collide;
    for (const ePARTICLETYPE type : kParticleTypes) {
        // The two switches of a type are neighbours in the links, so both are read in the same
        // pass.
        update[type] = ReadSwitch(in);
        collide[type] = ReadSwitch(in);
    }
    in.manager.Ext_ParticlesUpdate(*dt, force, update.data(), collide.data());
}

void SortAndRender(Inputs in)
{
    const auto screenId = in.Float();
    if (!screenId)
        return in.Finish(PMC_MISSINGLINK);
    const auto screen = ToIndex(*screenId, kScreens);
    // The sign is tested on the number itself, so -0.5 is refused whatever ToIndex makes of the
    // fraction.
    if (!screen || *screenId < 0.0f)
        return in.Finish(PMC_OUTOFRANGE);
    const auto camera = in.Matrix();
    if (!camera)
        return in.Finish(PMC_MISSINGLINK);

    float visibility = 0.0f, sortingDistance = 0.0f, stageWidth = 0.0f;
    // The order is that of the links. A missing distance and a negative one give different
    // results, and 0 is allowed.
    for (float* distance : {&visibility, &sortingDistance, &stageWidth}) {
        const auto value = in.Float();
        if (!IsAtLeastZero(value))
            return in.Finish(value ? PMC_OUTOFRANGE : PMC_MISSINGLINK);
        *distance = *value;
    }

    int flags[Vor_ParticleManager::kLayers];
    IDirect3DTexture9* textures[Vor_ParticleManager::kLayers];
    // The links hold a switch and a texture for each normal type and then for each simple one.
    // kLayers has to cover exactly these 6 + 3 pairs, or the flag behind them would be read from
    // the wrong link.
    for (unsigned layer = 0; layer < Vor_ParticleManager::kLayers; ++layer) {
        flags[layer] = ReadSwitch(in);
        // Runs even when the layer is switched off, so the cursor stays in step; the texture
        // channel is then evaluated too.
        textures[layer] = ReadTexture(in);
    }
    const int renderFDMs = in.Flag();

    // Both sorts come before the drawing, and all three calls share the screen and the camera. The
    // sorting distance and the stage width concern only the FDMs.
    Vor_ParticleManager::SortFDMs(*screen, *camera, visibility, sortingDistance, stageWidth);
    in.manager.Ext_ParticlesSort(*screen, *camera, visibility, flags);
    in.manager.Ext_RenderSQ(in.manager.GetDevice(), 1, *screen, flags, textures, *camera, renderFDMs, nullptr);
    in.Finish(PMC_DONE);
}

void KillParticles(Inputs in)
{
    // The flag is read for each type whether or not it is set, which keeps the flags and the types
    // in step.
    for (const ePARTICLETYPE type : kParticleTypes)
        if (in.Flag())
            in.manager.Ext_ParticlesKill(type);
}

void ResizeParticleBuffers(Inputs in)
{
    for (const ePARTICLETYPE type : kParticleTypes) {
        const auto wanted = in.Float();
        // Missing, 0 and negative all mean that this buffer keeps its size.
        if (!IsAboveZero(wanted))
            continue;
        const auto size = ToCount(*wanted);
        // A number that ToCount refuses is out of range; otherwise the manager's own result
        // counts. The first failure ends the mode, so buffers before it have their new size and
        // those behind it are not tried.
        if (const int result = size ? in.manager.ParticlesResizeBuffer(type, *size) : PMC_OUTOFRANGE)
            return Fail(in, result, "EPMC::MODE_PARTICLES_RESIZEBUFFER.ParticlesResizeBufferFailed");
    }
    in.Finish(PMC_DONE);
}

void ApplyPointForce(Inputs in)
{
    const auto dt = in.Float();
    const auto point = in.Vector();
    const auto radius = in.Float();
    // A missing strength reads as 0, which ends the mode below like an explicit 0. A radius of 0
    // is let through.
    const float strength = in.Float().value_or(0.0f);
    if (!dt || !point || !IsAtLeastZero(radius) || strength == 0.0f)
        return;
    PerType<bool> flags;
    // Filled in the order of the types, which is also the order of the links.
    for (bool& flag : flags)
        flag = in.Flag();
    in.manager.Ext_ParticlesApplyPointForce(*dt, *point, *radius, strength, flags.data());
}

template <ePARTICLETYPE type>
void EmitParticles(Inputs in)
{
    // CallEmitParticles reads the links through a cursor of its own; `in` supplies the manager and
    // takes the result.
    in.Finish(in.command.CallEmitParticles(&in.manager, type));
}

// ---- Buffer management, of particles and of emitters

/// The links behind the type selector.
struct BufferData {
    // False if a link is missing or negative. Missing ones become -1, so a single comparison at
    // the end finds both cases.
    bool ReadSettings(Inputs& in)
    {
        for (int* setting : {&max, &min, &grow, &shrink})
            *setting = in.Int().value_or(-1);
        interval = in.Float().value_or(-1.0f);
        return std::min({max, min, grow, shrink}) >= 0 && interval >= 0.0f;
    }

    // Writes in the order of the links in `bufferData`: first the five settings that ReadSettings
    // takes, then the two values that can only be read.
    void Write(Inputs& in) const
    {
        for (const int setting : {max, min, grow, shrink})
            in.Write(static_cast<float>(setting));
        in.Write(interval);
        in.Write(static_cast<float>(size));
        in.Write(static_cast<float>(maxDetected));
    }

    int max = 0, min = 0, grow = 0, shrink = 0;
    float interval = 0.0f;
    int size = 0, maxDetected = 0;
};

void GetParticleBufferData(Inputs in)
{
    const auto type = ReadSelectedType(in);
    if (!type)
        return;
    BufferData data;
    int alive = 0;
    in.manager.Ext_ParticlesGetDBMP(*type, data.max, data.min, data.grow, data.shrink, data.interval, data.size,
                                    data.maxDetected, alive);
    data.Write(in);
    // The count of living particles goes to the last link. The emitters' version has no such value
    // to write.
    in.Write(static_cast<float>(alive));
}

void SetParticleBufferData(Inputs in)
{
    const auto type = ReadSelectedType(in);
    // All or nothing: one missing or negative setting leaves the buffer's settings as they were.
    if (BufferData data; type && data.ReadSettings(in))
        in.manager.Ext_ParticlesSetDBMP(*type, data.max, data.min, data.grow, data.shrink, data.interval);
}

// Emitters of all particle types share a buffer, so these two pass over the selector.

template <eEMITTERTYPE type>
void GetEmitterBufferData(Inputs in)
{
    // Moves the cursor past the type selector, so that the first value goes to "max size".
    in.Skip();
    BufferData data;
    in.manager.Ext_EmittersGetDBMP(type, data.max, data.min, data.grow, data.shrink, data.interval, data.size,
                                   data.maxDetected);
    data.Write(in);
}

template <eEMITTERTYPE type>
void SetEmitterBufferData(Inputs in)
{
    in.Skip();
    if (BufferData data; data.ReadSettings(in))
        in.manager.Ext_EmittersSetDBMP(type, data.max, data.min, data.grow, data.shrink, data.interval);
}

// ---- Behaviour

void GetBehavior(Inputs in)
{
    const auto type = ReadSelectedType(in);
    if (!type)
        return;
    const PARTICLESDATA& data = *in.manager.AtPatriclesData(*type);
    in.Write(data.globalForceRatioXZ);
    in.Write(data.globalForceRatioY);
    // Types without an alpha envelope leave the fourth link alone.
    if (data.EnvBehaviorAlpha)
        in.Write(data.EnvBehaviorAlpha->GetStep());
}

/// A project draws an envelope as a channel that depends on the phase. This steps the phase from 0 towards 1 and notes
/// what comes out. False if the sampler could not be made.
bool SampleEnvelope(EnvelopeSampler* sampler, float resolution, Vor_FloatChannel& phase, Vor_FloatChannel& envelope)
{
    // Nothing to sample counts as success: the type has no such envelope, or the resolution is 0,
    // negative or not a number. Samples that are already there stay.
    if (!sampler || !(resolution > 0.0f))
        return true;
    if (Vor_ParticleManager::Ext_EnvelopeSamplerCreate(sampler, 0.0f, 1.0f, resolution) != EnvelopeSampler::kDone)
        return false;
    float at = 0.0f;
    // The sampler decides how many samples there are. With a resolution of 0.25 the phase goes 0,
    // 0.25, 0.5 and so on.
    for (unsigned i = 0; i < sampler->GetCount(); ++i, at += resolution) {
        // The phase has to be set before the envelope is asked, since the envelope's value depends
        // on it. After the loop the project's phase channel keeps the last phase.
        phase.SetFloat(at);
        Vor_ParticleManager::Ext_EnvelopeSamplerSetSample(sampler, i, envelope.GetFloat());
    }
    return true;
}

void SetBehavior(Inputs in)
{
    const auto type = ReadSelectedType(in);
    if (!type)
        return;
    PARTICLESDATA& data = *in.manager.AtPatriclesData(*type);
    // A missing link keeps the present ratio instead of setting it to 0.
    data.globalForceRatioXZ = in.Float().value_or(data.globalForceRatioXZ);
    // Kept as an optional, because the test below has to tell a missing link from a ratio that is
    // merely unchanged.
    const auto ratioY = in.Float();
    data.globalForceRatioY = ratioY.value_or(data.globalForceRatioY);

    auto* phase = in.Channel<Vor_FloatChannel>();
    const bool hasEnvelopes = *type == PT_FIRE || *type == PT_SMOKE || *type == PT_SPLASH;
    // Without the phase channel no envelope can be sampled. The force ratios above are already in
    // effect by then.
    if (!hasEnvelopes || !ratioY || !phase)
        return;

    // Both size links are read for smoke as well, though it uses neither; otherwise the alpha
    // links behind them would be read from the wrong place.
    const auto sizeResolution = in.Float();
    auto* sizes = in.Channel<Vor_FloatChannel>();
    if (type != PT_SMOKE) {
        // For fire and splash a missing size resolution, or a sampler that could not be made, also
        // ends the alpha part. A missing size envelope alone does not.
        if (!sizeResolution || (sizes && !SampleEnvelope(data.EnvBehaviorSize.get(), *sizeResolution, *phase, *sizes)))
            return;
    }
    const auto alphaResolution = in.Float();
    if (auto* alphas = in.Channel<Vor_FloatChannel>(); alphaResolution && alphas)
        SampleEnvelope(data.EnvBehaviorAlpha.get(), *alphaResolution, *phase, *alphas);
}

// The member pointer picks the field, so one function serves both the life time limit and the kill
// plane.
template <float PARTICLESDATA::*limit>
void GetLimit(Inputs in)
{
    const auto number = in.Float();
    auto* output = in.Channel<Vor_FloatChannel>();
    // The value goes into the second link. The command's own value changes only on a failure,
    // through RequireType.
    if (const auto type = RequireType(in, number, output))
        output->SetFloat(in.manager.AtPatriclesData(*type)->*limit);
}

void SetLifeTimeMax(Inputs in)
{
    const auto number = in.Float();
    const auto seconds = in.Float();
    // The seconds may be dereferenced here, because RequireType gives no type when they are
    // missing.
    if (const auto type = RequireType(in, number, seconds.has_value()))
        in.manager.AtPatriclesData(*type)->lifeTimeMax = *seconds;
}

void SetKillPlaneLevel(Inputs in)
{
    const auto number = in.Float();
    // The two links are tested one by one so that each has its own log line. That leaves
    // RequireType only the range to check.
    if (!number)
        return Fail(in, PMC_MISSINGLINK, "EPM:MODE_PARTICLES_KILLPLANELEVEL_SET.NoParticleType");
    const auto level = in.Float();
    if (!level)
        return Fail(in, PMC_MISSINGLINK, "EPM:MODE_PARTICLES_KILLPLANELEVEL_SET.NoLevel");
    if (const auto type = RequireType(in, number, true)) {
        in.manager.AtPatriclesData(*type)->killPlaneLevel = *level;
        in.Finish(PMC_DONE);
    }
}

// ---- Emitters

void SetDummyColours(Inputs in)
{
    PerType<D3DXVECTOR3> colours;
    PerType<bool> restoreDefault;
    for (const ePARTICLETYPE type : kParticleTypes) {
        // A missing colour is passed on as -1 in all parts, so it cannot be taken for black.
        colours[type] = in.Vector().value_or(D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
        restoreDefault[type] = in.Flag();
    }
    in.manager.Ext_EmittersDummiesSetColor(colours.data(), restoreDefault.data());
}

void RenderDummies(Inputs in)
{
    for (const ePARTICLETYPE type : kParticleTypes)
        if (in.Flag())
            in.manager.Ext_EmittersDummiesRender(type);
}

void UpdateStaticEmitters(Inputs in)
{
    if (const auto dt = in.Float())
        in.manager.Ext_EmittersUpdateStatic(*dt);
}

void UpdateDynamicEmitters(Inputs in)
{
    const auto dt = in.Float();
    // Hands over the channel's own matrix pointer, the same kind of pointer that CallAddEmitter
    // puts into a dynamic emitter.
    if (const auto* frame = in.Channel<Vor_MatrixChannel>(); dt && frame)
        in.manager.Ext_EmittersUpdateDynamic(*dt, frame->GetMatrixPointer());
}

template <eEMITTERTYPE type>
void RemoveEmittersById(Inputs in)
{
    const float fadeOutFactor = in.Float().value_or(1.0f);
    // The id has to be linked. CallAddEmitter gives emitters without an id the number 0, so a
    // default of 0 here would remove them by accident.
    if (const auto id = in.Int())
        in.manager.Ext_EmittersRemoveByID(type, *id, fadeOutFactor);
}

template <eEMITTERTYPE type>
void RemoveEmittersInSphere(Inputs in)
{
    const float fadeOutFactor = in.Float().value_or(1.0f);
    const auto centre = in.Vector();
    // Both the centre and the radius are needed; without the factor the fade-out is scaled by 1.
    if (const auto radius = in.Float(); centre && radius)
        in.manager.Ext_EmittersRemoveBySphere(type, *centre, *radius, fadeOutFactor);
}

template <eEMITTERTYPE type>
void ResizeEmitterBuffer(Inputs in)
{
    // A missing link reads as 0 and leaves the buffer as it is, like 0 and negative sizes.
    if (const int size = in.Int().value_or(0); size > 0)
        in.manager.Ext_EmittersResizeBuffer(type, size);
}

// ---- The effect

void CreateEffect(Inputs in)
{
    auto* fileChannel = in.Channel<Vor_StringChannel>();
    if (!fileChannel)
        return in.Finish(PMC_MISSINGLINK);
    const char* text = fileChannel->GetString();
    // Copied at once, because reading the next link may change the channel's text.
    const std::string file = text ? text : "";
    if (file.empty())
        return Fail(in, PMC_OUTOFRANGE, "EPMC::MODE_EFFECT_CREATE.GetAbsolutePathError");
    const auto besideProject = in.Float();
    // The switch has to be linked even if the path is to be used as it stands.
    if (!besideProject)
        return in.Finish(PMC_MISSINGLINK);

    std::string_view folder;
    if (*besideProject != 0.0f) {
        const std::string_view project = in.command.GetChannelGroup()->GetFilePath();
        // Without a path for the project there is no folder to start from, so the mode is refused
        // instead of trying the bare file name.
        if (project.empty())
            return Fail(in, PMC_REFUSED, "EPMC::MODE_EFFECT_CREATE.GetAbsolutePathError");
        // Keeps the last backslash: `show\main.prj` has it at 4, so the first 5 characters,
        // `show\`, remain. Without a backslash `rfind` gives npos, adding 1 wraps around to 0, and
        // the folder is empty.
        folder = project.substr(0, project.rfind('\\') + 1);
    }
    const std::string path = std::string(folder) + file;
    // With its terminator, the longest path allowed takes 256 bytes.
    if (path.size() > 255)
        return in.Finish(PMC_OUTOFRANGE);

    if (EPM_Effect::CreateEffect(in.manager.GetDevice(), path.c_str()) != EPM_OK)
        return Fail(in, PMC_REFUSED, "EPMC::MODE_EFFECT_CREATE.CreateEffect().Failed");
    in.Finish(PMC_DONE);
}

/// The name of an effect parameter, from link 0. It is a copy, because reading further links may change the text.
class ParameterName {
public:
    explicit ParameterName(Inputs& in)
    {
        unsigned link = 0;
        linked = in.command.CE_SafeCopyStringFromChildLink(text, sizeof(text), link) != 0;
        // The text was fetched by link number, past the cursor, so the cursor still has to step
        // over link 0.
        in.Skip();
    }

    explicit operator bool() const { return linked; }
    // D3DX takes the name of a parameter in place of a handle. The pointer leads into this object,
    // which therefore has to outlive the call.
    D3DXHANDLE Handle() const { return text; }

private:
    char text[256] = {};
    bool linked;
};

void SetEffectFloat(Inputs in)
{
    const ParameterName name(in);
    if (!name)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETFLOAT.NoVariableName");
    const auto value = in.Float();
    if (!value)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETFLOAT.NoVariableValue");
    // Without an effect the value is dropped and nothing is reported. This holds for all four of
    // these setters.
    if (ID3DXEffect* effect = EPM_Effect::AtEffect())
        effect->SetFloat(name.Handle(), *value);
}

void SetEffectVector(Inputs in)
{
    const ParameterName name(in);
    if (!name)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETVECTOR.NoVariableName");
    const auto xyz = in.Vector();
    if (!xyz)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETVECTOR.NoVariableValue");
    const auto w = in.Float();
    // The fourth part is a link of its own and has no default, so a missing one leaves the
    // parameter unchanged.
    if (!w)
        return in.Finish(PMC_MISSINGLINK);
    const D3DXVECTOR4 value(xyz->x, xyz->y, xyz->z, *w);
    if (ID3DXEffect* effect = EPM_Effect::AtEffect())
        effect->SetVector(name.Handle(), &value);
}

void SetEffectMatrix(Inputs in)
{
    const ParameterName name(in);
    if (!name)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETMATRIX.NoVariableName");
    const auto value = in.Matrix();
    if (!value)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETMATRIX.NoVariableValue");
    if (ID3DXEffect* effect = EPM_Effect::AtEffect())
        effect->SetMatrix(name.Handle(), &*value);
}

void SetEffectTexture(Inputs in)
{
    const ParameterName name(in);
    if (!name)
        return Fail(in, PMC_MISSINGLINK, "EPMC::MODE_EFFECT_SETTEXTURE.NoVariableName");
    // A missing texture is no failure here: the parameter is then set to null.
    IDirect3DTexture9* texture = ReadTexture(in);
    if (ID3DXEffect* effect = EPM_Effect::AtEffect())
        effect->SetTexture(name.Handle(), texture);
}

// ---- Simple particles

void SetRingSize(Inputs in)
{
    const auto number = in.Float();
    const auto size = in.Float();
    const auto type = RequireType<eSIMPLEPARTICLETYPE>(in, number, size.has_value());
    if (!type)
        return;
    CSimpleParticlesBuffer& ring = *in.manager.AtSPB(*type);
    // Succeeds only if the particle data and the device's side both take the new size. The device
    // is not asked when the first step fails.
    const auto resize = [&](unsigned particles) {
        return ring.CreateParticlesDataBuffer(particles) == EPM_OK && ring.OnRestore(in.manager.GetDevice()) == S_OK;
    };
    const unsigned oldSize = ring.GetSize();
    // A number that ToCount refuses is tried as size 0.
    const bool done = resize(ToCount(*size).value_or(0));
    // Goes back only if the size did change; a resize that failed before that has nothing to undo.
    if (!done && ring.GetSize() != oldSize)
        resize(oldSize); // a size that the device refuses would fail every restore from now on, and so block all modes
    // The result is about the size asked for, so it is PMC_REFUSED even if the old size could be
    // restored.
    in.Finish(done ? PMC_DONE : PMC_REFUSED);
}

void EmitSimpleParticles(Inputs in)
{
    bool complete = true;
    const auto need = [&complete](const auto& link, auto standIn) {
        complete = complete && link;
        return link.value_or(standIn);
    };
    const auto scalar = [&] { return need(in.Float(), 0.0f); };
    const auto vector = [&] { return need(in.Vector(), kZeroVector); };
    const auto number = in.Float();
    const float amount = scalar();
    // Declarators are evaluated from left to right, so the links are read in their order. As
    // arguments of a single call they could be read in any order.
    const D3DXVECTOR3 position = vector(), positionSpread = vector();
    const D3DXVECTOR3 velocity = vector(), velocitySpread = vector();
    const D3DXVECTOR3 acceleration = vector(), accelerationSpread = vector();
    const float size = scalar(), sizeSpread = scalar();
    const float life = scalar(), lifeSpread = scalar();
    const D3DXVECTOR3 colour = vector(), colourSpread = vector();
    const float alpha = scalar(), alphaSpread = scalar();
    const float rotationSpeed = scalar(), rotationSpread = scalar();

    const auto type = RequireType<eSIMPLEPARTICLETYPE>(in, number, complete);
    if (!type)
        return;
    const auto count = ToCount(amount);
    // Refused rather than cut down: 1,000,001 particles give PMC_OUTOFRANGE and none is made.
    if (!count || *count > kLargestBurst)
        return in.Finish(PMC_OUTOFRANGE);
    in.manager.Ext_EmitParticles(*type, *count, position, positionSpread, velocity, velocitySpread, acceleration,
                                 accelerationSpread, size, sizeSpread, life, lifeSpread, colour, colourSpread, alpha,
                                 alphaSpread, rotationSpeed, rotationSpread);
    in.Finish(PMC_DONE);
}

void UploadRings(Inputs in)
{
    // The flag comes first in the test, so a ring is uploaded only on request. The first failure
    // ends the mode, and the rings behind it are not tried.
    for (const eSIMPLEPARTICLETYPE type : kSimpleTypes)
        if (in.Flag() && FAILED(in.manager.Ext_UpdateGPUBuffer(in.manager.GetDevice(), type)))
            return in.Finish(PMC_REFUSED);
    in.Finish(PMC_DONE);
}

void UpdateStamp(Inputs in)
{
    const auto dt = in.Float();
    if (!dt)
        return in.Finish(PMC_MISSINGLINK);
    if (!std::isfinite(*dt)) // it would hide the simple particles of every project in the process
        return in.Finish(PMC_OUTOFRANGE);
    // A positive time moves the shared stamp on, and with it the idle time of each ring in this
    // manager.
    if (*dt > 0.0f) {
        EPM_SimpleParticles::UpdateCurrStamp(*dt);
        for (const eSIMPLEPARTICLETYPE type : kSimpleTypes)
            in.manager.AtSPB(type)->UpdateIdleTime(*dt);
    } else {
        // Zero and negative numbers are not added but handed over as the stamp to set; the link's
        // label names -1 for a reset.
        EPM_SimpleParticles::SetCurrStamp(*dt);
    }
    // Needed in both cases, because the vertex shader animates the simple particles and has to see
    // the new stamp.
    EPM_Effect::SetCurrStampToEffect(EPM_SimpleParticles::GetCurrStamp());
    in.Finish(PMC_DONE);
}

// ---- What particles run into

void RegisterArcadeFire(Inputs in)
{
    auto* object = in.Channel<Vor_DX8_CollisionObject>();
    // Both objects are needed; if either is missing, nothing is registered and nothing reported.
    if (auto* fire = in.Channel<Vor_ArcadeFire>(); object && fire)
        EPM_ArcadeFires::Ext_AF_RegisterAF(object, fire);
}

void UnregisterArcadeFires(Inputs in)
{
    if (auto* object = in.Channel<Vor_DX8_CollisionObject>())
        EPM_ArcadeFires::Ext_AF_UnregisterCO(object);
}

// The shared part of registering and unregistering, which differ only in the function that is
// called. A missing object is reported as PMC_MISSINGLINK, and `change` never sees a null one.
void ChangeObstacles(Inputs& in, void (*change)(ePARTICLETYPE, Vor_DX8_CollisionObject*))
{
    const auto number = in.Float();
    auto* object = in.Channel<Vor_DX8_CollisionObject>();
    if (const auto type = RequireType(in, number, object)) {
        change(*type, object);
        in.Finish(PMC_DONE);
    }
}

void RegisterObstacle(Inputs in)
{
    ChangeObstacles(in, EPM_ColObjects::ColObjectRegister);
}

void UnregisterObstacle(Inputs in)
{
    ChangeObstacles(in, EPM_ColObjects::ColObjectUnregister);
}

void CountObstacles(Inputs in)
{
    if (const auto type = RequireType(in, in.Float(), true)) {
        // Reading the type has moved the cursor on, so the count goes to the second link.
        in.Write(static_cast<float>(EPM_ColObjects::GetColObjects(*type)));
        in.Finish(PMC_DONE);
    }
}

// ---- The table

using Mode = Vor_ParticleManagerCommand::Mode;

/// Repeats `pattern` for each name, which takes the place of "%s" in its labels.
Links ForEach(std::span<const char* const> names, const Links& pattern)
{
    Links all;
    for (const char* name : names) {
        // Works on a copy, because the next name needs the "%s" again.
        Links named = pattern;
        for (LinkDeclaration& link : named)
            link.label = FormatToBuffer(link.label.c_str(), name);
        // The whole pattern is repeated for each name. A pattern of an update and a collision
        // switch gives both for fire, then both for water, which is how the loops over the types
        // read them.
        all += named;
    }
    return all;
}

// The type is a template argument here, so the links and the function that reads them cannot be
// given different types.
template <ePARTICLETYPE type>
Mode EmitMode(const char* name)
{
    return {name, std::string("particles :: emit :: ") + kParticleNames[type], EmitParticlesLinks(type),
            EmitParticles<type>};
}

Mode AddEmitterMode(const char* name, eEMITTERTYPE emitterType, ePARTICLETYPE type)
{
    const std::string family =
        emitterType == ET_STATIC ? "emitters :: static :: add :: " : "emitters :: dynamic :: add :: ";
    // Captures by value, because the function is called long after this one has returned.
    return {name, family + kParticleNames[type], AddEmitterLinks(type, emitterType),
            [=](Inputs in) { in.command.CallAddEmitter(&in.manager, type, emitterType); }};
}

std::vector<Mode> MakeModes()
{
    using namespace links;
    const auto perType = [](const Links& pattern) { return ForEach(kParticleNames, pattern); };
    const auto perSimpleType = [](const Links& pattern) { return ForEach(kSimpleNames, pattern); };

    const Links frameTime = Float("frame time");
    const Links objectMatrix = Matrix("object matrix");
    // Some modes read this link as a selector channel, others as a plain number. The simple types
    // have only a number.
    const Links type = Channel<Vor_ParticleType>("particle type");
    const Links texture = Channel<TextureChannel>("texture to use for %s");
    const Links bufferSettings = {type,
                                  Float("max size"),
                                  Float("min size"),
                                  Float("increase value"),
                                  Float("decrease value"),
                                  Float("check interval time")};
    // Begins with the same links that the set modes read, so both directions share one layout.
    const Links bufferData = {bufferSettings, Float("current buffer size"), Float("max detected since last update"),
                              Float("currently detected")};
    // Used for getting and setting. The set mode adds its envelope links behind the phase, and
    // SetBehavior reads them in that order.
    const Links behavior = {type, Float("global force ratio xz"),
                            Float("global force ratio y [up-acc for fire and smoke]"),
                            Out(Float("temp phase for envelope sampling"))};
    const Links lifeTimeMax = {type, Float("life time max")};
    const Links killPlane = {type, Float("kill plane level")};
    const Links fireObject = Channel<Vor_DX8_CollisionObject>("arcade fire :: collision object");
    const Links byId = {Float("fade out time factor"), Float("custom id")};
    const Links bySphere = {Float("fade out time factor"), Vector("sphere center"), Float("sphere radius")};
    const Links newSize = Float("new buffer size");
    const Links asMask = Float("params :: render as mask");
    const Links separateAlpha = Float("params :: separate alpha");
    const Links name = Text("name");
    const Links simpleType = Float("simple particle type");
    // The type comes before the object, as ChangeObstacles reads them.
    const Links obstacle = {type, Channel<Vor_DX8_CollisionObject>("colission object")};

    // clang-format off
    return {
        // These two are not evaluated; they choose what the exchange operations work on.
        {"EmitterDataExchange",        "Emitters Data Exchange [static]",  {}, {}},
        {"EmitterDataExchangeDynamic", "Emitters Data Exchange [dynamic]", objectMatrix, {}},

        {"ParticlesUpdate", "particles :: update",
            {frameTime, Vector("global force [x/z :: wind, y :: gravity]"),
             perType({Float("update %s?"), Float("test collisions for %s?")})}, UpdateParticles},
        {"ParticlesSortAndRender", "particles :: sort and render [SS_DIRTY]",
            {Float(FormatToBuffer("screen id [0::%d]", kScreens - 1)), Matrix("camera matrix"),
             Float("visibility distance"), Float("sorting distance"), Float("single stage width max"),
             perType({Float("sort and render %s?"), texture}), perSimpleType({Float("render %s?"), texture}),
             Float("render FDMs? [0|1]")}, SortAndRender},
        {"ParticlesKill", "particles :: kill", perType(Float("kill all %s particles?")), KillParticles},
        {"ParticlesResizeBuffer", "particles :: resize buffer",
            perType(Float("new size for %s buffer?")), ResizeParticleBuffers},
        {"ParticlesApplyPointForce", "particles :: apply point force",
            {frameTime, Vector("source point"), Float("influence radius"), Float("strength"),
             perType(Float("apply on %s?"))}, ApplyPointForce},
        EmitMode<PT_FIRE>("ParticlesEmitFire"),
        EmitMode<PT_WATER>("ParticlesEmitWater"),
        EmitMode<PT_SMOKE>("ParticlesEmitSmoke"),
        EmitMode<PT_SPLASH>("ParticlesEmitSplash"),
        EmitMode<PT_RAIN>("ParticlesEmitRain"),
        EmitMode<PT_FOAM>("ParticlesEmitFoam"),
        {"ParticlesBufferDataGet",     "particles :: buffer data :: get",     bufferData,     GetParticleBufferData},
        {"ParticlesBufferDataSet",     "particles :: buffer data :: set",     bufferSettings, SetParticleBufferData},
        {"ParticlesBehaviorParamsGet", "particles :: behavior params :: get", behavior,       GetBehavior},
        {"ParticlesBehaviorParamsSet", "particles :: behavior params :: set",
            {behavior, Float("size envelope resolution"), Float("size envelope"),
             Float("alpha envelope resolution"), Float("alpha envelope")}, SetBehavior},
        {"ParticlesLifeTimeMaxGet", "particles :: life time max :: get", lifeTimeMax,
            GetLimit<&PARTICLESDATA::lifeTimeMax>},
        {"ParticlesLifeTimeMaxSet", "particles :: life time max :: set", lifeTimeMax, SetLifeTimeMax},
        {"ParticlesKillPlaneLevelGet", "particles :: kill plane level :: get", killPlane,
            GetLimit<&PARTICLESDATA::killPlaneLevel>},
        {"ParticlesKillPlaneLevelSet", "particles :: kill plane level :: set", killPlane, SetKillPlaneLevel},

        {"ArcadeFireRegister", "arcade fire :: register",
            {fireObject, Channel<Vor_ArcadeFire>("arcade fire :: arcade fire object")}, RegisterArcadeFire},
        {"ArcadeFireUnregister", "arcade fire :: unregister", fireObject, UnregisterArcadeFires},

        {"EmittersDummiesSetColor", "emitters :: dummies :: set colors",
            perType({Vector("dummy color for %s"), Float("restore default color for %s?")}), SetDummyColours},
        {"EmittersDummiesRender", "emitters :: dummies :: render",
            perType(Float("render dummies for %s emitters?")), RenderDummies},

        {"EmittersStaticUpdate", "emitters :: static :: update", frameTime, UpdateStaticEmitters},
        {"EmittersStaticRemoveByID", "emitters :: static :: remove [id]", byId, RemoveEmittersById<ET_STATIC>},
        {"EmittersStaticRemoveBySphere", "emitters :: static :: remove [sphere]", bySphere,
            RemoveEmittersInSphere<ET_STATIC>},
        AddEmitterMode("EmittersStaticAddFire",   ET_STATIC, PT_FIRE),
        AddEmitterMode("EmittersStaticAddWater",  ET_STATIC, PT_WATER),
        AddEmitterMode("EmittersStaticAddSmoke",  ET_STATIC, PT_SMOKE),
        AddEmitterMode("EmittersStaticAddSplash", ET_STATIC, PT_SPLASH),
        AddEmitterMode("EmittersStaticAddRain",   ET_STATIC, PT_RAIN),
        AddEmitterMode("EmittersStaticAddFoam",   ET_STATIC, PT_FOAM),
        {"EmittersStaticResizeBuffer", "emitters :: static :: resize buffer", newSize, ResizeEmitterBuffer<ET_STATIC>},
        {"EmittersStaticBufferDataGet", "emitters :: static :: buffer data :: get", bufferData,
            GetEmitterBufferData<ET_STATIC>},
        {"EmittersStaticBufferDataSet", "emitters :: static :: buffer data :: set", bufferSettings,
            SetEmitterBufferData<ET_STATIC>},

        {"EmittersDynamicUpdate", "emitters :: dynamic :: update", {frameTime, objectMatrix}, UpdateDynamicEmitters},
        {"EmittersDynamicRemoveByID", "emitters :: dynamic :: remove [id]", byId, RemoveEmittersById<ET_DYNAMIC>},
        {"EmittersDynamicRemoveBySphere", "emitters :: dynamic :: remove [sphere]", bySphere,
            RemoveEmittersInSphere<ET_DYNAMIC>},
        AddEmitterMode("EmittersDynamicAddFire",   ET_DYNAMIC, PT_FIRE),
        AddEmitterMode("EmittersDynamicAddWater",  ET_DYNAMIC, PT_WATER),
        AddEmitterMode("EmittersDynamicAddSmoke",  ET_DYNAMIC, PT_SMOKE),
        AddEmitterMode("EmittersDynamicAddSplash", ET_DYNAMIC, PT_SPLASH),
        AddEmitterMode("EmittersDynamicAddRain",   ET_DYNAMIC, PT_RAIN),
        AddEmitterMode("EmittersDynamicAddFoam",   ET_DYNAMIC, PT_FOAM),
        {"EmittersDynamicResizeBuffer", "emitters :: dynamic :: resize buffer", newSize,
            ResizeEmitterBuffer<ET_DYNAMIC>},
        {"EmittersDynamicBufferDataGet", "emitters :: dynamic :: buffer data :: get", bufferData,
            GetEmitterBufferData<ET_DYNAMIC>},
        {"EmittersDynamicBufferDataSet", "emitters :: dynamic :: buffer data :: set", bufferSettings,
            SetEmitterBufferData<ET_DYNAMIC>},

        // Stored projects hold these three, and "SPSetViewParams" below; the manager has nothing for them to do.
        {"GetInfo",          "manager :: get info",           {asMask, separateAlpha}, {}},
        {"SetRenderAsMask",  "manager :: set render as mask", asMask, {}},
        {"SetSeparateAlpha", "manager :: set separate alpha", separateAlpha, {}},

        {"EffectCreate", "effect :: create",
            {Text("effect :: [.fx] file"), Float("effect :: include self-path? [0|1]")}, CreateEffect},
        {"EffectSetFloat", "effect :: constants :: set float", {name, Float("float")}, SetEffectFloat},
        {"EffectSetVector", "effect :: constants :: set vector",
            {name, Vector("vector [xyz/rgb]"), Float("float [w/a]")}, SetEffectVector},
        {"EffectSetMatrix", "effect :: constants :: set matrix", {name, Matrix("matrix")}, SetEffectMatrix},
        {"EffectSetTexture", "effect :: constants :: set texture",
            {name, Channel<TextureChannel>("texture")}, SetEffectTexture},

        {"SPBufferSetSize", "simple particles :: buffer set size", {simpleType, newSize}, SetRingSize},
        {"SPEmitParticles", "simple particles :: emit particles",
            {simpleType, Float("amount"), Vector("start position"), Vector("start position spread"),
             Vector("start velocity"), Vector("start velocity spread"), Vector("acceleration"),
             Vector("acceleration spread"), Float("size"), Float("size spread [%]"), Float("life time"),
             Float("life time spread [%]"), Vector("color"), Vector("color spread"), Float("alpha"),
             Float("alpha spread [%]"), Float("rotation speed"), Float("rotation speed spread [%]")},
            EmitSimpleParticles},
        {"SPUpdateGPUBuffer", "simple particles :: update gpu buffer",
            perSimpleType(Float("update %s buffer?")), UploadRings},
        {"SPUpdateCurrStamp", "simple particles :: update current stamp",
            Float("frame time [-1 to reset current stamp]"), UpdateStamp},
        {"SPSetViewParams", "simple particles :: set view params",
            perSimpleType({Float("%s :: view distance"), Float("%s :: sort stages [1::10]")}), {}},

        {"CORegister",   "colission objects :: register",   obstacle, RegisterObstacle},
        {"COUnregister", "colission objects :: unregister", obstacle, UnregisterObstacle},
        {"COGetColObjects", "colission objects :: get colission objects",
            {type, Out(Float("colission objects"))}, CountObstacles},
    };
    // clang-format on
}

} // namespace

std::span<const Mode> Vor_ParticleManagerCommand::Modes()
{
    // Built on the first call and not changed afterwards, so the span that is returned stays
    // valid.
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}
