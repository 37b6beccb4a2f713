#pragma once

#include "demo/Scene.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

/// A test that is a scene, and that collects the engine's messages.
template <class Base = Scene>
class SceneTest : public testing::Test, public Base {
protected:
    SceneTest()
    {
        this->GetProject().ShowDebugMessage.ShowWith(
            [log = messages](const char* message) { log->emplace_back(message); });
    }

    /// The messages shown since the last call.
    std::vector<std::string> TakeMessages() { return std::exchange(*messages, {}); }

    /// Saves the project and opens it again, which replaces every channel.
    void Reload()
    {
        Scene::Require(this->GetEngine().SaveProject("reloaded.project"));
        Scene::Require(this->GetEngine().LoadProject("reloaded.project"));
    }

private:
    // Shared with the engine, whose channels may still speak while the base is destroyed.
    std::shared_ptr<std::vector<std::string>> messages = std::make_shared<std::vector<std::string>>();
};

inline void PrintTo(const D3DXVECTOR3& vector, std::ostream* out)
{
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

MATCHER_P3(IsNear, x, y, z, "")
{
    const D3DXVECTOR3 offset = arg - D3DXVECTOR3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return D3DXVec3Length(&offset) < 1e-4f;
}
