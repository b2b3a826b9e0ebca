/*
 * Mirrors the race into scene objects once per frame and writes nothing back to the world. Flat
 * sprites go through Draw, which reuses pooled objects by kind and index; once a group is drawn,
 * HideRest switches off the pooled objects that this frame did not reach. Runners have their own
 * list of rigs, matched by their place in Runners(). Depth comes from sorting orders alone: each
 * lane owns a step of ten, with lower lanes nearer the viewer, and raft, coin, shadow and runner
 * sit at fixed offsets inside that step.
 */
#include "minigames/racing/RacingView.h"

#include <climits>
#include <cmath>

#include "creatures/CreatureRig.h"
#include "creatures/animation/EmotionController.h"
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/WalkController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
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
    // Built once, on the first call. Pivots are written as pixel over height, so a raft's 110 of
    // 160 puts its origin at 0.6875 of the canvas.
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
        {"racing/lane_strip", {{100, 150}, {0.5f, 0.5f}}},
    };
    // An exact path wins over the creature prefix, and whatever matches neither, such as the
    // currency icons, becomes a centred 128 pixel square.
    if (auto found = shapes.find(path); found != shapes.end()) return found->second;
    if (path.rfind("creatures/", 0) == 0) return {{420, 420}, {0.5f, 0.08f}};
    return {{128, 128}, {0.5f, 0.5f}};
}

constexpr float CREATURE_SCALE = 0.4f;
// The rig's body animation while a runner is in the air.
const char* const JUMP_ANIMATION = "jump/bodyRightJumpFly01";
// On its podium step a racer bounces for joy.
const char* const WIN_ANIMATION = "jump/bodyFrontBounce01";

}  // namespace

// Creates a sprite on first use and then hands out the same pointer for that path. Draw relies on
// this when it compares pointers to see whether the art changed.
std::shared_ptr<engine::Sprite> RacingView::Art(const std::string& path) {
    auto found = sprites_.find(path);
    if (found != sprites_.end()) return found->second;
    const ArtShape shape = ShapeOf(path);
    auto sprite = engine::Sprite::Create(path, nullptr, {0, 0, shape.size.x, shape.size.y}, shape.pivot);
    sprites_[path] = sprite;
    return sprite;
}

// Callers number the objects of a kind from 0 each frame. Position, order and scale are set anew
// on each call, because the object at an index may have stood for something else a frame ago. The
// result can be null, so it must be checked before use.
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
    // A raft's pool slot can switch between lengths as others leave the view, hence the comparison
    // before setting.
    if (renderer->sprite() != sprite) renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    object->transform()->SetPosition({x, y, 0});
    object->transform()->SetLocalScale({scale, scale, 1});
    return renderer;
}

// `from` is the number of objects drawn this frame. The rest are hidden, not destroyed, so a later
// frame can take them up again; a kind that was never drawn just gets an empty pool.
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
        // The world decides x and y only; the camera keeps its own z.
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
    // Two spare tiles: one for snapping the first tile down to the grid, one for the wave shift,
    // each of which can cost up to a tile on the right. A view 20 wide takes 4 + 2 = 6.
    const float tiles = std::ceil(viewWidth / 5.12f) + 2;
    std::size_t n = 0;
    for (int band = 0; band < bands; ++band) {
        const float y = world.LaneY(band - 1) - 0.3f;
        // Band 1 lies under lane 0 and gets -12, the current strip -11 and the lane's rafts -10,
        // so water stays behind what floats on it.
        const int order = -(band) * 10 - 2;
        // Snapping to multiples of 5.12 keeps the waves fixed in the world while the camera moves;
        // 2.56 is half a tile, as the pivot is central. With left 7 and shift 1 the first centre
        // is 5.12 - 1 + 2.56 = 6.68, covering 4.12 to 9.24.
        const float start = std::floor(left / 5.12f) * 5.12f - waveShift + 2.56f;
        for (int i = 0; i < static_cast<int>(tiles); ++i) Draw("water", n++, "racing/water", start + 5.12f * static_cast<float>(i), y, order);
    }
    HideRest("water", n);
    // A lighter current along each lane, under the rafts.
    // Between the lane's water band and its rafts.
    n = 0;
    for (const LaneStrip& strip : world.spawnedBackgroundLanes) {
        const int order = -(static_cast<int>(n) + 1) * 10 - 1;
        engine::SpriteRenderer* renderer = Draw("lane", n++, "racing/lane_strip", strip.position.x, strip.position.y - 0.3f, order);
        // The strip's art is 100 pixels, one unit, wide, so its scale equals its length. This must
        // follow Draw, which resets the scale.
        if (renderer) renderer->transform()->SetLocalScale({strip.length, 1, 1});
    }
    HideRest("lane", n);

    // The start pier, the finish arch, the shore and the podium.
    const StartLine& bridge = world.startLine;
    Draw("pier", 0, "racing/start_pier", bridge.position.x - 0.6f, world.LaneY(0), 1);
    const FinishPodium& podium = world.podium;
    // From back to front the finish goes shore -3, podium -2, prizes -1, arch 2; racers on the
    // podium, at 8, stand before all of it.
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
        // Rafts more than a unit outside the view are skipped and take no pool index.
        if (p->position.x + p->GetExtents() < left - 1 || p->position.x - p->GetExtents() > right + 1) continue;
        Draw("raft", n++, p->prefab.art, p->position.x, p->position.y, p->sortingOrder * 10);
        if (p->hasCoin && !p->coinTaken) {
            // The raft's id shifts the phase, so neighbouring coins do not bob in step.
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
        // The lock gives null once the raft is gone, and the runner is then ordered like one
        // without a raft.
        const PlatformPtr parent = runner->parented ? runner->parent.lock() : nullptr;
        // On a lane 1 raft (order -20) the runner gets -15, still behind lane 0's rafts at -10.
        const int order = parent ? parent->sortingOrder * 10 + 5 : (runner->onPodium ? 8 : 30);
        float y = at.y;
        if (runner->lifeVest) y += 0.1f * std::sin(world.time * 3);  // bobbing in the water
        // The shadow lies at the deck's height, not the runner's, and is left out during a jump.
        if (parent && !runner->IsJumping())
            Draw("shadow", shadows++, "racing/shadow", at.x, parent->position.y + parent->GetYOffset(), order - 1, 0.8f);
        // In the water the body sinks half a unit, and the vest is drawn one order above it.
        DrawRunner(n++, *runner, at.x, y - (runner->lifeVest ? 0.5f : 0), order);
        if (runner->lifeVest) Draw("vest", vests++, "racing/life_vest", at.x, y - 0.2f, order + 1, 0.9f);
    }
    for (std::size_t i = n; i < rigs_.size(); ++i)
        if (engine::GameObject* object = rigs_[i].object.get()) object->SetActive(false);
    HideRest("vest", vests);
    HideRest("shadow", shadows);
}

