/*
 * Draws the jumper's world: each LateUpdate reads the state held by the GameManager's world and
 * copies it onto engine objects. Platforms, items and scenery use growing lists of sprite objects
 * in which slot i shows entry i of the world's list, and slots whose entry is inactive are hidden.
 * Start prepares the single objects, among them the creature, whose skeleton animation is switched
 * when the player's animation name changes. Sparks are the one part simulated here; PlayParticle
 * creates them and TickSparks moves, shrinks and removes them.
 */
#include "minigames/jumper/JumperView.h"

#include <cmath>

#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "minigames/jumper/JumperGameManager.h"
#include "platform/Log.h"

namespace JumperV3 {

using engine::Vec2;
using engine::Vec3;

namespace {

// A canvas size in pixels, and the pivot as a fraction of it, measured from the lower left.
struct ArtShape {
    Vec2 size;
    Vec2 pivot;
};

// Canvas sizes and pivots of the jumper's art (content/art/jumper/), which texture-less sprites need.
ArtShape ShapeOf(const std::string& path) {
    // A pivot height of 0 makes stalks and hills stand on their position, while the flame's 1.0
    // makes it hang down from it.
    static const std::unordered_map<std::string, ArtShape> shapes = {
        {"jumper/stalk", {{140, 620}, {0.5f, 0}}},        {"jumper/stalk_far", {{110, 620}, {0.5f, 0}}},
        {"jumper/cloud", {{420, 200}, {0.5f, 0.5f}}},     {"jumper/hill_far", {{1800, 520}, {0.5f, 0}}},
        {"jumper/hill_near", {{1300, 700}, {0.5f, 0}}},   {"jumper/finish_banner", {{900, 360}, {0.5f, 0}}},
        {"jumper/finish_line", {{520, 70}, {0.5f, 0.5f}}}, {"jumper/rocket", {{150, 190}, {0.5f, 0.5f}}},
        {"jumper/magnet_glow", {{320, 320}, {0.5f, 0.5f}}}, {"jumper/sky_glow", {{256, 256}, {0.5f, 0.5f}}},
        {"jumper/shadow", {{160, 40}, {0.5f, 0.5f}}},       {"jumper/flame", {{64, 96}, {0.5f, 1.0f}}},
    };
    // Exact names come first, so an entry in the table wins over the name patterns below.
    if (auto found = shapes.find(path); found != shapes.end()) return found->second;
    // Searching backwards from position 0 tests for a beginning, so the variants such as
    // leaf_slow_2 share this shape. The pivot near the top puts the platform's position close to
    // the leaf's upper side.
    if (path.rfind("jumper/leaf", 0) == 0) return {{360, 130}, {0.5f, 0.85f}};
    if (path.rfind("jumper/confetti", 0) == 0) return {{48, 48}, {0.5f, 0.5f}};
    if (path == "jumper/spark" || path == "jumper/puff" || path == "jumper/leaf_bit") return {{64, 64}, {0.5f, 0.5f}};
    // Art without an entry is taken as a centred 128 by 128 picture. New art with another canvas
    // needs an entry, or it is drawn at the wrong size.
    return {{128, 128}, {0.5f, 0.5f}};
}

// The sprite index means something different per type: on or off for one, the stage of collapse
// for two others. Stages are clamped to 0 to 3, so an index of 5 still names leaf_slow_3.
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

// Sorting orders relative to leaves at 0, items from 3, the creature at 10 and sparks at 12. Most
// scenery lies behind them; the finish line sits just behind the leaves, and the foreground hills
// at 20 pass in front of the creature.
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

// The creature's skeleton animations for the playfield's moves (both body kinds have them).
const char* const kIdle = "idle/bodyFrontIdle01";
const char* const kBounce = "jump/bodyFrontBounce01";
const char* const kCheer = "interactions/bodyFrontAdultPlay01";
// Builds a sided name: "JumpFly01" with facing -1 becomes "jump/bodyLeftJumpFly01". A facing of
// zero counts as right.
std::string Sided(const char* what, int facing) {
    return std::string("jump/body") + (facing < 0 ? "Left" : "Right") + what;
}

}  // namespace

// Creates each sprite on first use and keeps it, so the drawing methods can ask for their art
// every frame without building it again.
std::shared_ptr<engine::Sprite> JumperView::Art(const std::string& path) {
    auto found = sprites_.find(path);
    if (found != sprites_.end()) return found->second;
    const ArtShape shape = ShapeOf(path);
    auto sprite = engine::Sprite::Create(path, nullptr, {0, 0, shape.size.x, shape.size.y}, shape.pivot);
    sprites_[path] = sprite;
    return sprite;
}

// Returns the renderer of a slot and first creates the slots up to it. Name and order apply only
// on creation. If a slot's object has been destroyed the result is null and the slot is not
// refilled, so callers check the object before they draw.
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
    // Rocket at 9 and glow at 8 sort just behind the creature, which has 10.
    rocket = make("Rocket", 9);
    rocket->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/rocket"));
    magnetGlow = make("MagnetGlow", 8);
    magnetGlow->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/magnet_glow"));
    BuildCreature();
    skyGlow = make("SkyGlow", -60);
    skyGlow->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("jumper/sky_glow"));
}

