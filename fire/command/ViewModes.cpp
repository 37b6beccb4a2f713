/*
 * Draws a fire model's spheres as debug primitives, coloured or shaped by one of their properties.
 * A mode builds a View from the first three links, reads its own links in the order in which
 * ViewModes lists them, and hands DrawAll a function from sphere to colour. Open has to succeed
 * before Draw, since it finds the container that Draw writes to. The spread views finish with a
 * result code, while the others simply draw nothing when an input is unfit.
 */
#include "debugwriter/writer/DebugRenderer.h"
#include "fire/command/FireModes.h"

namespace {

using Sphere = HEATSPHEREPARAMS;

constexpr D3DVECTOR kBlack = kZeroVector;
constexpr D3DVECTOR kWhite{1.0f, 1.0f, 1.0f};

/// The three links that every view starts with, and the means to draw with them.
class View {
public:
    /// Two views differ from the rest in what they take, and projects switch them off accordingly.
    enum Limits {
        kUsual,
        // Container id 0 counts as out of range here, so it switches the view off.
        kNotContainerZero,
        // An alpha of 0 still draws here, where the other limits ask for more than 0.
        kAlphaZeroToo
    };

    explicit View(FireInputs& in, Limits limits = kUsual) : model(in.Channel<Model>()), limits(limits)
    {
        // The id has to be read before the opacity, because each read takes the next link. Modes
        // read their own links only after this constructor has run.
        const std::optional<float> id = in.Float(), opacity = in.Float();
        linked = model && id && opacity;
        // The fallback values only keep the members defined. An empty link is remembered in
        // `linked`, which Open tests first.
        containerId = id.value_or(0.0f);
        alpha = opacity.value_or(0.0f);
    }

    bool IsLinked() const { return linked; }

    bool IsInRange() const
    {
        // An id that ToInt cannot turn into an int is out of range, like a negative one.
        const std::optional<int> id = ToInt(containerId);
        return id && (limits == kNotContainerZero ? *id > 0 : *id >= 0) &&
               (limits == kAlphaZeroToo ? IsAtLeastZero(alpha) : IsAboveZero(alpha));
    }

    /// Whether there is something to draw, and a container to draw it into.
    bool Open()
    {
        // The test of `linked` comes first because it also covers a null model, which GetSpheres
        // must not be called on.
        if (!linked || !IsInRange() || model->GetSpheres() == 0)
            return false;
        if (const auto id = ToCount(containerId))
            container = CDebugRenderer::Instance().AtContainer(*id, 1);
        return container != nullptr;
    }

    // Needs a successful Open, as the container is used without a check. The centre is in model
    // space and is taken to world space here, while the radius is passed on unchanged.
    void Draw(const D3DXVECTOR3& centre, float radius, const D3DXVECTOR3& colour,
              const D3DXMATRIX& orientation = kIdentityMatrix) const
    {
        container->AddSphere(model->ToWorld(centre), radius, {colour, alpha}, orientation);
    }

    /// Opens the view and draws every sphere. False if it did not open.
    template <class ColourOf, class ShapeOf>
    bool DrawAll(ColourOf colourOf, ShapeOf shapeOf)
    {
        if (!Open())
            return false;
        // Every sphere gets the model's common sphereRadius here, not the radius of its own that
        // ShowNeighbours uses.
        for (const CHeatSphere& sphere : model->Spheres())
            Draw(sphere.params.position, model->AtParams()->sphereRadius, colourOf(sphere.params),
                 shapeOf(sphere.params));
        return true;
    }

    template <class ColourOf>
    void DrawAll(ColourOf colourOf)
    {
        DrawAll(colourOf, [](const Sphere&) { return kIdentityMatrix; });
    }

