/*
 * Fills a collision object with equal spheres and refreshes the data that depends on their
 * indices. One walk over a grid tests the cells against the shape and numbers those that touch it.
 * Two more walks in the same order fill the spheres in and link each to its face neighbours. The
 * array must have its final size before the linking, because neighbours are held as pointers into
 * it. The index, the burning list, the bounding sphere and the vertices follow from the finished
 * array.
 */
#include "debugwriter/Report.h"
#include "fire/Stopwatch.h"
#include "fire/model/FireDataModel.h"
#include "framework/Conversion.h"
#include "host/OutOfMemory.h"

#include <climits>

/// Cells one diameter apart, laid over a collision object's box, and the sphere that each of them gets.
///
/// Cell (1, 1, 1) is at the near corner. The layers with a coordinate 0 stay empty, so that the step from the end of a
/// row or a slab, which wraps around, finds no neighbour.
class Vor_FP_FireDataModel::Lattice {
public:
    struct Cell {
        std::size_t number;
        D3DXVECTOR3 key;
        D3DXVECTOR3 centre;
    };

    Lattice(Vor_DX8_CollisionObject& shape, float radius, const D3DXVECTOR3& offset, bool centred)
        : shape(shape), radius(radius), extent(shape.GetBoundsMax() - shape.GetBoundsMin())
    {
        // Centring moves the grid inwards by half of what whole diameters leave over. With radius
        // 1 and length 5, two diameters cover 4, so `fit` gives -0.5 and the centres start at 0.5,
        // 2.5 and 4.5, evenly about the middle.
        const auto fit = [&](float length) {
            return centred ? (2.0f * radius * std::trunc(length / (2.0f * radius)) - length) * 0.5f : 0.0f;
        };
        base = shape.GetBoundsMin() + offset - D3DXVECTOR3(fit(extent.x), fit(extent.y), fit(extent.z));
    }

    /// False if there are too many cells to count or to hold, or to tell apart by their float keys.
    bool Allocate()
    {
        // Beyond 2^24 a float no longer holds every whole number, so two cells could end up with
        // the same key.
        constexpr unsigned kExactFloats = 1u << 24;
        const auto cellsAlong = [&](float length) -> std::optional<unsigned> {
            const auto cells = ToCount(length * (1.0f / radius) + 3.0f);
            return cells && *cells <= kExactFloats ? cells : std::nullopt;
        };
        const auto x = cellsAlong(extent.x), y = cellsAlong(extent.y), z = cellsAlong(extent.z);
        // The cast comes first, so the whole product is formed in double and cannot wrap as
        // unsigned would. The limit is INT_MAX because spheres are numbered with int.
        if (!x || !y || !z || static_cast<double>(*x) * *y * *z > INT_MAX)
            return false;
        row = *x;
        slab = row * *y;
        return TryAllocating([&] { sphereOf.assign(slab * *z, kNoSphere); });
    }

    /// Numbers the cells that touch the object when the model stands at `matrix`.
    void Probe(const D3DXMATRIX& matrix)
    {
        // Numbers are given out in walking order, x fastest and z slowest. This is what puts the
        // sphere array in the order of its grid keys, on which the binary search by key relies.
        // Centres are in the model's frame, so they go through `matrix` before the test.
        ForEachCell([&](const Cell& cell) {
            if (shape.TestSphere(TransformPoint(cell.centre, matrix), radius))
                sphereOf[cell.number] = sphereCount++;
        });
    }

