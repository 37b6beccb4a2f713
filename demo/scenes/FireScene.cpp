#include "debugwriter/writer/Color.h"
#include "demo/Shapes.h"
#include "demo/rigs/FireRig.h"
#include "demo/scenes/DemoScene.h"
#include "particles/command/ParticleCommand.h"
#include "particles/type/TypeSelector.h"

namespace {

using V = D3DXVECTOR3;

constexpr float kWaterOn = 12.0f, kWaterOff = 27.0f; // seconds
constexpr int kPieces = 24;                          // of a plank
const V kNozzle(-6.3f, 1.5f, -7);

/// A stack of timber on a quay is lit at its left end. When the fire has spread, a hose works its way after it.
class FireScene final : public DemoScene {
public:
    FireScene(int width, int height) : DemoScene(width, height, "fire: it spreads, and water puts it out")
    {
        AddSea(0.6f);
        particles.force.SetVector({1.5f, -9.81f, 0.5f});
        Look({4, 5, -18}, {-1, 3.6f, 0});

        auto& ground = Add<MeshCollisionObject>();
        ground.SetMesh(quay);
        Once<Vor_ParticleManagerCommand>("colission objects :: register",
                                         {&Command<Vor_ParticleType>("water"), &ground});

        fire.Light(timber, {-6, 1, 0}, 1.2f);
        update += fire.update;
        ClearLog();
        Say("fire on the quay");
    }

private:
    void Animate(float time) override
    {
        if (time < kWaterOn || time > kWaterOff)
            return;
        if (!std::exchange(hoseIsOn, true))
            Say("water on");

        // Up and down, and slowly to the right.
        constexpr float kFlight = 0.7f; // seconds
        const float spraying = time - kWaterOn;
        const V target(std::min(-6.5f + 1.1f * spraying, 5.5f) + std::sin(2.3f * spraying),
                       2.6f + 1.3f * std::sin(4 * spraying), 0);
        jet.SetVector((target - kNozzle) / kFlight + V(0, 0.5f * 9.81f * kFlight, 0));
        hose.CallChannel();
    }

    void DrawSolids(Scenery& scenery) override
    {
        scenery.DrawSea();
        scenery.Draw(quay, kIdentityMatrix, V(0.42f, 0.41f, 0.39f));
        scenery.Draw(MakeBox({-0.15f, -0.6f, -0.15f}, {0.15f, 0.05f, 0.15f}), At(kNozzle), V(0.8f, 0.1f, 0.08f));

        // The model paints fuel red and water blue. We show them as wood that chars, and darkens when wet.
        const auto painted = timber.object.GetColors();
        scenery.Draw(timber.object.GetMesh(), timber.pose.GetMatrix(), [&](unsigned vertex) {
            const V state = DebugColor(painted[vertex]).rgb;
            const V wood = V(0.74f, 0.54f, 0.3f) * (vertex / (8 * kPieces) % 2 ? 1.0f : 0.82f);
            return (V(0.06f, 0.05f, 0.05f) + std::pow(state.x, 10.0f) * wood) * (1 - 0.3f * state.z);
        });
    }

    /// Short planks, so that there are vertices to paint.
    static TriangleMesh MakeStack()
    {
        TriangleMesh stack;
        for (int layer = 0; layer < 8; ++layer) {
            for (int piece = 0; piece < kPieces; ++piece) {
                const V corner(0.5f * static_cast<float>(piece) - 6, 0.35f * static_cast<float>(layer), -0.2f);
                Append(stack, MakeBox(corner, corner + V(0.5f, 0.33f, 0.4f)));
            }
        }
        return stack;
    }

    const TriangleMesh quay = MakeBox({-30, -2, -30}, {30, 0.9f, 5});
    FireRig fire{*this, particles};
    Burnable timber = fire.AddObject(MakeBox({-6, 0, -0.35f}, {6, 2.75f, 0.35f}), At({0, 0.9f, 0}), 0.3f, MakeStack());
    Vor_VectorChannel& jet = Vector(kZeroVector);
    CommandChannel& hose = fire.MakeHose(kNozzle, jet);
    bool hoseIsOn = false;
};

} // namespace

std::unique_ptr<DemoScene> MakeFireScene(int width, int height)
{
    return std::make_unique<FireScene>(width, height);
}