    // Null when the first link is empty, so it may be used only after IsLinked or Open has given
    // true.
    Model* model;

private:
    bool linked;
    float containerId, alpha;
    Limits limits;
    CDebugPrimitivesContainer* container = nullptr;
};

D3DXVECTOR3 ReadColour(FireInputs& in)
{
    return in.Vector().value_or(kBlack);
}

D3DXVECTOR3 Blend(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float share)
{
    // Share 0 gives `from` and share 1 gives `to`. From black to white, 0.25 gives 0.25 in each
    // part. The share is not clamped.
    return from * (1.0f - share) + to * share;
}

// ---- What the spheres hold

void ShowSubstance(FireInputs in)
{
    View view(in);
    view.DrawAll([forced = in.Vector()](const Sphere& s) {
        // The argument of value_or is worked out even when a colour is forced, so the substance
        // has to be tested for null in either case.
        return forced.value_or(s.substance ? s.substance->sphereColour : D3DXVECTOR3(kBlack));
    });
}

std::vector<D3DXVECTOR3> ReadThresholds(const Hx4_Channel& command)
{
    // Counted from 0, the thresholds follow the model, container id, alpha, minimum and maximum,
    // so this must change with the row in ViewModes.
    constexpr int kPosition = 5;
    // An entry whose link is empty stays black but keeps its place, so the other colours do not
    // shift to other temperatures.
    std::vector<D3DXVECTOR3> colours(command.GetChildLinkPositionCount(kPosition), kBlack);
    for (int i = 0; i < std::ssize(colours); ++i)
        if (auto* link = static_cast<Vor_VectorChannel*>(command.GetChildFromLinkPosition(kPosition, i)))
            colours[i] = link->GetVector();
    return colours;
}

void ShowHeat(FireInputs in)
{
    View view(in, View::kNotContainerZero);
    const auto min = in.Float();
    const auto max = in.Float();
    const std::vector<D3DXVECTOR3> colours = ReadThresholds(in.command);
    // Written as a negation, the comparison also turns away NaN. Two colours are the least that
    // make a band, and they keep `last` from being 0 in the division below.
    if (!min || !max || !(*min < *max) || colours.size() < 2)
        return;

    const auto last = static_cast<float>(colours.size() - 1);
    // Four colours from 20 to 320 make three bands of 100. A sphere at 250 is 230 above the
    // minimum, so it falls in band 2 with share 0.3: 0.7 of the third colour and 0.3 of the
    // fourth.
    const float step = (*max - *min) / last;
    view.DrawAll([&](const Sphere& s) -> D3DXVECTOR3 {
        if (!s.substance)
            return kBlack;
        const float above = s.temperature - *min, band = std::trunc(above / step);
        // The negation sends a NaN temperature to the first colour too, before the band is cast to
        // an index.
        if (!(band >= 0.0f))
            return colours.front();
        // Stopping here keeps `k + 1` inside the list.
        if (band >= last)
            return colours.back();
        const auto k = static_cast<std::size_t>(band);
        const float share = (above - step * band) / step;
        // Just below the minimum, trunc gives -0, which passes the test above. The share is then
        // negative, and the plain first colour is used instead of a blend beyond it.
        return share > 0.0f && share < 1.0f ? Blend(colours[k], colours[k + 1], share) : colours[k];
    });
}

// A sphere without a substance or without a share of the volume is black, whatever its phase says.
void ShowPhase(View& view, float Sphere::*phase, const D3DXVECTOR3& atZero, const D3DXVECTOR3& atOne)
{
    view.DrawAll([&](const Sphere& s) {
        return s.substance && s.volumeShare > 0.0f ? Blend(atZero, atOne, s.*phase) : D3DXVECTOR3(kBlack);
    });
}

void ShowFuel(FireInputs in)
{
    View view(in);
    const D3DXVECTOR3 full = ReadColour(in);
    const D3DXVECTOR3 empty = ReadColour(in);
    // The links give the full colour first, but phase 0 is empty, so the two change places here.
    ShowPhase(view, &Sphere::fuelPhase, empty, full);
}

void ShowSoak(FireInputs in)
{
    View view(in, View::kAlphaZeroToo);
    const D3DXVECTOR3 dry = ReadColour(in);
    const D3DXVECTOR3 wet = ReadColour(in);
    ShowPhase(view, &Sphere::soakPhase, dry, wet);
}

void ShowBurn(FireInputs in)
{
    View view(in);
    const D3DXVECTOR3 neutral = ReadColour(in);
    const D3DXVECTOR3 onFire = ReadColour(in);
    const D3DXVECTOR3 burnedOut = ReadColour(in);
    view.DrawAll([&](const Sphere& s) {
        // Suffocation draws a burning sphere back to neutral: at 0.25 it shows three quarters of
        // onFire and one quarter of neutral.
        if (s.state == HSS_ONFIRE)
            return Blend(onFire, neutral, s.suffocation);
        return s.state == HSS_BURNEDOUT ? burnedOut : neutral;
    });
}

// ---- How the model is built

void ShowBoundingSphere(FireInputs in)
{
    if (View view(in); view.Open())
        view.Draw(view.model->AtParams()->boundingCentre, view.model->AtParams()->boundingRadius, ReadColour(in));
}

void ShowNeighbours(FireInputs in)
{
    View view(in);
    if (!view.Open())
        return;
    const D3DXVECTOR3 colour = ReadColour(in);
    // Read after the colour to follow the link order. Open has already made sure that there is at
    // least one sphere to choose from.
    const auto index = in.Index(view.model->GetSpheres());
    const auto factor = in.Float();
    if (!index || !IsAboveZero(factor))
        return;

    const Sphere& chosen = *view.model->AtSphereParams(*index);
    view.Draw(chosen.position, chosen.radius * *factor, colour);
    for (const Sphere* neighbour : chosen.Neighbours())
        view.Draw(neighbour->position, neighbour->radius * *factor, colour);
}

// ---- Where particles are born. Only these views report a result.

struct SpreadView {
    D3DXVECTOR3 Sphere::*scale;
    bool turnsWithModel;
    std::optional<D3DXVECTOR3> smoking, smokeless; // colours
};

// Tells an empty link from a bad value, and both from a view that could not open because there are
// no spheres or no container.
void ShowSpread(FireInputs& in, View& view, const SpreadView& spread)
{
    if (!view.IsLinked() || !spread.smoking || !spread.smokeless)
        return in.Finish(FPMC_MISSINGLINK);
    if (!view.IsInRange() || !HasNoNegativePart(*spread.smoking) || !HasNoNegativePart(*spread.smokeless))
        return in.Finish(FPMC_OUTOFRANGE);

    const auto colourOf = [&](const Sphere& s) { return s.smokeEnabled ? *spread.smoking : *spread.smokeless; };
    const auto shapeOf = [&](const Sphere& s) {
        const D3DXVECTOR3& scale = s.*spread.scale;
        D3DXMATRIX shape;
        D3DXMatrixScaling(&shape, scale.x, scale.y, scale.z);
        // D3DX applies the left matrix first, so the sphere is stretched along the model's axes
        // and then turned with the model.
        return spread.turnsWithModel ? shape * view.model->AtParams()->modelMatrix : shape;
    };
    in.Finish(view.DrawAll(colourOf, shapeOf) ? FPMC_DONE : FPMC_REFUSED);
}

// The field and the turning are template arguments, so each instance takes nothing but its inputs
// and fits into the mode table.
template <D3DXVECTOR3 Sphere::*scale, bool turnsWithModel>
void ShowLocalSpread(FireInputs in)
{
    View view(in);
    const auto colour = in.Vector();
    // Both colours are the same, so smokeEnabled makes no difference here. An empty colour link is
    // passed on and reported as missing.
    ShowSpread(in, view, {scale, turnsWithModel, colour, colour});
}

void ShowSmokeSpread(FireInputs in)
{
    View view(in);
    // Unlike in ShowLocalSpread, an empty colour link means white and is not reported.
    const D3DXVECTOR3 enabled = in.Vector().value_or(kWhite);
    const D3DXVECTOR3 disabled = in.Vector().value_or(kWhite);
    ShowSpread(in, view, {&Sphere::smokeScale, false, enabled, disabled});
}

} // namespace