// Runs after the frame's updates, so the picture matches the state the world has reached. Does
// nothing until a game with a world exists.
void JumperView::LateUpdate() {
    GameManager* game = GameManager::Instance.get();
    if (!game || !game->world()) return;
    JumperWorld& world = *game->world();
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* t = camera->transform();
        // The camera follows in the plane and keeps its own depth.
        t->SetPosition({world.cameraPos.x, world.cameraPos.y, t->position().z});
        const BackgroundGeneration& sky = world.backgroundGeneration;
        if (!sky.skyGradients.empty()) {
            camera->backgroundColor = sky.topColor;
            // The lower half of the view glows in the band's bottom colour.
            if (skyGlow) {
                auto* glow = skyGlow->GetComponent<engine::SpriteRenderer>();
                glow->SetColor(sky.bottomColor);
                skyGlow->transform()->SetPosition({world.cameraPos.x, world.cameraPos.y - world.cameraHalfHeight, 5});
                // The glow's canvas is 256 pixels, taken as 2.56 units. For a half width of 5 the
                // scale is 10 / 2.56 * 1.2 = 4.69, or 12 units, a fifth wider than the view. It is
                // centred on the view's bottom edge and as tall as the view, so it reaches up to
                // the middle.
                const float w = world.cameraHalfWidth * 2 / 2.56f * 1.2f, h = world.cameraHalfHeight * 2 / 2.56f;
                skyGlow->transform()->SetLocalScale({w, h, 1});
            }
        }
    }
    DrawScenery(*game);
    DrawPlatforms(*game);
    DrawItems(*game);
    DrawPlayer(*game);
    // Sparks stop in a pause, but not after a win, when the finish confetti still has to fall.
    TickSparks(engine::Time::deltaTime(), !world.isGameRunning && !world.gameWon);
}

// Finds the skeleton for the chosen animal, falls back to the four-legged one if there is none,
// and scales the result to CREATURE_HEIGHT by measuring its idle pose.
void JumperView::BuildCreature() {
    std::string path;
    if (AnimalManagerData* catalogue = AnimalManagerData::Instance()) path = catalogue->GetValue(animalKey).skeleton;
    auto data = path.empty() ? nullptr : SkeletonLibrary::Get(path);
    if (!data) {
        platform::Log::Error("Jumper: \"" + animalKey + "\" has no usable skeleton (\"" + path + "\"); the cat's climbs");
        data = SkeletonLibrary::Get("skeletons/fourlegged");
    }
    player = engine::GameObject::Create("Player", transform());
    // The skeleton's pieces sort together, in front of leaves and items.
    player->AddComponent<engine::SortingGroup>()->SetSortingOrder(10);
    auto* skeleton = player->AddComponent<engine::SkeletonAnimation>(data);
    // Only grown creatures travel: the adult's skin, whatever stage the saved data says.
    const bool bird = AnimalManager::GetAnimalType(animalKey) == AnimalData::AnimalType::Bird;
    // The skin name and loop flag are set before Initialize, which builds the skeleton from them.
    skeleton->initialSkinName = std::string(bird ? "birds/" : "animals/") + animalKey;
    skeleton->loop = true;
    skeleton->Initialize(true);
    skeleton_ = skeleton;
    // Forgets the last name shown, so the next named state is treated as a change and starts its
    // animation.
    shownAnimation_.clear();
    // Sized by what its idle pose draws, whatever the body kind's own units.
    if (auto* state = skeleton->state()) state->SetAnimation(0, kIdle, true);
    // Advancing by zero applies the idle pose without moving time on; the bounds below would
    // otherwise not be those of that pose.
    skeleton->Advance(0);
    if (auto bounds = skeleton->DrawnBounds(); bounds && bounds->size().y > 0.01f) {
        // A pose twice as tall as CREATURE_HEIGHT gets a scale of 0.5. An empty or nearly flat
        // pose is skipped above, as dividing by it would blow the creature up.
        const float scale = CREATURE_HEIGHT / bounds->size().y;
        player->transform()->SetLocalScale({scale, scale, 1});
    }
}