// The rig remembers which looped animation it last started, so a loop is set only when the state
// changes; setting it each frame would keep it at its beginning.
void RacingView::DrawRunner(std::size_t index, const Fluffin& runner, float x, float y,
                            int order) {
    if (rigs_.size() <= index) rigs_.resize(index + 1);
    Rig& rig = rigs_[index];
    // Also true after a failed build, so the rig is tried again on the next frame.
    if (rig.key != runner.animalKey || !rig.object) {
        if (engine::GameObject* old = rig.object.get()) engine::Destroy(old);
        // Clearing both flags makes the new rig start its jump or win loop afresh if the runner is
        // in that state.
        rig = {runner.animalKey, nullptr, false, false};
        const CreatureRig* rigs = CreatureRig::Get();
        engine::GameObject* object = rigs ? rigs->Build(runner.animalKey, AnimalManager::AnimalStage::Adult, {x, y, 0}, transform()) : nullptr;
        if (!object) return;
        // Multiplied, not assigned, to keep the scale the rig was built with.
        object->transform()->SetLocalScale(object->transform()->localScale() * CREATURE_SCALE);
        if (auto* walk = object->GetComponent<WalkController>()) walk->Init({}, {}, walk->isBird);
        if (auto* emotions = object->GetComponent<EmotionController>()) emotions->Init();
        rig.object = object;
    }
    engine::GameObject* object = rig.object.get();
    // DrawWorld may have hidden this rig while there were fewer runners.
    object->SetActive(true);
    object->transform()->SetPosition({x, y, 0});
    if (auto* group = object->GetComponent<engine::SortingGroup>()) group->SetSortingOrder(order);
    // A racer smiles; only floating in its life vest it waits with a calm face.
    if (auto* emotions = object->GetComponent<EmotionController>())
        emotions->UpdateEmotions(runner.lifeVest ? Emotion::Neutral : Emotion::Positive);
    // The rig's eye bone goes to the point it looks at, so a look three units ahead would
    // carry the eyes off the face: racers keep their eyes where the rig has them.
    auto* walk = object->GetComponent<WalkController>();
    if (!walk || !walk->controller) return;
    const bool jumping = runner.IsJumping();
    // A racer still in the air finishes its jump first, then the bounce begins.
    if (runner.winAnimation >= 0 && !jumping) {
        if (!rig.celebrating) walk->controller->SetAnimation(SpineAni{WIN_ANIMATION, static_cast<int>(AnimationTrack::TrackBody)}, true);
        rig.celebrating = true;
        return;
    }
    if (jumping && !rig.jumping) walk->controller->SetAnimation(SpineAni{JUMP_ANIMATION, static_cast<int>(AnimationTrack::TrackBody)}, true);
    if (!jumping && rig.jumping) walk->previousIndex = INT_MIN;  // back to the walk cycle
    rig.jumping = jumping;
    // Left out in the air, where the walk cycle would compete with the jump loop for the body.
    if (!jumping) walk->UpdateMovementAnimation(runner.walk.x, runner.walk.y);
}

}  // namespace PetsRacing