// The order of links in a row is the order in which its function reads them, so a link added or
// moved here needs the same change there.
ModeRows ViewModes()
{
    using namespace links;
    const Links view = {ModelLink(), Float("container id"), Float("alpha")};
    const Links inOneColour = {view, Vector("color")};

    // clang-format off
    return {
        {"FDM_RenderSubstance", "fire data model :: render :: substance",
            {view, Vector("force color")}, ShowSubstance},
        {"FDM_RenderHeat", "fire data model :: render :: heat",
            {view, Float("temperature min"), Float("temperature max"), List(Vector("color :: thresholds"))}, ShowHeat},
        {"FDM_RenderFuel", "fire data model :: render :: fuel",
            {view, Vector("color :: fuel full"), Vector("color :: fuel empty")}, ShowFuel},
        {"FDM_RenderBurn", "fire data model :: render :: burn",
            {view, Vector("color :: neutral"), Vector("color :: on fire"), Vector("color :: burned out")}, ShowBurn},
        {"FDM_RenderSoak", "fire data model :: render :: soak",
            {view, Vector("color :: dry"), Vector("color :: wet")}, ShowSoak},
        {"FDM_RenderBoundingSphere", "fire data model :: render :: bounding sphere",
            inOneColour, ShowBoundingSphere},
        {"FDM_RenderSphereWithNeighbors", "fire data model :: render :: sphere with neighbors",
            {inOneColour, Float("sphere index"), Float("radius factor")}, ShowNeighbours},
        {"FDM_RenderFVSS", "fire data model :: render :: flames visual spread scale",
            inOneColour, ShowLocalSpread<&Sphere::flameScale, true>},
        {"FDM_RenderLSVSS", "fire data model :: render :: local smoke visual spread scale",
            inOneColour, ShowLocalSpread<&Sphere::localSmokeScale, false>},
        {"FDM_RenderSVSS", "fire data model :: render :: smoke visual spread scale",
            {view, Vector("enabled color"), Vector("disabled color")}, ShowSmokeSpread},
    };
    // clang-format on
}
