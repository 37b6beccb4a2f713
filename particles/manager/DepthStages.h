// Blended things have to be drawn from far to near. Sorting every particle would cost too much, so the view is cut
// into a few slabs along the camera's axis, and only the slabs are drawn in order.

#pragma once

#include "particles/manager/Registries.h"

inline constexpr unsigned kScreens = 1;
inline constexpr unsigned kMaxStages = 11;

/// Measures distances along the camera's forward axis.
class CameraPlane {
public:
    explicit CameraPlane(const D3DXMATRIX& camera);
    /// Negative behind the camera.
    float DistanceTo(const D3DXVECTOR3& point) const { return Dot({plane.a, plane.b, plane.c}, point) + plane.d; }

private:
    D3DXPLANE plane;
};

/// Fire data models, the farthest first.
class FDMList {
public:
    /// Goes before the entries that are equally far.
    void Insert(const FDMENTRY& entry);
    std::span<const FDMENTRY* const> Entries() const { return std::span(entries).first(count); }

private:
    std::array<const FDMENTRY*, EPM_FireDataModels::kMaxFDMs> entries{};
    unsigned count = 0;
};

struct SORTSTAGE {
    float nearDistance = 0.0f, farDistance = 0.0f;
    int particleCount = 0; // summed over all types and all sorts
    FDMList fdms;
};

struct StageTable {
    std::array<SORTSTAGE, kMaxStages> stages;
    unsigned lastStage = 0;
};

/// The one table of the process, as the last `SortFDMs` of any manager left it.
PARTICLES_API StageTable& DepthStages();
