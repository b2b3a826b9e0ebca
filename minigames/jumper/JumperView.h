#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct Sprite;
class SpriteRenderer;
}  // namespace engine

namespace JumperV3 {

class GameManager;

/// Draws the jumper's playfield as it stands after each frame: one pooled sprite object per
/// platform, item and piece of scenery the playfield holds, the creature with its rocket and
/// magnet glow, the camera on the playfield's camera and the sky's colour.
class JumperView : public engine::Behaviour {
public:
    /// Art of the creature (a creature's adult picture).
    std::string creatureArt = "creatures/cat/adult";
    engine::Ref<engine::GameObject> player, rocket, magnetGlow, skyGlow;

    void Start() override;
    void LateUpdate() override;

    /// The sprite of an art path at its canvas size and pivot (cached).
    std::shared_ptr<engine::Sprite> Art(const std::string& path);

private:
    engine::SpriteRenderer* Renderer(std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t index,
                                     const char* name, int order);
    void DrawPlatforms(GameManager& game);
    void DrawItems(GameManager& game);
    void DrawScenery(GameManager& game);
    void DrawPlayer(GameManager& game);

    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::vector<engine::Ref<engine::GameObject>> platforms_, items_, itemExtras_, scenery_;
};

}  // namespace JumperV3
