/*
 * Turns the "bed" section of a layout into a bed with its places, actions, sounds and pillows.
 * Slots are read into the bed before anything uses them, and each action is bound to one of its
 * entry methods by name. The pillows come last because the animator is generated from the number
 * that were accepted, with one trigger and one state for each. Bad entries are reported through
 * the layout and left out, and the bed is still built.
 */
#include "items/bed/BedScene.h"

#include <string>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "items/bed/Bed.h"
#include "items/bed/PillowBouncer.h"

namespace {

// The pivot is the middle of the lower edge, so an object's position marks where its picture
// stands.
engine::SpriteRenderer* AddArt(engine::GameObject* object, const std::string& art, engine::Vec2 size, int order) {
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}, {0.5f, 0.0f}));
    picture->SetSortingOrder(order);
    return picture;
}

/// One trigger and one short state per pillow: the state's events bounce the pillow and play the
/// bed's bounce sounds.
nlohmann::json PillowGraph(int pillows) {
    nlohmann::json parameters = nlohmann::json::array(), states = nlohmann::json::array(),
                   transitions = nlohmann::json::array();
    states.push_back({{"name", "Idle"}, {"length", 1.0}, {"loop", true}});
    for (int i = 0; i < pillows; ++i) {
        const std::string n = std::to_string(i);
        parameters.push_back({{"name", "Click_" + n}, {"type", "trigger"}});
        states.push_back({{"name", "Pillow" + n},
                          {"length", PillowBouncer::TIME},
                          {"events",
                           {{{"time", 0.0}, {"function", "BouncePillow" + n}},
                            {{"time", 0.0}, {"function", "BounceStartEvent"}},
                            {{"time", PillowBouncer::TIME * 0.95}, {"function", "BounceLandingEvent"}}}}});
        transitions.push_back({{"to", "Pillow" + n}, {"conditions", {{{"parameter", "Click_" + n}}}}});
        transitions.push_back({{"from", "Pillow" + n}, {"to", "Idle"}, {"exitTime", 1.0}});
    }
    return {{"parameters", parameters}, {"defaultState", "Idle"}, {"states", states}, {"transitions", transitions}};
}

// Serves both slot types with one loop; the fields that only one type has are split off at compile
// time. A missing list is reported and leaves the bed without such places.
template <class SlotType>
void ReadSlots(const SceneLayout& layout, const nlohmann::json& section, const char* key,
               std::vector<SlotType>& slots) {
    auto list = section.find(key);
    if (list == section.end() || !list->is_array()) {
        layout.Error(key, "must be a list of places");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        SlotType slot;
        // The ID is the position in its own list, so sleep slot 1 and jump slot 1 both get ID 1.
        // The bed's hint search relies on this match to see that someone is bouncing on a place.
        slot.ID = static_cast<int>(slots.size());
        slot.positionOffset = layout.Vector3(entry, "offset", {0, 0, 0}).value_or(engine::Vec3{});
        slot.jumpIn = layout.Flag(entry, "jumpIn", true).value_or(true);
        slot.dropIn = layout.Flag(entry, "dropIn", true).value_or(true);
        slot.endSpeechBubble = layout.Flag(entry, "endSpeechBubble", true).value_or(true);
        slot.animationName = layout.Text(entry, "animation", "").value_or("");
        if constexpr (std::is_same_v<SlotType, SleepSlot>) {
            slot.canSleepKid = layout.Flag(entry, "kid", true).value_or(true);
            slot.canSleepAdult = layout.Flag(entry, "adult", true).value_or(true);
        } else {
            slot.canJumpAdult = layout.Flag(entry, "adult", true).value_or(true);
            slot.jumpAnimationName = layout.Text(entry, "jumpAnimation", "").value_or("");
        }
        slots.push_back(slot);
    }
}

}  // namespace

