#include "minigames/racing/RacingView.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/racing/RacingGameManager.h"

namespace PetsRacing {

namespace {

struct ArtShape {
    engine::Vec2 size;
    engine::Vec2 pivot;
};

// Canvas sizes and pivots of the race's art (content/art/racing/, scripts/make-racing-art.py),
// which texture-less sprites need.
ArtShape ShapeOf(const std::string& path) {
    static const std::unordered_map<std::string, ArtShape> shapes = {
        {"racing/raft_short", {{450, 160}, {0.5f, 110.0f / 160}}},
        {"racing/raft_medium", {{600, 160}, {0.5f, 110.0f / 160}}},
        {"racing/raft_long", {{800, 160}, {0.5f, 110.0f / 160}}},
        {"racing/side_platform", {{300, 140}, {0.5f, 100.0f / 140}}},
        {"racing/water", {{512, 220}, {0.5f, 0.5f}}},
        {"racing/start_pier", {{440, 700}, {0, 100.0f / 700}}},
        {"racing/finish_arch", {{400, 720}, {0.5f, 100.0f / 720}}},
        {"racing/shore", {{2000, 560}, {0, 0.5f}}},
        {"racing/podium", {{560, 300}, {0.5f, 0}}},
        {"racing/life_vest", {{160, 90}, {0.5f, 0.5f}}},
        {"racing/shadow", {{160, 40}, {0.5f, 0.5f}}},
    };
    if (auto found = shapes.find(path); found != shapes.end()) return found->second;
    if (path.rfind("creatures/", 0) == 0) return {{420, 420}, {0.5f, 0.08f}};
    return {{128, 128}, {0.5f, 0.5f}};
}

constexpr float CREATURE_SCALE = 0.4f;

}  // namespace

std::shared_ptr<engine::Sprite> RacingView::Art(const std::string& path) {
    auto found = sprites_.find(path);
    if (found != sprites_.end()) return found->second;
    const ArtShape shape = ShapeOf(path);
    auto sprite = engine::Sprite::Create(path, nullptr, {0, 0, shape.size.x, shape.size.y}, shape.pivot);
    sprites_[path] = sprite;
    return sprite;
}

engine::SpriteRenderer* RacingView::Draw(const std::string& kind, std::size_t index, const std::string& art, float x,
                                         float y, int order, float scale) {
    auto& pool = pools_[kind];
    while (pool.size() <= index) {
        engine::GameObject* object = engine::GameObject::Create(kind, transform());
        object->AddComponent<engine::SpriteRenderer>();
        pool.push_back(object);
    }
    engine::GameObject* object = pool[index].get();
    if (!object) return nullptr;
    object->SetActive(true);
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    auto sprite = Art(art);
    if (renderer->sprite() != sprite) renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    object->transform()->SetPosition({x, y, 0});
    object->transform()->SetLocalScale({scale, scale, 1});
    return renderer;
}

void RacingView::HideRest(const std::string& kind, std::size_t from) {
    auto& pool = pools_[kind];
    for (std::size_t i = from; i < pool.size(); ++i)
        if (engine::GameObject* object = pool[i].get()) object->SetActive(false);
}

void RacingView::LateUpdate() {
    GameManager* game = GameManager::Instance.get();
    if (!game || !game->world()) return;
    RacingWorld& world = *game->world();
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* t = camera->transform();
        t->SetPosition({world.cameraPos.x, world.cameraPos.y, t->position().z});
    }
    DrawWorld(world);
}

void RacingView::DrawWorld(RacingWorld& world) {
    const float left = world.CameraMinX(), right = world.CameraMaxX();
    const float viewWidth = right - left;
    // Water: a band per lane, one below and one above (where a jump off the top lane lands),
    // the waves drifting slowly left.
    const float waveShift = std::fmod(world.time * 0.3f, 5.12f);
    const int bands = world.numberOfLanes + 2;
    const float tiles = std::ceil(viewWidth / 5.12f) + 2;
    std::size_t n = 0;
    for (int band = 0; band < bands; ++band) {
        const float y = world.LaneY(band - 1) - 0.3f;
        const int order = -(band) * 10 - 2;
        const float start = std::floor(left / 5.12f) * 5.12f - waveShift + 2.56f;
        for (int i = 0; i < static_cast<int>(tiles); ++i) Draw("water", n++, "racing/water", start + 5.12f * static_cast<float>(i), y, order);
    }
    HideRest("water", n);

    // The start pier, the finish arch, the shore and the podium.
    const StartLine& bridge = world.startLine;
    Draw("pier", 0, "racing/start_pier", bridge.position.x - 0.6f, world.LaneY(0), 1);
    const FinishPodium& podium = world.podium;
    Draw("shore", 0, "racing/shore", podium.position.x + 1.2f, world.LaneY(1) - 0.2f, -3);
    Draw("podium", 0, "racing/podium", podium.position.x + 9, podium.position.y - 0.6f, -2);
    Draw("arch", 0, "racing/finish_arch", podium.position.x, world.LaneY(0), 2);
    n = 0;
    for (const Prize& prize : podium.prizes)
        Draw("prize", n++, "Sprites/Currencies/" + prize.currency, prize.position.x, prize.position.y, -1, 0.5f);
    HideRest("prize", n);

    // Rafts and their coins.
    n = 0;
    std::size_t coins = 0;
    for (const PlatformPtr& p : world.spawnedPlatforms) {
        if (p->position.x + p->GetExtents() < left - 1 || p->position.x - p->GetExtents() > right + 1) continue;
        Draw("raft", n++, p->prefab.art, p->position.x, p->position.y, p->sortingOrder * 10);
        if (p->hasCoin && !p->coinTaken) {
            const float bob = 0.08f * std::sin(world.time * 4 + static_cast<float>(p->id));
            Draw("coin", coins++, "Sprites/Currencies/" + world.earnCurrency, p->position.x, p->position.y + 0.6f + bob,
                 p->sortingOrder * 10 + 4, 0.5f);
        }
    }
    HideRest("raft", n);
    HideRest("coin", coins);
    n = 0;
    for (const auto& side : world.spawnedSidePlatforms) Draw("side", n++, "racing/side_platform", side.position.x, side.position.y + 1, 0);
    HideRest("side", n);

    // Runners: on a raft they draw just in front of it; elsewhere over everything.
    n = 0;
    std::size_t vests = 0, shadows = 0;
    for (Fluffin* runner : world.Runners()) {
        const Vec3 at = runner->WorldPosition();
        const PlatformPtr parent = runner->parented ? runner->parent.lock() : nullptr;
        const int order = parent ? parent->sortingOrder * 10 + 5 : (runner->onPodium ? 8 : 30);
        float y = at.y;
        if (runner->lifeVest) y += 0.1f * std::sin(world.time * 3);  // bobbing in the water
        // A little hop in the walk cycle.
        if (runner->walk.x > 0 && !runner->IsJumping()) y += 0.06f * std::fabs(std::sin(world.time * 10));
        if (parent && !runner->IsJumping())
            Draw("shadow", shadows++, "racing/shadow", at.x, parent->position.y + parent->GetYOffset(), order - 1, 0.8f);
        Draw("runner", n++, "creatures/" + runner->animalKey + "/adult", at.x, y - (runner->lifeVest ? 0.5f : 0), order, CREATURE_SCALE);
        if (runner->lifeVest) Draw("vest", vests++, "racing/life_vest", at.x, y - 0.2f, order + 1, 0.9f);
    }
    HideRest("runner", n);
    HideRest("vest", vests);
    HideRest("shadow", shadows);
}

}  // namespace PetsRacing
