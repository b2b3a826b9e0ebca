/*
 * Turns authored layout sections into scene objects, creature actions and slots for furniture. A
 * builder first calls Place for the object, then hangs a picture, an outline and actions on it;
 * AddAction needs an item that already sits on a game object, because the action becomes a
 * component beside it. Values are read through SceneLayout with a default for each, so a sparse
 * section still gives a usable piece, and unknown rooms or needs are reported while building goes
 * on.
 */
#include "items/framework/FurnitureScene.h"

#include <algorithm>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "items/HouseItemsBuilder.h"
#include "items/framework/ItemBase.h"

namespace furniturescene {

engine::GameObject* Place(const SceneLayout& layout, const nlohmann::json& section, const std::string& name,
                          IHouseItemTemplates* house) {
    const std::string roomKey = layout.Text(section, "room", "").value_or("");
    engine::Transform* room = house ? house->RoomTransform(roomKey) : nullptr;
    // Reported only when a room is named and a house is there to ask; an empty key or no house
    // quietly gives an object without a parent.
    if (!roomKey.empty() && house && !room)
        layout.Error("room", "names no room of the house: \"" + roomKey + "\"; " + name + " stands alone");
    engine::GameObject* object = engine::GameObject::Create(name, room);
    object->transform()->SetPosition(layout.Vector3(section, "position", {0, 0, 0}).value_or(engine::Vec3{}));
    return object;
}

engine::SpriteRenderer* AddPicture(engine::GameObject* object, const std::string& art, engine::Vec2 size, int order,
                                   engine::Vec2 pivot) {
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}, pivot));
    picture->SetSortingOrder(order);
    return picture;
}

void AddOutline(engine::GameObject* object, engine::Vec2 size, engine::Vec2 offset) {
    auto* outline = object->AddComponent<engine::BoxCollider2D>();
    outline->SetSize(size);
    outline->SetOffset(offset);
}

// The method name does three jobs: it is the key under "actions", the function called on the item
// when the action runs, and the choice of object type. defaultNeeds is taken by value because
// authored needs overwrite it here.
ObjectOfInterest* AddAction(const SceneLayout& layout, const nlohmann::json& section, ItemBase* item,
                            const std::string& method, int defaultScore, std::vector<std::pair<std::string, int>> defaultNeeds,
                            bool walks) {
    static const std::pair<const char*, ANIMAL_NEEDS> kNeeds[] = {
        {"ENERGY", ANIMAL_NEEDS::ENERGY}, {"FUN", ANIMAL_NEEDS::FUN}, {"SOCIAL", ANIMAL_NEEDS::SOCIAL}, {"HUNGER", ANIMAL_NEEDS::HUNGER}};
    const nlohmann::json* actions = layout.Section(section, "actions", false);
    const nlohmann::json* authored = nullptr;
    if (actions)
        if (auto found = actions->find(method); found != actions->end() && found->is_object()) authored = &*found;
    // Stands in for a missing or non-object entry, so the reads below need no null checks and give
    // the defaults. It must live as long as the reference to it.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& authoredAction = authored ? *authored : empty;

    auto* action = item->gameObject()->AddComponent<ObjectOfInterest>();
    action->interestObject = item;
    action->action.AddListener(item, method);
    if (method == "ActivateSleep") action->objectType = OOI_TYPE::SLEEP;
    // The cast drops any fraction: an authored 7.9 scores 7.
    action->baseScore = static_cast<int>(layout.Number(authoredAction, "baseScore", static_cast<float>(defaultScore)).value_or(0));
    action->weight_distance = layout.Number(authoredAction, "weightDistance", -1).value_or(-1);
    // By default the creature walks to a point 1.5 in front of the item, as smaller z is nearer
    // the front.
    action->pathingOffset = layout.Vector3(authoredAction, "pathingOffset", {0, 0, -1.5f}).value_or(engine::Vec3{});
    action->moveToObjectOnStart = layout.Flag(authoredAction, "moveToObjectOnStart", walks).value_or(walks);
    if (auto needs = authoredAction.find("needs"); needs != authoredAction.end()) {
        // Authored needs replace the defaults as a whole: with a default of ENERGY 50, writing
        // {"FUN": 20} leaves only FUN. An empty object, or a value that is no object, leaves no
        // changes at all.
        defaultNeeds.clear();
        if (!needs->is_object()) layout.Error("needs", "must map need names to changes");
        else
            for (const auto& entry : needs->items()) {
                if (!entry.value().is_number_integer()) {
                    layout.Error("needs", "\"" + entry.key() + "\" needs a whole change; it is skipped");
                    continue;
                }
                defaultNeeds.emplace_back(entry.key(), entry.value().get<int>());
            }
    }
    // Names are checked here, after the merge, so a misspelt default from a caller is reported
    // just like an authored one.
    for (const std::pair<std::string, int>& need : defaultNeeds) {
        const auto known =
            std::find_if(std::begin(kNeeds), std::end(kNeeds), [&need](const auto& n) { return need.first == n.first; });
        if (known == std::end(kNeeds)) {
            layout.Error("needs", "\"" + need.first + "\" is not a need; it is skipped");
            continue;
        }
        action->parameterChanges.push_back({known->second, need.second});
    }
    return action;
}

// Click leads out of Idle only, so a click during a bounce starts no second one. The end event
// sits at the state's full length: with seconds 0.5 it fires at 0.5, as the bounce ends. The JSON
// library reads a list of string-led pairs as an object, so the extra braces around the single
// parameter and event keep those as arrays.
nlohmann::json BounceGraph(const std::string& endEvent, float seconds) {
    return {{"parameters", {{{"name", "Click"}, {"type", "trigger"}}}},
            {"defaultState", "Idle"},
            {"states",
             {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
              {{"name", "Bounce"}, {"length", seconds}, {"events", {{{"time", seconds}, {"function", endEvent}}}}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Bounce"}, {"conditions", {{{"parameter", "Click"}}}}},
              {{"from", "Bounce"}, {"to", "Idle"}, {"exitTime", 1.0}}}}};
}

// Overwrites the authored fields even where a key is missing, so values set on the slot beforehand
// are lost. Who holds or has reserved the slot is not touched.
void ReadSlot(const SceneLayout& layout, const nlohmann::json& entry, Slot& slot) {
    slot.positionOffset = layout.Vector3(entry, "offset", {0, 0, 0}).value_or(engine::Vec3{});
    slot.bone = layout.Text(entry, "bone", "").value_or("");
    slot.animationName = layout.Text(entry, "animation", "").value_or("");
    slot.jumpIn = layout.Flag(entry, "jumpIn", true).value_or(true);
    slot.dropIn = layout.Flag(entry, "dropIn", true).value_or(true);
    slot.endSpeechBubble = layout.Flag(entry, "endSpeechBubble", true).value_or(true);
}

void ReadSleepSlot(const SceneLayout& layout, const nlohmann::json& entry, SleepSlot& slot) {
    // The shared fields come first; a sleeping place then admits kids and adults unless the layout
    // says otherwise.
    ReadSlot(layout, entry, slot);
    slot.canSleepKid = layout.Flag(entry, "kid", true).value_or(true);
    slot.canSleepAdult = layout.Flag(entry, "adult", true).value_or(true);
    slot.birdOnly = layout.Flag(entry, "birdOnly", false).value_or(false);
}

}  // namespace furniturescene
