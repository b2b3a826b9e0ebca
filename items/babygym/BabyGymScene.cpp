/*
 * Assembles a play gym from a layout section: the frame, toys on a pivot of their own, a walking
 * obstacle and the BabyGym component with its slots and sounds. BabyGym plays motions by name on
 * the Animator, and the Rocker swings the toys during the states listed for it. The state names
 * here must therefore match the strings BabyGym plays. The object is inactive while it is being
 * put together and is switched on last.
 */
#include "items/babygym/BabyGymScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include "items/babygym/BabyGym.h"
#include "items/framework/FurnitureScene.h"
#include "items/framework/Rocker.h"

namespace fs = furniturescene;

namespace {
// The order matters: GymGraph makes looping states of the first five, and "player tap" stays last
// because it is added separately as a motion that plays once. The whole list also tells the Rocker
// when to move the toys, so both idle states are left out.
const std::vector<std::string> kPlayStates{"babyPlay01", "babyPlay02", "babyPlay03", "babyPlay04", "adultPlay01", "player tap"};

/// The gym's motions, played by name: the plays loop, the tap and the settling play once.
nlohmann::json GymGraph() {
    nlohmann::json states = nlohmann::json::array({{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                                   {{"name", "idle01"}, {"length", 0.8}},
                                                   {{"name", "player tap"}, {"length", 1.2}}});
    // Lengths grow by 0.2 s per entry, from 1.0 for "babyPlay01" to 1.8 for "adultPlay01".
    for (int i = 0; i < 5; ++i) states.push_back({{"name", kPlayStates[static_cast<std::size_t>(i)]}, {"length", 1.0 + 0.2 * i}, {"loop", true}});
    // No parameters are needed because BabyGym starts states directly by name. Only the two
    // motions that play once return to Idle by themselves; a looping play lasts until another
    // state is started.
    return {{"parameters", nlohmann::json::array()},
            {"defaultState", "Idle"},
            {"states", states},
            {"transitions",
             {{{"from", "idle01"}, {"to", "Idle"}, {"exitTime", 1.0}}, {{"from", "player tap"}, {"to", "Idle"}, {"exitTime", 1.0}}}}};
}
}  // namespace

BabyGym* BuildBabyGym(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "BabyGym", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* frame = engine::GameObject::Create("BabyGymPicture", object->transform());
    frame->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(frame, "items/furniture/babygym", {400, 300}, -7);
    // The toys hang from the top of the arch and dangle while someone plays.
    engine::GameObject* toys = engine::GameObject::Create("BabyGymToys", object->transform());
    // This node is the pivot the toys swing about. Their picture is anchored at its top edge, so
    // they hang down from this point, 2.6 up at scale 1.
    toys->transform()->SetLocalPosition({0, 2.6f * scale, -0.1f});
    engine::GameObject* toysArt = engine::GameObject::Create("BabyGymToysPicture", toys->transform());
    // As with the frame, the scale sits on the picture's own node, leaving the pivot that the
    // Rocker moves unscaled.
    toysArt->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(toysArt, "items/furniture/babygym_toys", {260, 140}, -5, {0.5f, 1.0f});
    fs::AddOutline(object, {4.0f * scale, 3.0f * scale}, {0, 1.5f * scale});

    engine::GameObject* zone = engine::GameObject::Create("BabyGymZone", object->transform());
    auto* obstacle = zone->AddComponent<engine::NavMeshObstacle>();
    obstacle->size = {3.6f * scale, 1, 1.2f * scale};
    obstacle->center = {0, 0, -0.2f};
    // The zone starts switched off, as nobody is playing yet; BabyGym enables it when a kid has
    // arrived and disables it when the visit ends.
    obstacle->SetEnabled(false);

    auto* gym = object->AddComponent<BabyGym>();
    gym->itemTag = layout.Text(section, "itemTag", "").value_or("");
    gym->renderer = picture;
    gym->interactionZoneObstacle = obstacle;
    gym->kidSlots = fs::ReadSlots<GenericSlot>(layout, section, "kidSlots");
    gym->adultSlots = fs::ReadSlots<GenericSlot>(layout, section, "adultSlots");
    // BabyGym pairs kid and adult places by index, so both lists are cut to the shorter one. Three
    // kid places and two adult places, for example, leave two of each.
    if (gym->adultSlots.size() != gym->kidSlots.size()) {
        layout.Error("adultSlots", "must have one place per kid place; the extra ones are left out");
        const std::size_t n = std::min(gym->adultSlots.size(), gym->kidSlots.size());
        gym->adultSlots.resize(n);
        gym->kidSlots.resize(n);
    }
    // Sounds are optional, and a missing one becomes an empty SoundItem. Layout keys count from 1
    // and the array from 0, so "baby1" fills babyPlay[0].
    if (const nlohmann::json* sounds = layout.Section(section, "sounds", false)) {
        gym->adultPlay01 = layout.Sound(*sounds, "adult").value_or(SoundItem{});
        for (int i = 0; i < BabyGym::VARIANTS; ++i)
            gym->babyPlay[i] = layout.Sound(*sounds, "baby" + std::to_string(i + 1)).value_or(SoundItem{});
    }
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(GymGraph(), layout.source() + " baby gym"));
    gym->animator = animator;
    auto* rocker = object->AddComponent<Rocker>();
    rocker->animator = animator;
    // The Rocker moves the toys' pivot only, so the frame stays still during play.
    rocker->target = toys->transform();
    rocker->rockingStates = kPlayStates;
    rocker->amplitude = 10;
    fs::AddAction(layout, section, gym, BabyGym::ACTIVATE_KID, 12, {{"FUN", 25}});
    fs::AddAction(layout, section, gym, BabyGym::ACTIVATE_ADULT, 12, {{"FUN", 15}, {"SOCIAL", 25}});
    object->SetActive(true);
    return gym;
}