// Returns null when the layout has no bed section, so callers must be ready for a house without
// one.
Bed* BuildBed(const SceneLayout& layout, const nlohmann::json& root) {
    const nlohmann::json* section = layout.Section(root, "bed", false);
    if (!section) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("Bed");
    object->transform()->SetPosition(layout.Vector3(*section, "position", {0, 0, 0}).value_or(engine::Vec3{}));
    const float scale = layout.Number(*section, "scale", 1).value_or(1);
    // The scale reaches the pillows, which are children of this object, but not the slots'
    // offsets, which the bed adds in world units. Those have to be adjusted in the layout when the
    // scale changes.
    object->transform()->SetLocalScale({scale, scale, 1});
    AddArt(object, "items/bed", {600, 320}, -6);
    // The drop query finds the bed by this outline: the picture's drawn box, legs to headboard, so
    // a creature held anywhere over the bed lands in it.
    auto* outline = object->AddComponent<engine::BoxCollider2D>();
    outline->SetSize({5.7f, 3.15f});
    // Half of the height 3.15, so the box starts at the bed's position and extends upwards from
    // it.
    outline->SetOffset({0, 1.575f});
    Bed* bed = object->AddComponent<Bed>();
    bed->itemTag = layout.Text(*section, "itemTag", "").value_or("");
    ReadSlots(layout, *section, "sleepSlots", bed->sleepSlots);
    ReadSlots(layout, *section, "jumpSlots", bed->jumpSlots);
    // What creatures do with it: sleep there (ENERGY), and adults bounce (FUN).
    auto addAction = [&](const char* entry, OOI_TYPE kind, ANIMAL_NEEDS need, const char* key, float change) {
        auto* action = object->AddComponent<ObjectOfInterest>();
        action->interestObject = bed;
        action->objectType = kind;
        action->moveToObjectOnStart = true;
        // The score's key is built from the need's key, as in "sleepEnergyScore" beside
        // "sleepEnergy". Both numbers lose their fraction in the cast: 12.7 becomes 12.
        action->baseScore = static_cast<int>(layout.Number(*section, std::string(key) + "Score", 0).value_or(0));
        action->parameterChanges = {{need, static_cast<int>(layout.Number(*section, key, change).value_or(change))}};
        action->action.AddListener(bed, entry);
    };
    addAction(Bed::ACTIVATE_SLEEP, OOI_TYPE::SLEEP, ANIMAL_NEEDS::ENERGY, "sleepEnergy", 100);
    addAction(Bed::ACTIVATE_JUMP, OOI_TYPE::GENERIC, ANIMAL_NEEDS::FUN, "bounceFun", 40);
    bed->jumpSound = layout.Sound(*section, "jumpSound").value_or(SoundItem{});
    bed->landingSound = layout.Sound(*section, "landingSound").value_or(SoundItem{});

    auto* bouncer = object->AddComponent<PillowBouncer>();
    if (auto pillows = section->find("pillows"); pillows != section->end() && pillows->is_array()) {
        for (const nlohmann::json& at : *pillows) {
            // Tested before each entry is added, so a fifth one ends the loop with a single error,
            // however many follow.
            if (static_cast<int>(bouncer->pillows.size()) >= PillowBouncer::MAX_PILLOWS) {
                layout.Error("pillows", "the bed has at most four pillows; the rest are left out");
                break;
            }
            if (!at.is_array() || at.size() != 3 || !at[0].is_number() || !at[1].is_number() || !at[2].is_number()) {
                layout.Error("pillows", "each pillow is a position [x, y, z] on the bed");
                // A malformed entry takes no number: if the second of three is bad, the third
                // becomes pillow 1, and the numbering stays without gaps.
                continue;
            }
            engine::GameObject* pillow = engine::GameObject::Create("Pillow", object->transform());
            pillow->transform()->SetLocalPosition({at[0].get<float>(), at[1].get<float>(), at[2].get<float>()});
            AddArt(pillow, "items/bed_pillow", {170, 100}, -5);
            bouncer->pillows.push_back(pillow->transform());
        }
    }
    // Taken after the loop so that it counts accepted pillows only. The bed's random draw and the
    // generated triggers both use this count and therefore cover the same numbers.
    bed->pillowCount = static_cast<int>(bouncer->pillows.size());
    bed->clickAnimType = Bed::ClickAnimationType::PILLOW_BOUNCES;
    // A bed without pillows gets no animator, and a tap on it does nothing.
    if (bed->pillowCount > 0) {
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorController::FromJson(PillowGraph(bed->pillowCount), layout.source() + " bed"));
        bed->animator = animator;
    }
    return bed;
}
