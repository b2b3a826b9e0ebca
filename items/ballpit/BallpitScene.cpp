/*
 * Assembles the ball pit's object from a layout section: two pictures with the balls between them,
 * the sphere that follows a visitor, and the Ballpit component with its settings. The object stays
 * inactive until everything is filled in, and switching it on comes last. The template made here
 * is what Ballpit later uses to create each ball.
 */
#include "items/ballpit/BallpitScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "items/ballpit/Ballpit.h"
#include "items/framework/FurnitureScene.h"

namespace fs = furniturescene;

namespace {
// Two radii make 0.4, a little under the 0.425 spacing of the laid out balls, so they start
// without touching. The layout's scale does not change it.
constexpr float kBallRadius = 0.2f;
/// The pit's inside, in units at scale 1: the balls stay within these walls.
constexpr float kInsideWidth = 3.4f, kInsideDepth = 1.4f, kWallHeight = 1.6f, kBottomHeight = 0.7f;

int IgnoreRaycast() { return engine::Layers::NameToLayer("Ignore Raycast"); }

engine::Template BallTemplate() {
    return {"BallpitBall", [](engine::Transform* parent) {
                engine::GameObject* ball = engine::GameObject::Create("BallpitBall", parent);
                ball->SetLayer(IgnoreRaycast());
                auto* picture = ball->AddComponent<engine::SpriteRenderer>();
                picture->SetSprite(engine::Sprite::Create("items/furniture/ball_red", nullptr,
                                                          {0, 0, Ballpit::BALL_ART_SIZE, Ballpit::BALL_ART_SIZE}, {0.5f, 0.5f}));
                // Between the back picture at -7 and the front wall at -5, so the balls show in
                // front of one and behind the other.
                picture->SetSortingOrder(-6);
                return ball;
            }};
}
}  // namespace

Ballpit* BuildBallpit(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Ballpit", house);
    // Kept inactive because Ballpit::Awake makes the balls, and it needs the template, the count
    // and the pictures set below.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    // The back of the pit behind the balls, its soft front wall before them.
    engine::GameObject* back = engine::GameObject::Create("BallpitBack", object->transform());
    back->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(back, "items/furniture/ballpit_back", {420, 200}, -7);
    engine::GameObject* front = engine::GameObject::Create("BallpitFront", object->transform());
    front->transform()->SetLocalScale({scale, scale, 1});
    front->transform()->SetLocalPosition({0, 0, -0.8f * scale});
    fs::AddPicture(front, "items/furniture/ballpit_front", {420, 200}, -5);
    fs::AddOutline(object, {4.2f * scale, 2.0f * scale}, {0, 1.0f * scale});

    engine::GameObject* balls = engine::GameObject::Create("BallpitBalls", object->transform());
    engine::GameObject* follower = engine::GameObject::Create("BallpitAnimalCollider", object->transform());
    follower->SetLayer(IgnoreRaycast());
    // Must sit on the same object as the collider, which finds it with GetComponent.
    follower->AddComponent<engine::BoneFollower>();
    follower->AddComponent<BallPitAnimalCollider>();

    auto* pit = object->AddComponent<Ballpit>();
    pit->itemTag = layout.Text(section, "itemTag", "").value_or("");
    pit->renderer = picture;
    pit->ballParent = balls->transform();
    pit->ballTemplate = BallTemplate();
    // The default of 21 fills three rows of seven.
    pit->ballCount = static_cast<int>(layout.Number(section, "ballCount", 21).value_or(21));
    if (auto art = section.find("ballArt"); art != section.end() && art->is_array())
        for (const nlohmann::json& name : *art)
            if (name.is_string()) pit->ballMaterials.push_back(name.get<std::string>());
    // Reached when "ballArt" is absent, not an array or holds no strings.
    if (pit->ballMaterials.empty()) pit->ballMaterials = {"items/furniture/ball_red"};
    // At scale 1 the box runs from -1.7 to 1.7 in x and from -0.4 to 1.0 in z, with its floor at
    // 0.7 and wall top at 1.6. The z centre of 0.3 matches BALL_DEPTH and is not scaled.
    const float w = kInsideWidth * scale, d = kInsideDepth * scale;
    // The balls rest on a raised bottom, so the top rows show over the soft front wall.
    pit->insideBox = {kBottomHeight * scale, kWallHeight * scale, -w / 2, w / 2, 0.3f - d / 2, 0.3f + d / 2};
    pit->physics.ballRadius = kBallRadius;
    pit->ballpitSlots = fs::ReadSlots<BallpitSlot>(layout, section, "slots");
    fs::AddAction(layout, section, pit, Ballpit::ACTIVATE_BALLPIT, 10, {{"FUN", 25}});
    object->SetActive(true);
    return pit;
}
