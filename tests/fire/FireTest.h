/*
 * Gives the fire tests a ready project and short ways to drive it. Make turns a mode and its
 * inputs into a manager command; Run calls one for its result, Ask for the floats it writes.
 * AddBox and AddRow build models through the same commands, while Burning, NeighboursOf and Each
 * copy a model's state out for the matchers. Models built here share substance 0, so a change to
 * it reaches all of them.
 */
#pragma once

#include "demo/Shapes.h"
#include "demo/rigs/FireRig.h"
#include "fire/command/FireCommand.h"
#include "fire/manager/FireManager.h"
#include "fire/model/FireDataModel.h"
#include "particles/manager/ParticleManager.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/QuickLog.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

/// A project with both managers and no rooms, whose substance 0 burns but does nothing else.
class FireTest : public SceneTest<> {
protected:
    using V = D3DXVECTOR3;
    using Model = Vor_FP_FireDataModel;

    // Put into outputs before a call, so that a -77 found afterwards shows that nothing was
    // written there.
    static constexpr float kUnchanged = -77;

    // The limits of a million degrees keep heat from lighting substance 0 until a test lowers
    // them. Both logs are emptied last, so that a test reads just what it caused itself.
    FireTest()
    {
        particles.Init();
        stuff.flammable = 1;
        stuff.ignitionTemperature = stuff.combustionTemperature = stuff.maxTemperature = 1e6f;
        TakeQuickLog();
        TakeErrorLog();
    }

    /// The modes of a model go by the end of their description: "model :: info".
    CommandChannel& Make(const std::string& mode, const std::vector<LinkValue>& values = {})
    {
        // Modes with these four openings already go by their whole name.
        const bool whole = mode.starts_with("room") || mode.starts_with("opening") || mode.starts_with("substance") ||
                           mode.starts_with("dynamic");
        return Command<Vor_FP_ManagerCommand>(((whole ? "" : "fire data model :: ") + mode).c_str(), values);
    }

    /// Evaluates a new command, and returns its result.
    float Run(const std::string& mode, const std::vector<LinkValue>& values = {})
    {
        CommandChannel& command = Make(mode, values);
        command.SetFloat(kUnchanged);
        command.CallChannel();
        return command.GetFloat();
    }

    /// What a mode writes to the `count` floats behind its inputs.
    std::vector<float> Ask(const std::string& mode, std::vector<LinkValue> inputs, int count)
    {
        // Taken before the outputs are appended: one input and four outputs make five values, read
        // back from position 1.
        const int first = static_cast<int>(inputs.size());
        inputs.insert(inputs.end(), count, kUnchanged);
        CommandChannel& command = Make(mode, inputs);
        command.CallChannel();
        return LinkedFloats(command, first, count);
    }

    template <class MeshChannel>
    MeshChannel* AddMesh(const TriangleMesh& mesh)
    {
        auto& channel = Add<MeshChannel>();
        channel.SetMesh(mesh);
        return &channel;
    }

    /// Spheres of radius 1 and volume share 2 on the faces of a box, at even coordinates from the origin on.
    Model& AddBox(const V& size, const std::vector<V>& vertices = {})
    {
        const TriangleMesh box = MakeBox(kZeroVector, size);
        shape = AddMesh<MeshCollisionObject>(box);
        object = AddMesh<MeshObjectData>(vertices.empty() ? box : TriangleMesh{vertices, {}});
        auto& model = Add<Model>();
        // The volume is shared out among the spheres, whose number is known only after a creation.
        // So the first one runs with volume 1 to count them, the second with twice the count: 3
        // spheres get 6, hence 2 each.
        const auto create = [&](float volume) {
            return Run("model :: create", {&model, shape, kIdentityMatrix, object, 1, 0, NoLink{}, 0, volume});
        };
        EXPECT_EQ(create(1), 0);
        create(2 * static_cast<float>(model.GetSpheres()));
        TakeQuickLog();
        return model;
    }

    /// The same in one row along x.
    Model& AddRow(int spheres, const std::vector<V>& vertices = {})
    {
        // The box ends 0.1 past the last centre. For 3 spheres it is 4.1 long: those at 0, 2 and 4
        // touch it, while one at 6 would reach back just to 5.
        return AddBox({2 * static_cast<float>(spheres) - 1.9f, 0.1f, 0.1f}, vertices);
    }

    // Gives the order of the list, which need not be that of the spheres.
    static std::vector<unsigned> Burning(Model& model)
    {
        std::vector<unsigned> indices(model.AtParams()->burningCount);
        for (unsigned i = 0; i < indices.size(); ++i)
            indices[i] = model.AtSphereOnFireParams(i)->index;
        return indices;
    }

    static std::vector<unsigned> NeighboursOf(Model& model, unsigned index)
    {
        std::vector<unsigned> indices;
        for (const HEATSPHEREPARAMS* neighbour : model.AtSphereParams(index)->Neighbours())
            indices.push_back(neighbour->index);
        return indices;
    }

    // Hides the matcher of the same name within the fixture, where that one must be written
    // testing::Each.
    template <class Field>
    static std::vector<Field> Each(Model& model, Field HEATSPHEREPARAMS::*field)
    {
        std::vector<Field> values;
        for (const CHeatSphere& sphere : model.Spheres())
            values.push_back(sphere.params.*field);
        return values;
    }

    static void SetState(Model& model, unsigned index, eHEATSPHERESTATE state)
    {
        model.Ext_SphereSetState(index, &state, nullptr, nullptr, nullptr);
    }

    // Members are built in this order: the device before the managers, and the manager before the
    // reference to its substance.
    WindowDevice& deviceChannel = OpenDevice(64, 64);
    Vor_ParticleManager& particles = Add<Vor_ParticleManager>();
    Vor_FP_Manager& manager = Add<Vor_FP_Manager>();
    SUBSTANCEPARAMS& stuff = *manager.AtSubstance(0);
    ROOMPARAMS air{.oxygen = 1e6f, .virtualVolume = -1};
    // Those of the last box.
    MeshCollisionObject* shape = nullptr;
    MeshObjectData* object = nullptr;
};

// The tolerance is absolute, and lists of different lengths do not match.
inline auto AreAbout(const std::vector<float>& expected)
{
    return testing::Pointwise(testing::FloatNear(1e-3f), expected);
}
