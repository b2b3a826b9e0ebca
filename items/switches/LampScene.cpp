/*
 * Turns layout sections into working switches: a lamp added to a decoration that already exists,
 * or a window that gets an object of its own. Both builders make the lit or open picture as a
 * second renderer and hand it over as lampOnSprite, then share ReadSwitch for the saved key, the
 * sounds and the flip action. A lamp can do without its glow, while a window without art or size
 * is not built and yields null.
 */
#include "items/switches/LampScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/switches/Lamp.h"

namespace fs = furniturescene;

namespace {
void ReadSwitch(const SceneLayout& layout, const nlohmann::json& section, SwitchItem* item) {
    item->savedataSuffix = layout.Text(section, "savedataSuffix", "").value_or("");
    if (item->savedataSuffix.empty()) layout.Error("savedataSuffix", "a switch needs its own saved key; it shares the bare one");
    item->openSound = layout.Sound(section, "openSound").value_or(SoundItem{});
    item->closeSound = layout.Sound(section, "closeSound").value_or(SoundItem{});
    item->slots.emplace_back();
    fs::AddAction(layout, section, item, SwitchItem::FLIP_LAMP_SWITCH, 6, {{"FUN", 10}}, false);
}
}  // namespace

Lamp* BuildLampSwitch(const SceneLayout& layout, const nlohmann::json& section, engine::GameObject* object,
                      engine::SpriteRenderer* picture, engine::Vec2 size) {
    auto* lamp = object->AddComponent<Lamp>();
    lamp->renderer = picture;
    const std::string glowArt = layout.Text(section, "glow", "").value_or("");
    if (!glowArt.empty()) {
        // The glow lies behind the lamp and comes and goes with the light.
        engine::GameObject* glow = engine::GameObject::Create("LampGlow", object->transform());
        glow->transform()->SetLocalPosition({0, 0, 0.01f});
        // One step below the lamp's own order: a lamp drawn at 5 has its glow at 4.
        lamp->lampOnSprite = fs::AddPicture(glow, glowArt, size, picture->sortingOrder() - 1);
    }
    ReadSwitch(layout, section, lamp);
    return lamp;
}

HouseWindow* BuildHouseWindow(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    const auto size = layout.Vector2(section, "size", {200, 200});
    const std::string art = layout.Text(section, "art", "").value_or("");
    const std::string openArt = layout.Text(section, "openArt", "").value_or("");
    // Checked before anything is created, so a refused window leaves no object behind.
    if (!size || art.empty() || openArt.empty()) {
        layout.Error("windows", "a window needs \"art\", \"openArt\" and \"size\"; left out");
        return nullptr;
    }
    engine::GameObject* object = fs::Place(layout, section, "HouseWindow", house);
    // Kept inactive until the pictures, sounds and action are filled in, so the component does not
    // start half set up.
    object->SetActive(false);
    auto* closed = fs::AddPicture(object, art, *size, -12);
    // Picture sizes are in pixels, 100 to the unit: a 200 by 200 picture gives an outline of 2 by
    // 2, placed one unit up.
    fs::AddOutline(object, {size->x / 100, size->y / 100}, {0, size->y / 200});
    engine::GameObject* open = engine::GameObject::Create("WindowOpen", object->transform());
    auto* window = object->AddComponent<HouseWindow>();
    window->itemTag = layout.Text(section, "itemTag", "").value_or("");
    window->renderer = closed;
    window->lampOnSprite = fs::AddPicture(open, openArt, *size, -11);
    ReadSwitch(layout, section, window);
    object->SetActive(true);
    return window;
}
