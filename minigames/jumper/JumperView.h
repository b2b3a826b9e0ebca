#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "minigames/jumper/JumperWorld.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
struct Sprite;
class SpriteRenderer;
}  // namespace engine

namespace JumperV3 {

class GameManager;

/// Draws the jumper's playfield as it stands after each frame: one pooled sprite object per
/// platform, item and piece of scenery the playfield holds, the creature on its own skeleton with
/// its rocket and magnet glow, short bursts of pieces, the camera on the playfield's camera and
/// the sky's colour.
class JumperView : public engine::Behaviour {
public:
    /// The creature that climbs (its skeleton and skin come from the creature catalogue).
    std::string animalKey = "cat";
    /// How tall the creature stands (world units).
    static constexpr float CREATURE_HEIGHT = 2.5f;
    engine::Ref<engine::GameObject> player, rocket, magnetGlow, skyGlow;

    void Start() override;
    void LateUpdate() override;
    /// A burst of pieces at a playfield point.
    void PlayParticle(JumperParticle particle, engine::Vec3 at);
    /// The skeleton animation the creature shows on track 0 ("" before it has one).
    std::string CreatureAnimation() const;
    /// Pieces of bursts still flying.
    std::size_t LiveParticles() const { return sparks_.size(); }

    /// The sprite of an art path at its canvas size and pivot (cached).
    std::shared_ptr<engine::Sprite> Art(const std::string& path);

private:
    engine::SpriteRenderer* Renderer(std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t index,
                                     const char* name, int order);
    void DrawPlatforms(GameManager& game);
    void DrawItems(GameManager& game);
    void DrawScenery(GameManager& game);
    void DrawPlayer(GameManager& game);
    void BuildCreature();
    void AnimateCreature(const PlayerController& player, bool running);
    void TickSparks(float dt, bool paused);
    void Spark(const std::string& art, engine::Vec3 at, engine::Vec3 velocity, float life, float size, float gravity);

    struct SparkPiece {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 velocity;
        float age = 0, life = 1, size = 1, gravity = 0, spin = 0;
    };

    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::vector<engine::Ref<engine::GameObject>> platforms_, items_, itemExtras_, scenery_;
    engine::Ref<engine::SkeletonAnimation> skeleton_;
    std::string shownAnimation_;
    std::vector<SparkPiece> sparks_;
    float exhaustIn_ = 0;
    engine::SeededRandom random_{7u};
};

}  // namespace JumperV3
