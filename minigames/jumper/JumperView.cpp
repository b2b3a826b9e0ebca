#include "minigames/jumper/JumperView.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/jumper/JumperGameManager.h"

namespace JumperV3 {

using engine::Vec2;
using engine::Vec3;

namespace {

struct ArtShape {
    Vec2 size;
    Vec2 pivot;
};

// Canvas sizes and pivots of the jumper's art (content/art/jumper/), which texture-less sprites need.
ArtShape ShapeOf(const std::string& path) {
    static const std::unordered_map<std::string, ArtShape> shapes = {
        {"jumper/stalk", {{140, 620}, {0.5f, 0}}},        {"jumper/stalk_far", {{110, 620}, {0.5f, 0}}},
        {"jumper/cloud", {{420, 200}, {0.5f, 0.5f}}},     {"jumper/hill_far", {{1800, 520}, {0.5f, 0}}},
        {"jumper/hill_near", {{1300, 700}, {0.5f, 0}}},   {"jumper/finish_banner", {{900, 360}, {0.5f, 0}}},
        {"jumper/finish_line", {{520, 70}, {0.5f, 0.5f}}}, {"jumper/rocket", {{150, 190}, {0.5f, 0.5f}}},
        {"jumper/magnet_glow", {{320, 320}, {0.5f, 0.5f}}}, {"jumper/sky_glow", {{256, 256}, {0.5f, 0.5f}}},
        {"jumper/shadow", {{160, 40}, {0.5f, 0.5f}}},
    };
    if (auto found = shapes.find(path); found != shapes.end()) return found->second;
    if (path.rfind("jumper/leaf", 0) == 0) return {{360, 130}, {0.5f, 0.85f}};
    if (path.rfind("creatures/", 0) == 0) return {{420, 420}, {0.5f, 0.08f}};
    return {{128, 128}, {0.5f, 0.5f}};
}

std::string LeafArt(const BasePlatform& platform) {
    const int k = platform.spriteIndex;
    switch (platform.type()) {
        case PlatformType::Normal: return "jumper/leaf";
        case PlatformType::Finish: return "jumper/leaf_finish";
        case PlatformType::OnOff: return k == 0 ? "jumper/leaf_onoff_on" : "jumper/leaf_onoff_off";
        case PlatformType::Collapsing: return "jumper/leaf_slow_" + std::to_string(std::clamp(k, 0, 3));
        case PlatformType::CollapsingFast: return "jumper/leaf_fast_" + std::to_string(std::clamp(k, 0, 3));
    }
    return "jumper/leaf";
}

int SceneryOrder(BackgroundObjectType type) {
    switch (type) {
        case BackgroundObjectType::BackgroundHill: return -40;
        case BackgroundObjectType::BackgroundStalk2: return -35;
        case BackgroundObjectType::BackgroundStalk1: return -30;
        case BackgroundObjectType::Stalk: return -25;
        case BackgroundObjectType::Trunk: return -24;
        case BackgroundObjectType::Ending: return -20;
        case BackgroundObjectType::EndingLine: return -2;
        case BackgroundObjectType::ForeGrondHill1:
        case BackgroundObjectType::ForeGrondHill2: return 20;
    }
    return -30;
}

}  // namespace

std::shared_ptr<engine::Sprite> JumperView::Art(const std::string& path) {
    auto found = sprites_.find(path);
    if (found != sprites_.end()) return found->second;
    const ArtShape shape = ShapeOf(path);
    auto sprite = engine::Sprite::Create(path, nullptr, {0, 0, shape.size.x, shape.size.y}, shape.pivot);
    sprites_[path] = sprite;
    return sprite;
}

engine::SpriteRenderer* JumperView::Renderer(std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t index,
                                             const char* name, int order) {
    while (objects.size() <= index) {
        engine::GameObject* object = engine::GameObject::Create(name, transform());
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSortingOrder(order);
        objects.push_back(object);
    }
    engine::GameObject* object = objects[index].get();
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void JumperView::Start() {
    auto make = [this](const char* name, int order) {
        engine::GameObject* object = engine::GameObject::Create(name, transform());
        object->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(order);
        return object;
    };
    rocket = make("Rocket", 9);
    rocket->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/rocket"));
    magnetGlow = make("MagnetGlow", 8);
    magnetGlow->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/magnet_glow"));
    player = make("Player", 10);
    player->GetComponent<engine::SpriteRenderer>()->SetSprite(Art(creatureArt));
    skyGlow = make("SkyGlow", -60);
    skyGlow->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/sky_glow"));
}

void JumperView::LateUpdate() {
    GameManager* game = GameManager::Instance.get();
    if (!game || !game->world()) return;
    JumperWorld& world = *game->world();
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* t = camera->transform();
        t->SetPosition({world.cameraPos.x, world.cameraPos.y, t->position().z});
        const BackgroundGeneration& sky = world.backgroundGeneration;
        if (!sky.skyGradients.empty()) {
            camera->backgroundColor = sky.topColor;
            // The lower half of the view glows in the band's bottom colour.
            if (skyGlow) {
                auto* glow = skyGlow->GetComponent<engine::SpriteRenderer>();
                glow->SetColor(sky.bottomColor);
                skyGlow->transform()->SetPosition({world.cameraPos.x, world.cameraPos.y - world.cameraHalfHeight, 5});
                const float w = world.cameraHalfWidth * 2 / 2.56f * 1.2f, h = world.cameraHalfHeight * 2 / 2.56f;
                skyGlow->transform()->SetLocalScale({w, h, 1});
            }
        }
    }
    DrawScenery(*game);
    DrawPlatforms(*game);
    DrawItems(*game);
    DrawPlayer(*game);
}

void JumperView::DrawPlatforms(GameManager& game) {
    JumperWorld& world = *game.world();
    const auto& all = world.levelGenerator.AllPlatforms();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const BasePlatform& platform = *all[i];
        engine::SpriteRenderer* renderer = Renderer(platforms_, i, "platform", 0);
        engine::GameObject* object = platforms_[i].get();
        const bool shown = platform.poolState == ObjectState::Active && platform.active && platform.tile;
        if (!object) continue;
        object->SetActive(shown);
        if (!shown) continue;
        const Vec3 at = platform.tile->GetPlatformPos();
        // A small dip when stepped on, a shiver while it breaks.
        float dip = 0, shiver = 0;
        const float since = world.runTime - platform.lastTriggerTime;
        if (platform.lastTriggerTime >= 0 && platform.lastTrigger == PlatformAction::JumpOn && since < 0.3f)
            dip = -0.15f * std::sin(since / 0.3f * 3.14159f);
        if (auto* slow = dynamic_cast<const CollapsingPlatform*>(&platform); slow && slow->startBreak)
            shiver = 0.05f * std::sin(world.runTime * 60);
        object->transform()->SetPosition({at.x + shiver, at.y + dip, 0});
        renderer->SetFlipX(!IsEvenRow(platform.tile->row()));
        renderer->SetSprite(Art(LeafArt(platform)));
    }
}

