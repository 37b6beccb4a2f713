/*
 * Draws the two boats as a hull and a few boxes. The parts are given in the boat's own frame, with
 * the bow towards +z, and share one pose, so they pitch and roll as one. The hull comes from the
 * same BoatPlan that the spray is wired with.
 */
#include "demo/scenes/Boats.h"

#include "demo/Shapes.h"
#include "demo/rigs/VesselRig.h"

namespace {

using V = D3DXVECTOR3;

const V kWhite(0.93f, 0.92f, 0.88f), kGlass(0.08f, 0.14f, 0.2f), kBlack(0.1f, 0.1f, 0.11f);

} // namespace

void DrawTug(Scenery& scenery, const D3DXMATRIX& pose)
{
    scenery.Draw(BoatPlan::Tug().hull, pose, V(0.72f, 0.12f, 0.09f));
    // A thin slab for the deck, slightly larger than the hull's 29 by 10, so that its edge shows
    // as a rim.
    scenery.Draw(Moved(MakeHull(29.4f, 10.4f, 0.1f), {0, 0.8f, 0}), pose, V(0.25f, 0.33f, 0.28f));
    scenery.Draw(MakeBox({-3.4f, 0.8f, -2}, {3.4f, 3.6f, 7.5f}), pose, kWhite);
    scenery.Draw(MakeBox({-2, 3.6f, 3.8f}, {2, 7, 6.8f}), pose, kWhite);
    // Stands out by 0.05 at the front and sides, because faces in the same plane as the wheelhouse
    // would flicker.
    scenery.Draw(MakeBox({-2.05f, 5.4f, 4.2f}, {2.05f, 6.5f, 6.85f}), pose, kGlass);
    scenery.Draw(MakeBox({-0.1f, 7, 5}, {0.1f, 11, 5.2f}), pose, kBlack);
    scenery.Draw(MakeBox({-1.5f, 0.8f, -7}, {1.5f, 2.3f, -5}), pose, kBlack); // the winch
    for (const float x : {-2.64f, 2.64f}) {
        scenery.Draw(MakeBox({x - 0.55f, 3.6f, 2.2f}, {x + 0.55f, 7.3f, 3.7f}), pose, V(0.95f, 0.68f, 0.1f));
        scenery.Draw(MakeBox({x - 0.55f, 7.3f, 2.2f}, {x + 0.55f, 8.1f, 3.7f}), pose, kBlack);
    }
}

void DrawPowerboat(Scenery& scenery, const D3DXMATRIX& pose)
{
    scenery.Draw(BoatPlan::Powerboat().hull, pose, V(1.0f, 0.72f, 0.05f));
    scenery.Draw(Moved(MakeHull(11, 2.6f, 0.1f), {0, 1.2f, 0}), pose, kWhite);
    scenery.Draw(MakeBox({-1.1f, 1.2f, -3}, {1.1f, 1.95f, 0.3f}), pose, kGlass);
    scenery.Draw(MakeBox({-1.2f, 1.95f, -3.6f}, {1.2f, 2.1f, 0}), pose, kWhite);
}
