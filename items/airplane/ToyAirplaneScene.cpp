/*
 * Assembles the toy airplane from its layout section and animates its flight. The builder creates
 * the stand, body, picture and propeller, then adds the ride logic, an animator and the flight
 * behaviour. The animator's "AirplaneActive" bool links the last two: the ride logic sets it and
 * the flight reads it every frame to move the body and propeller. Riders are attached to that same
 * body and so move with it.
 */
#include "items/airplane/ToyAirplaneScene.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/airplane/ToyAirplane.h"
#include "items/framework/FurnitureScene.h"

namespace fs = furniturescene;

namespace {
/// The flight while "AirplaneActive": the body lifts off its stand and bobs, tipping a little,
/// and the propeller spins; on landing everything eases back.
class AirplaneFlight : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> body, propeller;
    float lift = 0.5f;

    void Update() override {
        if (!animator || !body) return;
        const float dt = engine::Time::deltaTime();
        const bool flying = animator->GetBool("AirplaneActive");
        // Moves between 0 (on the stand) and 1 (full height) at 2 per second, so take-off and
        // landing each take half a second; a 0.02 s frame adds or removes 0.04.
        up_ = std::clamp(up_ + (flying ? dt : -dt) * 2, 0.0f, 1.0f);
        time_ += dt;
        const float bob = 0.12f * std::sin(time_ * 3.9f);
        // Scaling by up_ brings lift, bob and tilt to zero together on landing. At full height
        // with the default lift the body moves between 0.38 and 0.62 above the stand.
        body->SetLocalPosition({0, up_ * (lift + bob), 0});
        body->SetLocalEulerAngles({0, 0, up_ * 5 * std::sin(time_ * 2.1f)});
        if (propeller) {
            // In flight it turns 900 degrees a second; after that the speed falls from 120 to zero
            // along with up_.
            spin_ += dt * (flying ? 900.0f : 120.0f * up_);
            propeller->SetLocalEulerAngles({spin_, 0, 0});
            // The picture's height follows the turn: full at 0 degrees, half at 60, and held at
            // 0.15 near 90 so that it never vanishes.
            const float squash = std::abs(std::cos(spin_ * 3.14159265f / 180));
            propeller->SetLocalScale({1, std::max(0.15f, squash), 1});
        }
    }

private:
    float up_ = 0, time_ = 0, spin_ = 0;
};
}  // namespace

ToyAirplane* BuildToyAirplane(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "ToyAirplane", house);
    // Kept inactive until the last step, so that no component runs before its references are
    // filled in.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* stand = engine::GameObject::Create("AirplaneStand", object->transform());
    stand->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(stand, "items/furniture/airplane_stand", {300, 60}, -7);
    // The body itself keeps scale 1 and only the picture below it is scaled, so the layout's scale
    // does not resize riders attached to the body.
    engine::GameObject* body = engine::GameObject::Create("AirplaneBody", object->transform());
    engine::GameObject* art = engine::GameObject::Create("AirplanePicture", body->transform());
    art->transform()->SetLocalPosition({0, 0.4f * scale, 0});
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/airplane_body", {420, 260}, -6);
    engine::GameObject* propeller = engine::GameObject::Create("Propeller", art->transform());
    // Given in the picture's space, so it follows the scale: at scale 2 the 2.1 becomes 4.2 units.
    propeller->transform()->SetLocalPosition({2.1f, 1.18f, -0.01f});
    fs::AddPicture(propeller, "items/furniture/airplane_propeller", {40, 160}, -5, {0.5f, 0.5f});
    fs::AddOutline(object, {4.2f * scale, 3.0f * scale}, {0, 1.5f * scale});
    auto* plane = object->AddComponent<ToyAirplane>();
    plane->itemTag = layout.Text(section, "itemTag", "").value_or("");
    // The body's picture, not the stand's, decides whether the airplane counts as visible for drop
    // hints.
    plane->renderer = picture;
    plane->planeBodyTransform = body->transform();
    plane->rideSlots = fs::ReadSlots<GenericSlot>(layout, section, "rideSlots");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(
        {{"parameters", {{{"name", "AirplaneActive"}, {"type", "bool"}}}},
         {"states", {{{"name", "Flight"}, {"length", 1.0}, {"loop", true}}}}},
        layout.source() + " toy airplane"));
    plane->animator = animator;
    auto* flight = object->AddComponent<AirplaneFlight>();
    flight->animator = animator;
    flight->body = body->transform();
    flight->propeller = propeller->transform();
    fs::AddAction(layout, section, plane, ToyAirplane::ACTIVATE_AIRPLANE, 10, {{"FUN", 20}});
    object->SetActive(true);
    return plane;
}
