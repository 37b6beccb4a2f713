#pragma once

#include "host/VectorMath.h"
#include "host/engine/TriangleMesh.h"

#include <functional>
#include <span>
#include <vector>

/// Draws what an engine would: sky, sea and solid things. It lights them itself and keeps nothing on the device.
class Scenery {
public:
    using Colour = D3DXVECTOR3;

    /// Sets the device up for the camera, and paints the sky.
    Scenery(IDirect3DDevice9& device, const D3DXMATRIX& camera, float aspect);

    /// The ocean's surface, out to the horizon.
    void DrawSea();
    void Draw(const TriangleMesh& mesh, const D3DXMATRIX& pose, const Colour& colour);
    void Draw(const TriangleMesh& mesh, const D3DXMATRIX& pose, const std::function<Colour(unsigned)>& colourOfVertex);

private:
    struct Vertex {
        D3DXVECTOR3 position;
        DWORD colour;
    };

    void DrawSky();
    /// Draws arcs of points across the view, each joined to the next.
    void DrawArcs(int arcs, const std::function<Vertex(int arc, const D3DXVECTOR3& direction)>& vertexAt);

    IDirect3DDevice9& device;
    D3DXVECTOR3 eye;
    float bearing; // of the view: radians from x towards z
};