    template <class Visit>
    void ForEachCell(Visit visit) const
    {
        // Starting at 1 leaves the layers with a coordinate 0 out. With 4 cells to a row and 12 to
        // a slab, cell (1, 2, 1) has the number 1 + 8 + 12 = 21.
        for (std::size_t z = 1; z * slab < sphereOf.size(); ++z) {
            for (std::size_t y = 1; y * row < slab; ++y) {
                for (std::size_t x = 1; x < row; ++x) {
                    const D3DXVECTOR3 key(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    visit(Cell{x + y * row + z * slab, key, base + 2.0f * radius * (key - D3DXVECTOR3(1, 1, 1))});
                }
            }
        }
    }

    std::array<std::size_t, 6> Around(const Cell& cell) const
    {
        const std::size_t n = cell.number;
        return {n + 1, n - 1, n + row, n - row, n + slab, n - slab};
    }

    // A step of one slab from the last layer leads past the end of the array, hence the check.
    // Steps down cannot fall below zero, since walked cells begin in layer 1.
    int SphereOf(std::size_t cell) const { return cell < sphereOf.size() ? sphereOf[cell] : kNoSphere; }
    unsigned SphereCount() const { return static_cast<unsigned>(sphereCount); }
    float Radius() const { return radius; }

private:
    Vor_DX8_CollisionObject& shape;
    float radius;
    D3DXVECTOR3 extent;
    D3DXVECTOR3 base = kZeroVector;
    int sphereCount = 0;
    std::size_t row = 0, slab = 0; // cells
    std::vector<int> sphereOf;
};

int Vor_FP_FireDataModel::Ext_ModelCreate(IDirect3DDevice9* device, Vor_DX8_CollisionObject* collisionObject,
                                          const D3DXMATRIX& matrix, Vor_DX8_ObjectDataChannel* objectData,
                                          float sphereRadius, float storedValue, unsigned substanceId,
                                          SUBSTANCEPARAMS* substance, const D3DXVECTOR3& correctionOffset, int smartFit,
                                          float virtualVolume)
{
    // The refusals come before anything is written, so a refused call leaves the model as it was.
    // Later, a grid that is too large or touches nothing returns with the old spheres still in
    // place, but with the new matrix and object data and with empty change lists.
    Report("Vor_FP_FireDataModel::Ext_ModelCreate()...");
    const auto refuse = [](const char* identifier, Result result = kInvalidInput) {
        LogError(identifier);
        return result;
    };
    if (!device)
        return refuse("FDM::Ext_ModelCreate().NoDevice", kNoDevice);
    if (substanceId >= kSubstances)
        return refuse("FDM::Ext_ModelCreate().InvalidSubstance");
    if (!substance)
        return refuse("FDM::Ext_ModelCreate().NoSubstanceParams");
    if (!objectData)
        return refuse("FDM::Ext_ModelCreate().NoObjectData");
    if (!collisionObject)
        return refuse("FDM::Ext_ModelCreate().NoColObject");
    if (!collisionObject->IsReady())
        return refuse("FDM::Ext_ModelCreate().ColObjectNotInitialized");
    // Written as a negation so that NaN is refused as well.
    if (!(sphereRadius > 0.0f))
        return refuse("FDM::Ext_ModelCreate().InvalidSphereRadius");

    const Stopwatch stopwatch;
    params.creationTime = params.virtualVolume = 0.0f;
    params.objectData = objectData;
    params.changesToApply.clear();
    params.appliedChanges.clear();
    params.modelMatrix = matrix;
    device->SetTransform(D3DTS_WORLD, &matrix);

    Lattice lattice(*collisionObject, sphereRadius, correctionOffset, smartFit != 0);
    if (!lattice.Allocate())
        return kTooLarge;
    lattice.Probe(matrix);
    if (lattice.SphereCount() == 0)
        return kNothingTouched;

    // This has to be set before `MakeSpheres`, which divides it among the spheres.
    params.virtualVolume = virtualVolume;
    if (!MakeSpheres(lattice, substanceId, *substance)) {
        // Assigning a new vector gives the memory back, which clearing would not do. The burning
        // list is reset along with it, because its entries point into the array.
        spheres = std::vector<CHeatSphere>();
        burningList.Reset(0);
        params.sphereCount = params.burningCount = 0;
        return kTooLarge;
    }
    params.sphereRadius = sphereRadius;
    params.storedValue = storedValue;
    RecalculateBoundingSphere();
    AssignObjectDataVertices();
    params.creationTime = stopwatch.Seconds();
    Report("Vor_FP_FireDataModel::Ext_ModelCreate().OK");
    return kDone;
}

bool Vor_FP_FireDataModel::MakeSpheres(const Lattice& lattice, unsigned substanceId, SUBSTANCEPARAMS& substance)
{
    // Clearing first makes `resize` build every sphere afresh, so no state of an earlier model
    // survives.
    spheres.clear();
    if (!TryAllocating([&] { spheres.resize(lattice.SphereCount()); }))
        return false;

    const auto forEachSphere = [&](auto visit) {
        lattice.ForEachCell([&](const Lattice::Cell& cell) {
            if (const int index = lattice.SphereOf(cell.number); index != kNoSphere)
                visit(spheres[index], cell);
        });
    };
    forEachSphere([&](CHeatSphere& sphere, const Lattice::Cell& cell) {
        HEATSPHEREPARAMS& s = sphere.params;
        s.position = cell.centre;
        s.gridKey = cell.key;
        s.radius = lattice.Radius();
        // A volume of 10 over 4 spheres gives each a share of 2.5. The count is that of the whole
        // array, which is already at full size here.
        s.volumeShare = params.virtualVolume / static_cast<float>(spheres.size());
        s.substanceId = substanceId;
        s.substance = &substance;
        s.owner = this;
        s.fuel = s.FuelCapacity();
        s.flameScale = flameParams.defaultPositionSpreadScale;
        s.localSmokeScale = localSmokeParams.defaultPositionSpreadScale;
        s.smokeScale = smokeParams.defaultPositionSpreadScale;
    });

    bool linked = true;
    forEachSphere([&](CHeatSphere& sphere, const Lattice::Cell& cell) {
        std::array<HEATSPHEREPARAMS*, 6> neighbours{};
        std::size_t count = 0;
        for (const std::size_t next : lattice.Around(cell))
            if (const int index = lattice.SphereOf(next); index != kNoSphere)
                neighbours[count++] = AtSphereParams(index);
        // After one failure the remaining spheres are not linked, and the caller then drops the
        // whole model.
        linked = linked && sphere.SetNeighbors(std::span(neighbours).first(count));
    });
    return linked && TryAllocating([&] { IndexSpheres(); });
}

/// Brings all that goes by sphere index up to date. It allocates only for more spheres than there have been.
void Vor_FP_FireDataModel::IndexSpheres()
{
    // The reset must come first, since it sizes the table that the burning list looks spheres up
    // in. For the same reason a sphere gets its new index before it is put on the list. Burning
    // spheres are thus listed anew in array order.
    burningList.Reset(spheres.size());
    tree.Build(spheres);
    params.sphereCount = static_cast<unsigned>(spheres.size());
    params.burningCount = 0;
    for (unsigned i = 0; i < params.sphereCount; ++i) {
        HEATSPHEREPARAMS* sphere = AtSphereParams(i);
        sphere->index = i;
        if (sphere->state == HSS_ONFIRE)
            SphereOnFire(sphere, 1);
    }
}

void Vor_FP_FireDataModel::RecalculateBoundingSphere()
{
    D3DXVECTOR3 centre = kZeroVector;
    for (const CHeatSphere& sphere : spheres)
        centre += sphere.params.position;
    // An empty model keeps its centre at zero instead of dividing by zero.
    if (!spheres.empty())
        centre *= 1.0f / static_cast<float>(spheres.size());

    // The centre is the mean of the positions, not the middle of their box. Two spheres of radius
    // 1 at 0 and 4 on one axis give centre 2 and bounding radius 2 + 1 = 3.
    params.boundingCentre = centre;
    params.boundingRadius = 0.0f;
    for (const CHeatSphere& sphere : spheres)
        params.boundingRadius =
            std::max(params.boundingRadius, Length(sphere.params.position - centre) + sphere.params.radius);
}