std::string JumperView::CreatureAnimation() const {
    engine::SkeletonAnimation* skeleton = skeleton_.get();
    return skeleton ? skeleton->AnimationName() : "";
}

// Turns the player's state name into skeleton animations, acting only when the name changes. Most
// moves play a short opening once and queue a looping animation behind it.
void JumperView::AnimateCreature(const PlayerController& p, bool running) {
    engine::SkeletonAnimation* skeleton = skeleton_.get();
    if (!skeleton) return;
    // A pause holds the creature mid-move with everything else.
    skeleton->timeScale = running ? 1.0f : 0.0f;
    // Without this the animation would start over in every frame and never get past its beginning.
    // A change of facing alone does not switch the animation either.
    if (p.animation == shownAnimation_) return;
    engine::AnimationState* state = skeleton->state();
    if (!state) return;
    const std::string before = shownAnimation_;
    // Recorded only once an animation state is at hand, so an early return above leaves the change
    // to be picked up in a later frame.
    shownAnimation_ = p.animation;
    const bool wasInTheAir = before == "jumpLeft" || before == "jumpRight" || before == "fall" || before == "flyUp";
    if (p.animation == "jumpLeft" || p.animation == "jumpRight") {
        // The side comes from the jump's name, not from the player's facing, which the other moves
        // use.
        const int side = p.animation == "jumpLeft" ? -1 : 1;
        state->SetAnimation(0, Sided("JumpStart01", side), false);
        state->AddAnimation(0, Sided("JumpFly01", side), true, 0);
    } else if (p.animation == "fall" || p.animation == "flyUp") {
        state->SetAnimation(0, Sided("JumpFly01", p.facing), true);
    } else if (p.animation == "mountJetPack") {
        state->SetAnimation(0, kBounce, false);
        state->AddAnimation(0, Sided("JumpFly01", p.facing), true, 0);
    } else if (p.animation == "win") {
        // The landing plays first, so a win reached in the air touches down before the cheer
        // loops.
        state->SetAnimation(0, Sided("JumpEndStrict01", p.facing), false);
        state->AddAnimation(0, kCheer, true, 0);
    } else if (wasInTheAir) {
        // A landing: the paws meet the leaf, then the creature stands.
        state->SetAnimation(0, Sided("JumpEndStrict01", p.facing), false);
        state->AddAnimation(0, kIdle, true, 0);
    } else {
        state->SetAnimation(0, kIdle, true);
    }
}

// Adds one flying piece. Life is in seconds, size is a scale, and gravity is added to the upward
// speed per second, so negative values pull the piece down and zero lets it drift on.
void JumperView::Spark(const std::string& art, Vec3 at, Vec3 velocity, float life, float size, float gravity) {
    engine::GameObject* object = engine::GameObject::Create("spark", transform());
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(Art(art));
    renderer->SetSortingOrder(12);
    object->transform()->SetPosition(at);
    object->transform()->SetLocalScale({size, size, 1});
    sparks_.push_back({object, velocity, 0, life, size, gravity, random_.Range(-360.0f, 360.0f)});
}

