/*
 * Turns the level's element descriptions into game objects with colliders, bodies, joints and
 * pictures. BuildCourseElement creates a child of the level root and hands it to the builder for
 * its kind, which adds the behaviour and wires its references. Zones return at once; the other
 * kinds pass a last step that gives parts and pick-ups their tag and colour. The parts' Awake
 * reads references and colours that are filled in after AddComponent, so it must not run until the
 * element is complete. BuildBall stands apart and makes the ball, whose tag the zones and rewards
 * look for.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/golf/GolfCourse.h"

namespace Golf {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Course pieces sort in this order: backdrop < zones < walls < parts < pick-ups < ball.
constexpr int kZoneOrder = -5, kWallOrder = 0, kPartOrder = 2, kRewardOrder = 4, kBallOrder = 6;

GameObject* Child(const std::string& name, engine::Transform* parent, Vec2 local, float rotation = 0) {
    GameObject* object = GameObject::Create(name);
    // Parented first, then placed: position and rotation are local, so they count from the parent
    // and not from the world.
    object->transform()->SetParent(parent, false);
    object->transform()->SetLocalPosition({local.x, local.y, 0});
    object->transform()->SetLocalEulerAngles({0, 0, rotation});
    return object;
}

/// A picture of `art` drawn at `size` world units (100 pixels a unit).
engine::SpriteRenderer* Picture(GameObject* object, const std::string& art, Vec2 size, int order) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x * 100, size.y * 100}));
    renderer->SetSortingOrder(order);
    return renderer;
}

/// A picture on its own child, so the piece's collider keeps its own scale.
engine::SpriteRenderer* PictureChild(const std::string& name, engine::Transform* parent, const std::string& art,
                                     Vec2 size, Vec2 local, int order) {
    return Picture(Child(name, parent, local), art, size, order);
}

engine::BoxCollider2D* Box(GameObject* object, Vec2 size, Vec2 offset = {}, bool trigger = false) {
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(trigger);
    return box;
}

engine::Rigidbody2D* Body(GameObject* object, engine::RigidbodyType2D type, float mass = 1) {
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(type);
    body->SetMass(mass);
    return body;
}

engine::SpriteRenderer* Indicator(engine::Transform* parent, Vec2 local) {
    return PictureChild("Indicator", parent, "golf/indicator", {0.5f, 0.5f}, local, kPartOrder + 1);
}

void Sounds(Interactable& part, const char* down, const char* up) {
    part.OnButtonDownSound = SoundItem(down);
    part.OnButtonUpSound = SoundItem(up);
}

GameObject* Zone(const CourseElement& element, GameObject* object, ZoneCall call, const char* art) {
    // A trigger reports the ball without stopping it. A null art leaves the zone working but
    // unseen, as the out-of-bounds zone is.
    Box(object, element.size, {}, true);
    object->AddComponent<GolfZone>()->call = call;
    if (art) PictureChild("Look", object->transform(), art, element.size, {}, kZoneOrder);
    return object;
}

void BuildFlipper(const CourseElement& element, GameObject* root) {
    auto* flipper = root->AddComponent<Flipper>();
    flipper->interactableType = InteractableType::Flipper;
    flipper->side = element.side;
    // A power of zero or less in the level data means "keep the default of the class", here 5; the
    // double door and the spring follow the same rule.
    if (element.power > 0) flipper->power = element.power;
    Sounds(*flipper, "ButtonClick", "PetFootstep");
    // The paddle turns about the flipper's own origin and lies along its +x.
    GameObject* paddle = Child("Paddle", root->transform(), {});
    // The wall tag on moving pieces lets PlayerBall sound its hard hits on them too.
    paddle->SetTag(kWallTag);
    const float length = element.size.x, thickness = element.size.y;
    flipper->rotatingRigidBody = Body(paddle, engine::RigidbodyType2D::Dynamic, 0.5f);
    flipper->rotatingRigidBody->SetAngularDrag(0);
    // The box is shifted by half its length so that the origin, where the paddle turns, lies at
    // one end: a length of 2 covers x from 0 to 2.
    Box(paddle, {length, thickness}, {length / 2, 0})->SetFriction(0.6f);
    // The picture is drawn a little larger than the collider: a paddle of 2 by 0.4 shows as 2.2 by
    // 0.52. The ball meets the smaller box.
    PictureChild("Look", paddle->transform(), "golf/flipper", {length + thickness * 0.5f, thickness * 1.3f},
                 {length / 2, 0}, kPartOrder);
    auto* hinge = paddle->AddComponent<engine::HingeJoint2D>();
    flipper->hinge = hinge;
    // Comes after the body and the hinge are assigned, as it returns early without them. It sets
    // the angle limits, which Flipper::Start then switches on.
    flipper->UpdateFlipperSide();
    flipper->indicatorSprite = Indicator(root->transform(), {});
}

void BuildDoubleDoor(const CourseElement& element, GameObject* root) {
    auto* door = root->AddComponent<DoubleDoor>();
    door->interactableType = InteractableType::DoubleDoor;
    if (element.power > 0) door->power = element.power;
    Sounds(*door, "WindowOpen", "ButtonClick");
    // The element's width is shared by two wings, each hung at its outer end. For a width of 4
    // each wing is 2 long, with origins at x = -2 and x = 2.
    const float wing = element.size.x / 2, thickness = element.size.y;
    for (int i = 0; i < 2; ++i) {
        const bool left = i == 0;
        GameObject* object = Child(left ? "WingLeft" : "WingRight", root->transform(), {left ? -wing : wing, 0});
        object->SetTag(kWallTag);
        auto* body = Body(object, engine::RigidbodyType2D::Dynamic, 0.5f);
        // Shifts box and picture from the hinge towards the middle. With wings of 2, the left box
        // is centred at -2 + 1 = -1 and is 1.96 wide, so it ends at -0.02; the right one starts at
        // 0.02. The gap of 0.04 keeps the closed wings from touching.
        const float along = left ? wing / 2 : -wing / 2;
        Box(object, {wing - 0.04f, thickness}, {along, 0});
        PictureChild("Look", object->transform(), "golf/door_wing", {wing, thickness * 1.2f}, {along, 0}, kPartOrder);
        auto* hinge = object->AddComponent<engine::HingeJoint2D>();
        // Closed flat; pressed, each wing swings up about its outer end.
        hinge->SetLimits(left ? engine::JointAngleLimits2D{0, 80} : engine::JointAngleLimits2D{-80, 0});
        (left ? door->rotatingRigidBodyLeft : door->rotatingRigidBodyRight) = body;
        (left ? door->hingeLeft : door->hingeRight) = hinge;
        // The pin hangs on the root, not on the wing, so it stays still while the wing swings.
        PictureChild("Pin", root->transform(), "golf/pin", {thickness * 1.4f, thickness * 1.4f},
                     {left ? -wing : wing, 0}, kPartOrder + 1);
    }
    door->indicatorSprite = Indicator(root->transform(), {0, -thickness * 1.2f});
}

void BuildSlidingDoor(const CourseElement& element, GameObject* root) {
    // The root stays at the level's origin: the stops are level positions.
    auto* door = root->AddComponent<SlidingDoor>();
    door->interactableType = InteractableType::SlidingDoor;
    door->doorMoveSpeed = element.speed;
    Sounds(*door, "ButtonClick", "WindowOpen");
    // The stops are objects of their own because SlidingDoor reads its goal from their transforms.
    // They stay with the root, so the moving slab does not carry its goal along.
    door->openPosition = Child("OpenPosition", root->transform(), element.position);
    door->closedPosition = Child("ClosedPosition", root->transform(), element.closedPosition);
    // The slab starts at the open stop, which agrees with the state SlidingDoor::Awake sets. It
    // carries the element's rotation itself, since the root is left unrotated.
    GameObject* slab = Child("Door", root->transform(), element.position, element.rotation);
    slab->SetTag(kWallTag);
    // Kinematic, because SlidingDoor::Update places the slab through its transform; gravity and
    // the ball must not push it.
    Body(slab, engine::RigidbodyType2D::Kinematic);
    Box(slab, element.size);
    PictureChild("Look", slab->transform(), "golf/sliding_door", element.size, {}, kPartOrder);
    door->slidingObject = slab;
    // The cog is a sibling of the slab, so it turns in place at the closed stop while the slab
    // moves.
    GameObject* cog = Child("Cog", root->transform(), element.closedPosition);
    Picture(cog, "golf/cog", {0.9f, 0.9f}, kPartOrder - 1);
    door->cogObject = cog;
    // Hung on the slab so that the colour mark travels with the door.
    door->indicatorSprite = Indicator(slab->transform(), {});
}

// Lays the spring out along the root's own y axis, so the element's rotation tilts the whole
// device. The base is kinematic and stays put; the top is dynamic, tied to it by a slider that
// keeps it on the axis and a spring that pushes it back to rest.
void BuildSpring(const CourseElement& element, GameObject* root) {
    auto* spring = root->AddComponent<Spring>();
    spring->interactableType = InteractableType::Spring;
    if (element.power > 0) spring->power = element.power;
    spring->powerR = element.powerR;
    Sounds(*spring, "SinkWash01", "PetFootstep");
    const float width = element.size.x, travel = element.size.y;
    constexpr float baseHeight = 0.4f, topHeight = 0.3f;
    // The gap the platforms' halves and a margin take, below which the spring has no length.
    spring->offset = 0.5f;
    // For a travel of 2 the top rests 0.5 + 2 = 2.5 above the base. Spring subtracts offset again,
    // so its full length comes out as the travel when the anchors are zero.
    const float rest = spring->offset + travel;

    GameObject* base = Child("Base", root->transform(), {});
    base->SetTag(kWallTag);
    Body(base, engine::RigidbodyType2D::Kinematic);
    Box(base, {width, baseHeight});
    PictureChild("Look", base->transform(), "golf/spring_base", {width, baseHeight}, {}, kPartOrder);

    GameObject* coil = Child("Coil", root->transform(), {0, rest / 2});
    Picture(coil, "golf/spring_coil", {width * 0.7f, rest}, kPartOrder - 1);
    spring->coil = coil->transform();
    // The coil's picture is already drawn at rest height, so a scale of 1 is the uncompressed coil
    // and Spring can multiply it by the remaining share.
    spring->coilRestHeight = 1;

    GameObject* top = Child("Top", root->transform(), {0, rest});
    top->SetTag(kWallTag);
    Body(top, engine::RigidbodyType2D::Dynamic, 0.5f);
    Box(top, {width, topHeight})->SetFriction(0.8f);
    PictureChild("Look", top->transform(), "golf/spring_top", {width, topHeight}, {}, kPartOrder);

    auto* slider = top->AddComponent<engine::SliderJoint2D>();
    slider->SetConnectedBody(base->GetComponent<engine::Rigidbody2D>());
    // Travel is counted from the rest position (the connected anchor is placed under the top).
    slider->SetAngle(90);
    slider->SetUseLimits(true);
    // With a rest height of 2.5 the top may sink 2.14, to 0.36 above the base. The half heights
    // add up to 0.2 + 0.15 = 0.35, so the platforms stop 0.01 short of touching. Upwards it may
    // pass its rest position by only 0.05.
    slider->SetLimits({-(rest - 0.36f), 0.05f});
    auto* joint = top->AddComponent<engine::SpringJoint2D>();
    joint->SetConnectedBody(base->GetComponent<engine::Rigidbody2D>());
    // Switched off so that the anchor set next, the base's centre, stays as given; Spring uses it
    // in its length and distance sums.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor({0, 0});
    // The spring's natural length equals the built gap, so it is relaxed at the start and pushes
    // once the top is pulled down.
    joint->SetDistance(rest);
    joint->SetDampingRatio(0.05f);
    spring->topPlatform = top;
    spring->basePlatform = base;
    spring->springJoint = joint;
    spring->sliderJoint = slider;
    spring->indicatorSprite = Indicator(base->transform(), {0, 0});
}

void BuildReward(const CourseElement& element, GameObject* root) {
    auto* reward = root->AddComponent<Reward>();
    reward->mustCollect = element.mustCollect;
    reward->currencyKey = element.currency;
    reward->collectSound = SoundItem("StarCollect");
    auto* trigger = root->AddComponent<engine::CircleCollider2D>();
    // The root's scale applies to the collider too: 0.5 * 0.85 gives a reach of 0.425.
    // Reward::CollectReward later grows the scale to 1.
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    root->transform()->SetLocalScale({0.85f, 0.85f, 1});
    // The three pictures use orders 3 to 5, with the must-collect mark at the back and the icon in
    // front, all behind the ball at 6. They start as the star's; Reward::SetCurrency swaps in
    // those of another currency.
    reward->borderSpriteRenderer =
        PictureChild("Border", root->transform(), "Sprites/Currencies/star_border", {1.1f, 1.1f}, {}, kRewardOrder);
    reward->spriteRenderer =
        PictureChild("Icon", root->transform(), "Sprites/Currencies/star", {0.9f, 0.9f}, {}, kRewardOrder + 1);
    reward->mustCollectSpriteRenderer =
        PictureChild("MustCollect", root->transform(), "golf/must_collect", {1.3f, 1.3f}, {}, kRewardOrder - 1);
}

}  // namespace

GameObject* BuildCourseElement(const CourseElement& element, engine::Transform* root, int index) {
    const std::string name = std::string(ElementKindName(element.kind)) + "_" + std::to_string(index);
    // A sliding door gives its stops in level coordinates, so its root stays at the origin. Placed
    // at its position (3, 2) instead, the root would shift the open stop to (6, 4).
    const bool slides = element.kind == ElementKind::SlidingDoor;
    GameObject* object = Child(name, root, slides ? Vec2{} : element.position, slides ? 0 : element.rotation);
    switch (element.kind) {
        case ElementKind::Wall: {
            object->SetTag(kWallTag);
            Box(object, element.size)->SetBounciness(element.bounciness);
            PictureChild("Look", object->transform(), "golf/wall", element.size, {}, kWallOrder);
            break;
        }
        // Zones carry no Interactable, so returning here skips nothing they need.
        case ElementKind::Lava: return Zone(element, object, ZoneCall::FallIntoLava, "golf/lava");
        case ElementKind::OutOfBounds: return Zone(element, object, ZoneCall::FallOutOfBounds, nullptr);
        case ElementKind::GravityFlip: return Zone(element, object, ZoneCall::ChangeGravity, "golf/gravity_flip");
        case ElementKind::GravityReset: return Zone(element, object, ZoneCall::ResetGravity, "golf/gravity_reset");
        case ElementKind::Finish: return Zone(element, object, ZoneCall::FinishLevel, "golf/flag");
        case ElementKind::Flipper: BuildFlipper(element, object); break;
        case ElementKind::DoubleDoor: BuildDoubleDoor(element, object); break;
        case ElementKind::SlidingDoor: BuildSlidingDoor(element, object); break;
        case ElementKind::Spring: BuildSpring(element, object); break;
        case ElementKind::Reward: BuildReward(element, object); break;
    }
    // The lookup by base class finds any part or pick-up. Walls have none and keep their wall tag.
    if (auto* part = object->GetComponent<Interactable>()) {
        object->SetTag(kInteractableTag);
        part->interactableColor = element.color;
    }
    return object;
}

GameObject* BuildBall(Vec3 position) {
    GameObject* ball = GameObject::Create("PlayerBall");
    ball->SetTag(kPlayerTag);
    // The ball has no parent, so this is a world position, unlike the local ones of the course
    // elements.
    ball->transform()->SetPosition(position);
    auto* body = Body(ball, engine::RigidbodyType2D::Dynamic, 1);
    body->SetAngularDrag(0.2f);
    auto* circle = ball->AddComponent<engine::CircleCollider2D>();
    // The picture is twice the radius wide, 0.8 units, so the drawn edge matches the collider.
    circle->SetRadius(kBallRadius);
    circle->SetBounciness(0.25f);
    circle->SetFriction(0.5f);
    Picture(ball, "golf/ball", {kBallRadius * 2, kBallRadius * 2}, kBallOrder);
    auto* player = ball->AddComponent<PlayerBall>();
    // Without this reference PlayerBall ignores its collisions and no hit is heard.
    player->ballRigidBody = body;
    player->onBallHitGroundSound = {SoundItem("PetFootstep"), SoundItem("ButtonClick")};
    return ball;
}

}  // namespace Golf
