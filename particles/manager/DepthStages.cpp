#include "particles/manager/DepthStages.h"

#include "particles/manager/FireRings.h"

#include <algorithm>

namespace {

StageTable stageTable;

/// Lays the stages of the table end to end, from the camera outwards.
class StageCutter {
public:
    StageCutter() { stageTable = {}; }

    SORTSTAGE& Current() { return stageTable.stages[stageTable.lastStage]; }
    bool HasStagesLeft() const { return stageTable.lastStage + 1 < kMaxStages; }

    /// Ends the current stage, and starts the next if there is one.
    void CutAt(float distance)
    {
        Current().farDistance = distance;
        if (HasStagesLeft())
            stageTable.stages[++stageTable.lastStage].nearDistance = distance;
    }

    void CutEvenly(float width, float until)
    {
        while (HasStagesLeft() && Current().nearDistance < until)
            CutAt(static_cast<float>(stageTable.lastStage + 1) * width);
    }

    /// Reaches the model in equal stages no wider than `maxWidth`, and puts it at the far end of the last.
    void CutUpTo(const FDMENTRY& model, float maxWidth)
    {
        const float gap = model.distance - Current().nearDistance;
        if (gap > maxWidth) {
            const float pieces = std::trunc(gap / maxWidth + 1.0f); // infinite for a width of 0
            for (unsigned piece = 1; static_cast<float>(piece) < pieces && HasStagesLeft(); ++piece)
                CutAt(Current().nearDistance + gap / pieces);
        }
        Current().fdms.Insert(model);
        CutAt(model.distance);
    }

    void FinishAt(float visibility) { Current().farDistance = std::max(visibility, Current().nearDistance); }
};

} // namespace

StageTable& DepthStages()
{
    return stageTable;
}

CameraPlane::CameraPlane(const D3DXMATRIX& camera)
{
    const D3DXVECTOR3 forward = Row(camera, 2), position = Row(camera, 3);
    D3DXPlaneFromPointNormal(&plane, &position, &forward);
}

void FDMList::Insert(const FDMENTRY& entry)
{
    unsigned place = count++;
    for (; place > 0 && entries[place - 1]->distance <= entry.distance; --place)
        entries[place] = entries[place - 1];
    entries[place] = &entry;
}

void EPM_FireDataModels::SortFDMs(unsigned screen, const D3DXMATRIX& camera, float visibility, float sortingDistance,
                                  float stageWidthMax)
{
    if (screen >= kScreens || !(visibility >= 0.0f && sortingDistance >= 0.0f && stageWidthMax >= 0.0f))
        return;

    const CameraPlane plane(camera);
    FDMList visible;
    for (FDMENTRY& entry : entries) {
        if (!entry.model)
            continue;
        entry.model->CE_ExecuteTrigger(FDMTRIGGER_MATRIX, &entry.matrix);
        entry.distance = plane.DistanceTo(Row(entry.matrix, 3));
        if (entry.distance >= 0.0f && entry.distance <= visibility && FireRings(*entry.model).AnyActive())
            visible.Insert(entry);
    }

    StageCutter cutter;
    const auto models = visible.Entries();
    if (models.empty())
        cutter.CutEvenly(stageWidthMax, sortingDistance);
    for (std::size_t i = models.size(); i-- > 0;)
        cutter.CutUpTo(*models[i], stageWidthMax);
    cutter.FinishAt(visibility);
}