void JumperView::PlayParticle(JumperParticle particle, Vec3 at) {
    // Spreads pieces evenly around a circle, each shifted by up to 0.6 of a step so the ring looks
    // loose but keeps no large gaps. With 8 pieces the step is 45 degrees and the shift at most
    // 27. The circle is flattened to 0.7 of its height and lifted by the extra upward speed.
    auto ring = [&](const std::string& art, int count, float speed, float life, float size, float gravity, float up) {
        for (int i = 0; i < count; ++i) {
            const float a = 6.2832f * (static_cast<float>(i) + random_.Range(0.0f, 0.6f)) / static_cast<float>(count);
            const float v = speed * random_.Range(0.7f, 1.2f);
            Spark(art, at, {std::cos(a) * v, std::sin(a) * v * 0.7f + up, 0}, life * random_.Range(0.8f, 1.2f), size,
                  gravity);
        }
    };
    switch (particle) {
        case JumperParticle::JumpOn: ring("jumper/puff", 6, 2.2f, 0.35f, 0.55f, 0, 0.6f); break;
        // Leaf pieces are the ones here that fall; the other rings float apart without gravity.
        case JumperParticle::LeafBreak: ring("jumper/leaf_bit", 8, 3.5f, 0.9f, 0.6f, -9, 2); break;
        case JumperParticle::CollectCurrency: ring("jumper/spark", 8, 3.2f, 0.5f, 0.85f, 0, 0.5f); break;
        case JumperParticle::CollectBooster: ring("jumper/spark", 12, 4.0f, 0.6f, 1.0f, 0, 0.5f); break;
        case JumperParticle::Finish: {
            static const char* const kConfetti[] = {"jumper/confetti_pink", "jumper/confetti_blue",
                                                    "jumper/confetti_yellow", "jumper/confetti_green"};
            // Confetti is thrown up and falls back: a piece starting at 9 upwards slows by 9 per
            // second and turns after 1 s, about 4.5 units higher. Its life of 1.4 s or more leaves
            // time to see it come down.
            for (int i = 0; i < 28; ++i)
                Spark(kConfetti[i % 4], at + Vec3{0, 1, 0},
                      {random_.Range(-6.0f, 6.0f), random_.Range(5.0f, 11.0f), 0}, random_.Range(1.4f, 2.2f), 0.9f, -9);
            break;
        }
    }
}

// Ages and moves the sparks. The early return in a pause holds their age as well, so none expire
// meanwhile.
void JumperView::TickSparks(float dt, bool paused) {
    if (paused) return;
    for (std::size_t i = 0; i < sparks_.size();) {
        SparkPiece& piece = sparks_[i];
        engine::GameObject* object = piece.object.get();
        piece.age += dt;
        if (!object || piece.age >= piece.life) {
            if (object) engine::Destroy(object);
            // The last piece takes the place of the finished one, which avoids shifting the list;
            // the order of sparks does not matter. The index stays put so that the moved piece
            // gets its turn too.
            sparks_[i] = std::move(sparks_.back());
            sparks_.pop_back();
            continue;
        }
        piece.velocity.y += piece.gravity * dt;
        engine::Transform* t = object->transform();
        t->SetPosition(t->position() + piece.velocity * dt);
        t->SetLocalEulerAngles({0, 0, piece.spin * piece.age});
        // Pieces shrink away over the last third of their life.
        const float left = std::min(1.0f, 3 * (1 - piece.age / piece.life));
        // Over a life of 0.9 s the piece keeps its full size until 0.6 s and is at half size at
        // 0.75 s.
        t->SetLocalScale({piece.size * left, piece.size * left, 1});
        ++i;
    }
}

// Shows each platform that is active and sits on a tile, and works out its small movements from
// the world's clock, so no animation state is stored here.
void JumperView::DrawPlatforms(GameManager& game) {
    JumperWorld& world = *game.world();
    const auto& all = world.levelGenerator.AllPlatforms();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const BasePlatform& platform = *all[i];
        engine::SpriteRenderer* renderer = Renderer(platforms_, i, "platform", 0);
        engine::GameObject* object = platforms_[i].get();
        // The tile is part of the condition because the position and the row are read from it
        // below.
        const bool shown = platform.poolState == ObjectState::Active && platform.active && platform.tile;
        if (!object) continue;
        object->SetActive(shown);
        if (!shown) continue;
        const Vec3 at = platform.tile->GetPlatformPos();
        // A small dip when stepped on, a shiver while it breaks.
        float dip = 0, shiver = 0;
        // The dip is half a sine wave over 0.3 s: deepest, 0.15 units down, after 0.15 s and back
        // to zero at the end. A negative trigger time means no dip.
        const float since = world.runTime - platform.lastTriggerTime;
        if (platform.lastTriggerTime >= 0 && platform.lastTrigger == PlatformAction::JumpOn && since < 0.3f)
            dip = -0.15f * std::sin(since / 0.3f * 3.14159f);
        if (auto* slow = dynamic_cast<const CollapsingPlatform*>(&platform); slow && slow->startBreak)
            shiver = 0.05f * std::sin(world.runTime * 60);
        object->transform()->SetPosition({at.x + shiver, at.y + dip, 0});
        // Leaves on odd rows are mirrored.
        renderer->SetFlipX(!IsEvenRow(platform.tile->row()));
        // Chosen anew each frame, since the sprite index can change while the platform stays in
        // place.
        renderer->SetSprite(Art(LeafArt(platform)));
    }
}

