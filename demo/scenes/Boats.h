#pragma once

#include "demo/scenes/Scenery.h"

// The boats of BoatPlan, with something on deck.

void DrawTug(Scenery& scenery, const D3DXMATRIX& pose);
void DrawPowerboat(Scenery& scenery, const D3DXMATRIX& pose);