void JumperView::DrawItems(GameManager& game) {
    JumperWorld& world = *game.world();
    const auto& all = world.levelGenerator.AllItems();
    std::size_t extra = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const PlatformItem& item = *all[i];
        engine::SpriteRenderer* renderer = Renderer(items_, i, "item", 3);
        engine::GameObject* object = items_[i].get();
        const bool shown = item.poolState == ObjectState::Active;
        if (!object) continue;
        object->SetActive(shown);
        if (!shown) continue;
        // Items bob gently above their leaf until they fly.
        const float bob = item.IsFlying() ? 0 : 0.15f * std::sin(world.runTime * 6.28f + item.position.x);
        const float lift = item.IsFlying() ? 0.6f : 0.8f;
        int pictures = 1;
        if (auto* coin = dynamic_cast<const CurrencyItem*>(&item)) pictures = std::min(coin->pictureCount, 3);
        const float x0 = pictures > 1 ? CurrencyItem::PictureX(0) * 2.5f : 0;
        object->transform()->SetPosition({item.position.x + x0, item.position.y + lift + bob, 0});
        object->transform()->SetLocalScale(item.scale);
        renderer->SetSprite(Art(item.itemSprite));
        for (int p = 1; p < pictures; ++p) {
            engine::SpriteRenderer* more = Renderer(itemExtras_, extra, "item picture", 3 + p);
            engine::GameObject* picture = itemExtras_[extra++].get();
            picture->SetActive(true);
            picture->transform()->SetPosition({item.position.x + CurrencyItem::PictureX(p) * 2.5f,
                                               item.position.y + lift + bob + 0.25f * static_cast<float>(p % 2), 0});
            picture->transform()->SetLocalScale(item.scale);
            more->SetSprite(Art(item.itemSprite));
        }
    }
    for (std::size_t e = extra; e < itemExtras_.size(); ++e)
        if (itemExtras_[e]) itemExtras_[e]->SetActive(false);
}

void JumperView::DrawScenery(GameManager& game) {
    const auto& all = game.world()->backgroundGeneration.pooledObjects();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const BackgroundElement& element = *all[i];
        engine::SpriteRenderer* renderer = Renderer(scenery_, i, "scenery", SceneryOrder(element.type));
        engine::GameObject* object = scenery_[i].get();
        if (!object) continue;
        const bool shown = element.State == ObjectState::Active;
        object->SetActive(shown);
        if (!shown) continue;
        renderer->SetSortingOrder(SceneryOrder(element.type));
        object->transform()->SetPosition({element.position.x, element.position.y, 0});
        renderer->SetSprite(Art(element.sprite));
    }
}

void JumperView::DrawPlayer(GameManager& game) {
    JumperWorld& world = *game.world();
    const PlayerController& p = world.player;
    if (!player) return;
    // Squash on landing, stretch in the air.
    float sx = 1, sy = 1;
    const float since = world.runTime - p.lastLandingTime;
    if (p.lastLandingTime >= 0 && since < 0.2f) {
        const float s = std::sin(since / 0.2f * 3.14159f);
        sx = 1 + 0.12f * s;
        sy = 1 - 0.12f * s;
    } else if (p.playerState == PlayerState::Jumping || p.playerState == PlayerState::Falling) {
        sx = 0.94f;
        sy = 1.06f;
    }
    constexpr float size = 0.62f;
    player->transform()->SetPosition(p.position);
    player->transform()->SetLocalScale({size * sx, size * sy, 1});
    player->GetComponent<engine::SpriteRenderer>()->SetFlipX(p.facing < 0);
    if (rocket) {
        rocket->SetActive(world.jetPack.rocketOnPlayer);
        const float wobble = 8 * std::sin(world.runTime * 6);
        // Strapped on the back, where it shows beside the body.
        rocket->transform()->SetPosition(p.position + Vec3{-0.95f * static_cast<float>(p.facing), 0.9f, 0});
        rocket->transform()->SetLocalScale({1.15f, 1.15f, 1});
        rocket->transform()->SetLocalEulerAngles({0, 0, wobble});
    }
    if (magnetGlow) {
        magnetGlow->SetActive(world.magnet.particleShown);
        const float pulse = 1 + 0.08f * std::sin(world.runTime * 5);
        magnetGlow->transform()->SetPosition(p.position + Vec3{0, 0.9f, 0});
        magnetGlow->transform()->SetLocalScale({pulse, pulse, 1});
    }
}

}  // namespace JumperV3
