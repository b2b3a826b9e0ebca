#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace PetsRacing {

class RacingWorld;
class Fluffin;

/// Draws the course after each frame: water, the start pier, rafts with their coins, side
/// platforms, the runners (life vests, shadows), the finish arch, shore, podium and prizes; and
/// puts the camera where the course says.
class RacingView : public engine::Behaviour {
public:
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Sprite> Art(const std::string& path);
    /// The pooled renderer `index` of a kind, showing `art` at `at` with `order`.
    engine::SpriteRenderer* Draw(const std::string& kind, std::size_t index, const std::string& art, float x, float y,
                                 int order, float scale = 1);
    void HideRest(const std::string& kind, std::size_t from);
    void DrawWorld(RacingWorld& world);
    /// The creature's rig for runner `index`: walks, jumps and smiles.
    void DrawRunner(std::size_t index, const Fluffin& runner, float x, float y, int order);

    struct Rig {
        std::string key;
        engine::Ref<engine::GameObject> object;
        bool jumping = false;
        bool celebrating = false;
    };
    std::vector<Rig> rigs_;

    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools_;
};

}  // namespace PetsRacing