// Draws each active item with its first picture in slot i. Further pictures of a currency item, up
// to three in all, come from a second list that the items share through one running index.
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
        // The item's x position shifts the phase of the bob above, so items in different columns
        // do not move in step.
        const float lift = item.IsFlying() ? 0.6f : 0.8f;
        int pictures = 1;
        if (auto* coin = dynamic_cast<const CurrencyItem*>(&item)) pictures = std::min(coin->pictureCount, 3);
        // A single picture stays centred on the item; with several, the first moves to its place
        // in the row.
        const float x0 = pictures > 1 ? CurrencyItem::PictureX(0) * 2.5f : 0;
        object->transform()->SetPosition({item.position.x + x0, item.position.y + lift + bob, 0});
        object->transform()->SetLocalScale(item.scale);
        renderer->SetSprite(Art(item.itemSprite));
        for (int p = 1; p < pictures; ++p) {
            // The order rises with the picture's number, so a later picture is given a place in
            // front of an earlier one.
            engine::SpriteRenderer* more = Renderer(itemExtras_, extra, "item picture", 3 + p);
            engine::GameObject* picture = itemExtras_[extra++].get();
            picture->SetActive(true);
            picture->transform()->SetPosition({item.position.x + CurrencyItem::PictureX(p) * 2.5f,
                                               item.position.y + lift + bob + 0.25f * static_cast<float>(p % 2), 0});
            picture->transform()->SetLocalScale(item.scale);
            more->SetSprite(Art(item.itemSprite));
        }
    }
    // Hides what the last frame used beyond this frame's need: if five extra pictures were shown
    // and two are needed now, slots 2 to 4 go dark.
    for (std::size_t e = extra; e < itemExtras_.size(); ++e)
        if (itemExtras_[e]) itemExtras_[e]->SetActive(false);
}

// Mirrors the pooled background pieces, hiding those that are not active.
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
        // Set every frame, because Renderer applies the order only when it creates a slot and the
        // element's type may differ by now.
        renderer->SetSortingOrder(SceneryOrder(element.type));
        object->transform()->SetPosition({element.position.x, element.position.y, 0});
        renderer->SetSprite(Art(element.sprite));
    }
}

// Places the creature and the two effects that travel with it, the rocket and the magnet's glow.
void JumperView::DrawPlayer(GameManager& game) {
    JumperWorld& world = *game.world();
    const PlayerController& p = world.player;
    if (!player) return;
    player->transform()->SetPosition(p.position);
    // A won game counts as running here; otherwise the time scale of zero would freeze the cheer.
    AnimateCreature(p, world.isGameRunning || world.gameWon);
    if (rocket) {
        rocket->SetActive(world.jetPack.rocketOnPlayer);
        // The rocket's flame puffs behind it while it flies.
        exhaustIn_ -= engine::Time::deltaTime();
        if (world.jetPack.rocketOnPlayer && world.isGameRunning && exhaustIn_ <= 0) {
            // Limits the exhaust to one flame and one puff every 0.05 s, about 20 pairs per
            // second, whatever the frame rate above that.
            exhaustIn_ = 0.05f;
            // The offset is against the facing: looking right puts the nozzle 0.95 to the left,
            // directly under the rocket, which uses the same offset.
            const Vec3 nozzle = p.position + Vec3{-0.95f * static_cast<float>(p.facing), 0.1f, 0};
            Spark("jumper/flame", nozzle, {random_.Range(-0.4f, 0.4f), -4, 0}, 0.3f, 0.8f, 0);
            Spark("jumper/puff", nozzle, {random_.Range(-1.0f, 1.0f), -2.5f, 0}, 0.6f, 0.5f, 0);
        }
        const float wobble = 8 * std::sin(world.runTime * 6);
        // Strapped on the back, where it shows beside the body.
        rocket->transform()->SetPosition(p.position + Vec3{-0.95f * static_cast<float>(p.facing), 0.9f, 0});
        rocket->transform()->SetLocalScale({1.15f, 1.15f, 1});
        rocket->transform()->SetLocalEulerAngles({0, 0, wobble});
    }
    if (magnetGlow) {
        magnetGlow->SetActive(world.magnet.particleShown);
        // The glow swells and shrinks between 0.92 and 1.08 of its size.
        const float pulse = 1 + 0.08f * std::sin(world.runTime * 5);
        magnetGlow->transform()->SetPosition(p.position + Vec3{0, 0.9f, 0});
        magnetGlow->transform()->SetLocalScale({pulse, pulse, 1});
    }
}

}  // namespace JumperV3
