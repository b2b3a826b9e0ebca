// The house's "minigameDoors" section: the minigame frame builds its own doors into the house.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "house/doors/HouseDoorsBuilder.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/frame/MinigamePopUpUI.h"

namespace {

using engine::GameObject;

// Compares with MinigameName exactly, letter case included. A minigame absent from this list gets
// no door from this section, as its name yields no value and the entry is skipped.
std::optional<Minigame> ReadMinigame(const std::string& name) {
    for (Minigame minigame : {Minigame::PetsRacing, Minigame::Drawing, Minigame::HatDecoration, Minigame::Golf, Minigame::Jumper})
        if (name == MinigameName(minigame)) return minigame;
    return std::nullopt;
}

void BuildMinigameDoor(const SceneLayout& layout, const nlohmann::json& entry) {
    constexpr engine::Vec2 art = HOUSE_DOOR_ART_SIZE;
    auto name = layout.Text(entry, "name", "");
    auto minigameName = layout.Text(entry, "minigame", "");
    auto story = layout.Text(entry, "storyRequired", "");
    auto position = layout.Vector3(entry, "position", {0, 0, 0});
    auto sound = layout.Sound(entry, "clickSound");
    auto minigame = minigameName ? ReadMinigame(*minigameName) : std::nullopt;
    // An empty story passes this check; the door's Start then unlocks only if the frame already
    // reports the minigame unlocked.
    if (!name || name->empty() || !minigame || !story || !position || !sound) {
        layout.Error("minigameDoors", "a minigame door needs a name, a minigame (\"Jumper\", \"Golf\", ...), a story and a position; it is skipped");
        return;
    }
    GameObject* object = GameObject::Create(*name);
    // Kept inactive until the door's fields are set, since its Start reads minigame and
    // storyRequired to decide whether it is unlocked.
    object->SetActive(false);
    object->transform()->SetPosition(*position);
    object->SetLayer(engine::Layers::NameToLayer("BackgroundRaycastable"));
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    // The pivot at the bottom centre puts the entry's position at the foot of the door.
    renderer->SetSprite(engine::Sprite::Create("house/door_closed", nullptr, {0, 0, art.x, art.y}, {0.5f, 0.0f}));
    renderer->SetSortingOrder(-18);
    // The creatures' forward ray finds the door through this box.
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The art counts 100 pixels to a unit, and the box is raised by half its height to match the
    // bottom pivot: a picture 400 pixels high gives centre 2 and height 4, so the box spans 0 to
    // 4.
    box->SetCenter({0, art.y / 200.0f, 0});
    box->SetSize({art.x / 100.0f, art.y / 100.0f, 0.5f});
    // A sign on the door shows which game lies behind it: the doors look alike.
    GameObject* sign = GameObject::Create("Sign", object->transform());
    sign->SetLayer(object->layer());
    sign->transform()->SetLocalPosition({0, art.y / 100.0f * 0.72f, 0});
    auto* signPicture = sign->AddComponent<engine::SpriteRenderer>();
    signPicture->SetSprite(engine::Sprite::Create(MinigameTileArt(*minigame), nullptr, {0, 0, 100, 100}));
    // One above the door's -18, so the sign is drawn over the door.
    signPicture->SetSortingOrder(-17);
    auto* door = object->AddComponent<DoorLoadMinigame>();
    door->minigame = *minigame;
    door->storyRequired.name = *story;
    door->renderer = renderer;
    door->clickSound = *sound;
    object->SetActive(true);
}

class MinigameDoorsSection : public HouseDoorSection {
public:
    void Build(const SceneLayout& layout, const nlohmann::json& doors) override {
        // The frame is kept across scenes, so a later visit to the house finds the existing one
        // instead of making another.
        if (!MinigameManager::Instance) {
            GameObject* frame = GameObject::Create("MinigameManager");
            frame->AddComponent<MinigameManager>();
            engine::KeepAcrossScenes(frame);
        }
        // The HUD's minigames button asks for the selection window through the window registry.
        GameObject::Create("MinigameWindow")->AddComponent<MinigameWindowOpener>();
        // A malformed section costs only the doors: the frame and the window opener are set up by
        // now.
        if (!doors.is_array())
            layout.Error("minigameDoors", "must be a list");
        else
            for (const nlohmann::json& entry : doors) BuildMinigameDoor(layout, entry);
    }
};

// Initialising this constant performs the registration, so the section is known by its name
// without anything calling into here.
const bool registered = HouseDoorSections().Register<MinigameDoorsSection>("minigameDoors");

}  // namespace
